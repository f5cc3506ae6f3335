// SPDX-License-Identifier: GPL-3.0-or-later
// Combo boxes with fixed choices that also take typed text: nothing is taken while the user
// types; typed text lands when accepted; a choice from the list lands at once.
#include "doubles/recording_message_box.hpp"
#include "ui/bound_combo.hpp"
#include "ui/window_builder.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace quillon;
using quillon::testing::RecordingMessageBox;

namespace {

// The order is part of the tests: row 0 must be the starting value "Monthly", row 5 must be
// "Weekly", and the translated list further down is matched to these rows by position.
const QStringList kCycles{"Monthly",    "Bi-Weekly: 1/2 monthly payment",
                          "Bi-Weekly",  "Bi-Monthly: 1/2 monthly payment",
                          "Bi-Monthly", "Weekly",
                          "Bi-Annual",  "Annually"};

// The second control is never bound; it gives Tab somewhere to go when the focus leaves the combo
// box.
WindowDef payCycleWindow() {
    return WindowDef{.width = 200,
                     .height = 60,
                     .font = {.family = "MS Sans Serif", .points = 8},
                     .controls = {
                         {.kind = ControlKind::ComboBox,
                          .useName = "?MOV:PAYCYCLE",
                          .picture = "s40",
                          .x = 5,
                          .y = 5,
                          .width = 150,
                          .height = 12,
                          .choices = kCycles},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:EDITION",
                          .picture = "n10.2",
                          .x = 5,
                          .y = 25,
                          .width = 50,
                          .height = 10},
                     }};
}

// Members are built in declaration order: the form needs the dialog and the message box, and the
// spies and the combo pointer need the form. The bound string comes first, so it is destroyed last
// and outlives the dialog whose controls read and write it.
struct ComboWindow {
    // "Monthly" is 7 characters, so 33 blanks fill the 40 characters that picture s40 shows.
    std::string payCycle = std::string("Monthly").append(33, ' ');
    RecordingMessageBox messages;
    QDialog dialog;
    WindowForm* form = buildWindow(payCycleWindow(), dialog, messages);
    QSignalSpy accepted{form, &WindowForm::accepted};
    QSignalSpy selected{form, &WindowForm::newSelection};
    QSignalSpy focus{form, &WindowForm::focusReceived};
    QComboBox* combo = form->control<QComboBox>("?MOV:PAYCYCLE");

    ComboWindow() {
        form->bind("?MOV:PAYCYCLE", bindText(payCycle));
        dialog.show();
    }
    // Trimming drops the blank padding, so tests compare bare words; the padded length needs a
    // check of its own.
    QString stored() const { return QString::fromStdString(payCycle).trimmed(); }
    // Zero means that none of the three signals has been sent since the window was built.
    int events() const { return int(accepted.count() + selected.count() + focus.count()); }
};

// Types `text` key by key; unlike QTest::keyClicks, letters outside ASCII ("ä") too.
void typeLetters(QWidget& widget, const QString& text) {
    // The letter travels as the event's text, with no real key code. The loop goes by UTF-16 unit,
    // so a character outside the basic plane would arrive as two events.
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

} // namespace

class BoundComboTest : public QObject {
    Q_OBJECT

private slots:
    void showsItsVariable() {
        ComboWindow w;
        QCOMPARE(w.combo->currentText(), QString("Monthly"));
        QCOMPARE(w.combo->currentIndex(), 0);
        // "Whenever" is not among the choices, yet the box must show it. The 8 letters and 32
        // blanks keep the variable at 40 characters.
        w.payCycle = std::string("Whenever").append(32, ' ');
        w.form->refresh();
        QCOMPARE(w.combo->currentText(), QString("Whenever"));
    }

    void aHalfTypedTextIsNotTakenUntilAccepted() {
        ComboWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        // With "Monthly" selected, the first key replaces it instead of adding to it.
        w.combo->lineEdit()->selectAll();
        QTest::keyClicks(w.combo, "Bi-W");
        QCOMPARE(w.events(), 0);
        QCOMPARE(w.stored(), QString("Monthly"));
        QCOMPARE(w.combo->currentText(), QString("Bi-W")); // not completed under the fingers
        // The variable still holds "Monthly" here, so a refresh that ignored the pending edit
        // would wipe out the typed text.
        w.form->refresh();
        QCOMPARE(w.combo->currentText(), QString("Bi-W"));
        QTest::keyClick(w.combo, Qt::Key_Tab);
        QCOMPARE(w.stored(), QString("Bi-W"));
        QCOMPARE(w.accepted.count(), 1);
        QCOMPARE(w.accepted.at(0).at(0).toString(), QString("?MOV:PAYCYCLE"));
        // Typed text reports only accepted; newSelection is kept for choices made in the list.
        QCOMPARE(w.selected.count(), 0);
        // The 4 letters of "Bi-W" are stored with 36 blanks behind them, so the variable keeps its
        // fixed length.
        QCOMPARE(w.payCycle.size(), std::size_t{40});
    }

    void enterTakesTheTypedText() {
        ComboWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.combo->lineEdit()->selectAll();
        QTest::keyClicks(w.combo, "Fortnightly");
        QTest::keyClick(w.combo, Qt::Key_Return);
        QCOMPARE(w.stored(), QString("Fortnightly"));
        QCOMPARE(w.accepted.count(), 1);
        QCOMPARE(w.combo->count(), kCycles.size()); // typed text is no new choice
    }

    void aChoiceFromTheListLandsAtOnce() {
        ComboWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.combo->showPopup();
        QAbstractItemView* popup = w.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        // Rows count from 0, so row 5 is the sixth choice, "Weekly".
        const QModelIndex weekly = popup->model()->index(5, 0);
        popup->setCurrentIndex(weekly);
        // The key goes to the popup's view, which holds the highlighted row, and not to the combo
        // box.
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(w.stored(), QString("Weekly"));
        QCOMPARE(w.selected.count(), 1);
        QCOMPARE(w.selected.at(0).at(0).toString(), QString("?MOV:PAYCYCLE"));
        // A choice from the list sends both signals, once each, without waiting for Tab or Enter.
        QCOMPARE(w.accepted.count(), 1);
    }

    // In another language the box shows its choices in the user's words, while the variable
    // keeps the words the calculation and the portfolio know, whichever way a choice is made.
    void translatedChoicesKeepTheVariablesWords() {
        ComboWindow w;
        auto* box = qobject_cast<BoundCombo*>(w.combo);
        QVERIFY(box != nullptr);
        // One translation for each row of kCycles, in the same order: row 5, "Wöchentlich", stands
        // for "Weekly", and row 6, "Halbjährlich", for "Bi-Annual".
        box->showChoicesAs({"Monatlich", "Zweiwöchentlich: 1/2 Monatsrate", "Zweiwöchentlich",
                            "Halbmonatlich: 1/2 Monatsrate", "Halbmonatlich", "Wöchentlich",
                            "Halbjährlich", "Jährlich"});
        // The variable still holds "Monthly"; after the refresh its row 0 is shown as "Monatlich".
        w.form->refresh();
        QCOMPARE(w.combo->currentText(), QString("Monatlich"));
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));

        w.combo->showPopup();
        QAbstractItemView* popup = w.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        popup->setCurrentIndex(popup->model()->index(5, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(w.stored(), QString("Weekly"));
        QCOMPARE(w.combo->currentText(), QString("Wöchentlich"));

        // Typed as the box shows it, or as the variable holds it: the variable's words land.
        for (const char* typed : {"Halbjährlich", "Bi-Annual"}) {
            w.combo->lineEdit()->selectAll();
            // The events are sent straight to the line edit, since sendEvent delivers to exactly
            // the widget it is given.
            typeLetters(*w.combo->lineEdit(), QString::fromUtf8(typed));
            QTest::keyClick(w.combo, Qt::Key_Return);
            QCOMPARE(w.stored(), QString("Bi-Annual"));
        }
        // A text that is no choice is taken as typed, in any language.
        w.combo->lineEdit()->selectAll();
        typeLetters(*w.combo->lineEdit(), QString::fromUtf8("Vierzehntägig"));
        QTest::keyClick(w.combo, Qt::Key_Return);
        // The stored bytes are UTF-8, where "ä" takes two, and stored() decodes them before the
        // comparison.
        QCOMPARE(w.stored(), QString("Vierzehntägig"));
    }
};

// Makes a main() that starts a QApplication and runs the private slots as tests. The .moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(BoundComboTest)
#include "bound_combo_test.moc"
