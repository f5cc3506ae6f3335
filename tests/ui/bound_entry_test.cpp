// SPDX-License-Identifier: GPL-3.0-or-later
// Entry fields bound to loan record fields, driven as a user would: typing, Tab, Enter, a
// button, a menu shortcut; refused text and refresh while typing.
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "doubles/recording_message_box.hpp"
#include "ui/bound_control.hpp"
#include "ui/bound_display.hpp"
#include "ui/bound_entry.hpp"
#include "ui/window_builder.hpp"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quillon;
using quillon::testing::RecordingMessageBox;

namespace {

// The tests rely on the order of the controls, since Tab moves from ?MOV:AUTHOR to ?MOV:EDITION,
// and on the pictures, which set how many decimals are shown and kept. One button has an image and
// the other only text, so both kinds get tested.
WindowDef loanFields() {
    return WindowDef{.caption = "Loan",
                     .width = 200,
                     .height = 120,
                     .font = {.family = "MS Sans Serif", .points = 8},
                     .controls = {
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:AUTHOR",
                          .picture = "N10.3",
                          .x = 60,
                          .y = 5,
                          .width = 60,
                          .height = 10},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:EDITION",
                          .picture = "n10.2",
                          .x = 60,
                          .y = 20,
                          .width = 60,
                          .height = 10},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:VALUE",
                          .picture = "D2",
                          .x = 60,
                          .y = 35,
                          .width = 60,
                          .height = 10},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:CATEGORY",
                          .picture = "n5",
                          .x = 60,
                          .y = 50,
                          .width = 60,
                          .height = 10},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:TITLE",
                          .picture = "s100",
                          .x = 60,
                          .y = 65,
                          .width = 120,
                          .height = 10},
                         {.kind = ControlKind::Display,
                          .useName = "?PAYMENT",
                          .picture = "n11.2",
                          .x = 60,
                          .y = 80,
                          .width = 60,
                          .height = 10},
                         {.kind = ControlKind::Button,
                          .useName = "?CALCULATE",
                          .text = "Calculate",
                          .image = "calc.gif",
                          .x = 130,
                          .y = 5,
                          .width = 50,
                          .height = 37},
                         {.kind = ControlKind::Button,
                          .useName = "?OK",
                          .text = "OK",
                          .x = 130,
                          .y = 50,
                          .width = 50,
                          .height = 14},
                     }};
}

// The loan fields of a window, bound to a record and the working storage.
struct LoanWindow {
    // A fixed day keeps the reading of two-digit years independent of when the test runs: with the
    // clock in 2024, "12/31/99" is expected to be 1999.
    FixedClock clock{LocalDateTime{.year = 2024, .month = 3, .day = 15}};
    // The bindings reach back into the clock, the record and the working storage, so these are
    // declared before the dialog and are destroyed after it.
    LoanRecord mov;
    WorkingStorage work;
    RecordingMessageBox messages;
    QDialog dialog;
    WindowForm* form = buildWindow(loanFields(), dialog, messages);

    // Gives the record and the payment known values, binds each control except the two buttons,
    // and shows the dialog last. Tests that expect a refusal look for these starting values again.
    // Decimal::fromUnits takes the digits and the number of decimals, so (65, 1) is 6.5 and
    // (59955, 2) is 599.55.
    LoanWindow() {
        (void)mov.setAnnualRate(Decimal::fromUnits(65, 1));      // 6.5
        (void)mov.setExtraPayment(Decimal::fromUnits(10000, 2)); // 100.00
        // The month comes first: this is February 1, 2000, which the entry shows as 2/01/2000.
        mov.setFirstPaymentDate(date(2, 1, 2000, 2024));
        mov.setTermYears(30);
        mov.setTitle("Our house");
        (void)work.payment.store(Decimal::fromUnits(59955, 2));
        form->bind("?MOV:AUTHOR",
                   bindDecimal(mov, &LoanRecord::annualRate, &LoanRecord::setAnnualRate));
        form->bind("?MOV:EDITION",
                   bindDecimal(mov, &LoanRecord::extraPayment, &LoanRecord::setExtraPayment));
        // The getter and setter capture this, so they are valid only as long as this LoanWindow
        // stays where it was built.
        form->bind("?MOV:VALUE", std::make_unique<DateBinding>(
                                     [this] { return mov.firstPaymentDate(); },
                                     [this](DateNumber d) { mov.setFirstPaymentDate(d); }, clock));
        // The type argument sets the range as well as the storage: a 16-bit term ends at 32767,
        // and the refusal message quotes that limit.
        form->bind("?MOV:CATEGORY",
                   bindInteger<std::int16_t>([this] { return mov.termYears(); },
                                             [this](std::int16_t v) { mov.setTermYears(v); }));
        form->bind("?MOV:TITLE",
                   std::make_unique<TextBinding>([this] { return mov.title(); },
                                                 [this](std::string_view t) { mov.setTitle(t); }));
        // The payment is bound directly to working storage, without a getter and setter pair, and
        // is only shown, in a Display control.
        form->bind("?PAYMENT", bindDecimal(work.payment));
        dialog.show();
    }

    QLineEdit* entry(const QString& useName) const { return form->control<QLineEdit>(useName); }

    // The user clicks into the entry, selects what it shows and types `text` over it.
    void typeInto(const QString& useName, const QString& text) const {
        // No Tab or Enter is sent, so on return the text is still pending and each test chooses
        // how it gets accepted. The click comes before selectAll because a click places the cursor
        // and would drop the selection.
        QLineEdit* field = entry(useName);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

} // namespace

class BoundEntryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this slot once, before the first test. Resources linked in from a static library
    // are not registered by themselves, which is what Q_INIT_RESOURCE is for.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void entriesShowTheirVariablesThroughTheirPictures() {
        LoanWindow w;
        // The picture adds the decimals: 6.5 under N10.3 becomes 6.500, while the stored value has
        // just one.
        QCOMPARE(w.entry("?MOV:AUTHOR")->text(), QString("6.500"));
        QCOMPARE(w.entry("?MOV:EDITION")->text(), QString("100.00"));
        QCOMPARE(w.entry("?MOV:VALUE")->text(), QString("2/01/2000"));
        QCOMPARE(w.entry("?MOV:CATEGORY")->text(), QString("30"));
        QCOMPARE(w.entry("?MOV:TITLE")->text(), QString("Our house"));
        QCOMPARE(w.form->control<BoundDisplay>("?PAYMENT")->text(), QString("599.55"));
    }

    void tabStoresTheValueRoundedToThePicture() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        QSignalSpy accepted(w.form, &WindowForm::accepted);
        // One decimal more than N10.3 keeps, and ending in 5, so the result shows the rounding:
        // 6.1255 becomes 6.126.
        w.typeInto("?MOV:AUTHOR", "6.1255");
        QCOMPARE(w.mov.annualRate(), Decimal::fromUnits(65, 1)); // nothing lands while typing
        QCOMPARE(accepted.count(), 0);
        QTest::keyClick(w.entry("?MOV:AUTHOR"), Qt::Key_Tab);
        QCOMPARE(w.mov.annualRate(), Decimal::fromUnits(6126, 3));
        // The entry is written anew from the stored value, so the user sees the rounded number and
        // not the typed one.
        QCOMPARE(w.entry("?MOV:AUTHOR")->text(), QString("6.126"));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.at(0).at(0).toString(), QString("?MOV:AUTHOR"));
        QVERIFY(w.messages.shown().empty());
    }

    void typedValuesOfEveryKindLandInTheirFields() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        // Covers two rules at once: the comma between groups is accepted, and the third decimal is
        // rounded away, giving 1,234.57, or 123457 units with 2 decimals.
        w.typeInto("?MOV:EDITION", "1,234.565");
        QTest::keyClick(w.entry("?MOV:EDITION"), Qt::Key_Return);
        QCOMPARE(w.mov.extraPayment(), Decimal::fromUnits(123457, 2));
        QCOMPARE(w.entry("?MOV:EDITION")->text(), QString("1,234.57"));
        // The year may be typed with two digits, but the entry shows it again with all four.
        w.typeInto("?MOV:VALUE", "12/31/99");
        QTest::keyClick(w.entry("?MOV:VALUE"), Qt::Key_Return);
        QCOMPARE(w.mov.firstPaymentDate(), date(12, 31, 1999, 2024));
        QCOMPARE(w.entry("?MOV:VALUE")->text(), QString("12/31/1999"));
        w.typeInto("?MOV:CATEGORY", "15");
        QTest::keyClick(w.entry("?MOV:CATEGORY"), Qt::Key_Return);
        QCOMPARE(w.mov.termYears(), std::int16_t{15});
        w.typeInto("?MOV:TITLE", "Lake cabin");
        QTest::keyClick(w.entry("?MOV:TITLE"), Qt::Key_Return);
        // Trimmed so that blanks padding the stored title do not count as a difference.
        QCOMPARE(QString::fromStdString(w.mov.title()).trimmed(), QString("Lake cabin"));
    }

    void textThePictureCannotReadIsRefusedAndNothingIsStored() {
        // One refusal: the entry, the text typed into it, the old value it must show again, and a
        // part of the message that tells this reason from the others.
        struct Case {
            const char* useName;
            const char* typed;
            const char* shownAgain;
            const char* messageSays;
        };
        // The number rows fail at different limits. "12345678" has 8 digits and is refused for its
        // length, while "123456" is short enough but over 99,999.99. "40000" fits the five digits
        // of n5 but not a 16-bit integer.
        const Case cases[] = {
            {"?MOV:AUTHOR", "6.5x", "6.500", "is not a number"},
            {"?MOV:AUTHOR", "-1", "6.500", "0 or more"},
            {"?MOV:VALUE", "13/45/2020", "2/01/2000", "the month must be from 1 to 12"},
            {"?MOV:VALUE", "2/30/2021", "2/01/2000", "February 2021 has 28 days"},
            // n10.2 shows six integer digits; DECIMAL(7,2) holds five.
            {"?MOV:EDITION", "123456", "100.00", "at most 99,999.99"},
            // Rounded to the picture first: 100,000.00 does not fit.
            {"?MOV:EDITION", "99,999.995", "100.00", "at most 99,999.99"},
            {"?MOV:EDITION", "12345678", "100.00", "at most 7 digits"},
            {"?MOV:CATEGORY", "40000", "30", "at most 32767"},
        };
        for (const Case& c : cases) {
            // QVERIFY2 prints this text on failure; without it, a failed check inside the loop
            // would not tell which case was running.
            const QByteArray row = QByteArray(c.useName) + " typed " + c.typed;
            // A fresh window for each case, so that no message, focus or pending text is carried
            // over from the case before.
            LoanWindow w;
            QVERIFY2(QTest::qWaitForWindowActive(&w.dialog), row);
            // A copy of the whole record, so that the later comparison also catches a value
            // landing in the wrong field.
            const LoanRecord before = w.mov;
            QSignalSpy accepted(w.form, &WindowForm::accepted);
            QSignalSpy focus(w.form, &WindowForm::focusReceived);
            w.typeInto(c.useName, c.typed);
            // The click in typeInto may report focus itself. Clearing the spy leaves only what the
            // Tab causes.
            focus.clear();
            QTest::keyClick(w.entry(c.useName), Qt::Key_Tab);
            // Waits in the event loop, because the message need not have been shown by the time
            // keyClick returns.
            QTRY_VERIFY2(w.messages.shown().size() == 1, row);
            // The focus comes back to the refused entry with its text selected, so that the
            // next keys replace it; the field the Tab was going to is never entered.
            QVERIFY2(QApplication::focusWidget() == w.entry(c.useName), row);
            QVERIFY2(w.entry(c.useName)->selectedText() == w.entry(c.useName)->text(), row);
            QVERIFY2(focus.count() == 0, row);
            QVERIFY2(w.mov == before, row);
            // The refused text is gone: the entry shows the value the variable still holds,
            // formatted by its picture.
            QVERIFY2(w.entry(c.useName)->text() == QLatin1String(c.shownAgain), row);
            QVERIFY2(accepted.count() == 0, row);
            const Message& message = w.messages.last();
            QVERIFY2(message.title == "Invalid Entry", row);
            QVERIFY2(message.text.find(c.messageSays) != std::string::npos,
                     row + ": " + QByteArray::fromStdString(message.text));
            QVERIFY2(message.buttons == button::ok, row);
        }
    }

    void aRefusedNumberSaysWhatIsAccepted() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.typeInto("?MOV:EDITION", "twelve");
        QTest::keyClick(w.entry("?MOV:EDITION"), Qt::Key_Return);
        // The whole text is compared here, not just a part: it must quote what was typed and give
        // an example that fits the picture's two decimals.
        QCOMPARE(QString::fromStdString(w.messages.last().text),
                 QString("\"twelve\" is not a number. Type a number such as 1,234.57 (digits, "
                         "commas between groups of three, a decimal point)."));
    }

    void aValidatorOfTheOwnerRefusesToo() {
        LoanWindow w;
        // Kept in a local of its concrete type, because the validator has to be set before the
        // binding is handed to the form.
        auto term = bindInteger<std::int16_t>([&w] { return w.mov.termYears(); },
                                              [&w](std::int16_t v) { w.mov.setTermYears(v); });
        // The validator gets the value as a Decimal, even for an integer field. An empty string
        // accepts it; any other string refuses it and becomes the message shown.
        term->setValidator([](const Decimal& years) {
            return years > Decimal::fromInteger(60)
                       ? std::string("A term of more than 60 years needs too many payments.")
                       : std::string();
        });
        // Binding the same control again replaces the binding made in the constructor. After the
        // move, term must not be used.
        w.form->bind("?MOV:CATEGORY", std::move(term));
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.typeInto("?MOV:CATEGORY", "61");
        QTest::keyClick(w.entry("?MOV:CATEGORY"), Qt::Key_Tab);
        QTRY_COMPARE(w.messages.shown().size(), std::size_t{1});
        QCOMPARE(w.mov.termYears(), std::int16_t{30});
        QCOMPARE(w.messages.last().text,
                 std::string("A term of more than 60 years needs too many payments."));
        // The limit itself is allowed, since the validator compares with "greater than": 61 is
        // refused and 60 is stored. It also shows that the entry works normally after a refusal.
        w.typeInto("?MOV:CATEGORY", "60");
        QTest::keyClick(w.entry("?MOV:CATEGORY"), Qt::Key_Tab);
        QCOMPARE(w.mov.termYears(), std::int16_t{60});
    }

    void refreshLeavesTheEntryBeingEditedAlone() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        // From here the entry has a pending edit, while the three values below change behind the
        // form's back.
        w.typeInto("?MOV:AUTHOR", "7.2");
        (void)w.mov.setAnnualRate(Decimal::fromInteger(8));
        (void)w.mov.setExtraPayment(Decimal::fromInteger(250));
        (void)w.work.payment.store(Decimal::fromInteger(1000));
        w.form->refresh();
        QCOMPARE(w.entry("?MOV:AUTHOR")->text(), QString("7.2"));
        QCOMPARE(w.entry("?MOV:EDITION")->text(), QString("250.00"));
        QCOMPARE(w.form->control<BoundDisplay>("?PAYMENT")->text(), QString("1,000.00"));
        QTest::keyClick(w.entry("?MOV:AUTHOR"), Qt::Key_Tab);
        // The typed 7.2 wins over the 8 stored in the meantime, because the pending text is
        // written when Tab accepts it.
        QCOMPARE(w.mov.annualRate(), Decimal::fromUnits(72, 1));
        // Focused but untouched: refresh shows the variable.
        (void)w.mov.setExtraPayment(Decimal::fromInteger(300));
        // Tab has moved the focus to ?MOV:EDITION. It is the pending edit, not the focus, that
        // shields an entry from refresh, so 300.00 appears.
        w.form->refresh();
        QCOMPARE(w.entry("?MOV:EDITION")->text(), QString("300.00"));
    }

    void aButtonTakesTheTypedTextBeforeItsCommand() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        QStringList events;
        Decimal rateWhenCalculating;
        connect(w.form, &WindowForm::accepted, [&](const QString& useName) {
            events << useName;
            if (useName == "?CALCULATE") {
                // Read inside the handler, because a check after the click could not tell whether
                // the rate landed before or after the command was reported.
                rateWhenCalculating = w.mov.annualRate();
            }
        });
        w.typeInto("?MOV:AUTHOR", "5.25");
        QTest::mouseClick(w.form->control<QToolButton>("?CALCULATE"), Qt::LeftButton);
        // The entry must be reported first, so that a handler for the button already works with
        // the new rate.
        QCOMPARE(events, QStringList({"?MOV:AUTHOR", "?CALCULATE"}));
        QCOMPARE(rateWhenCalculating, Decimal::fromUnits(525, 2));
    }

    void aRefusedTextStopsTheButtonsCommand() {
        // Runs once for the button with an image and once for the plain one, as both must hold
        // back their command.
        for (const char* button : {"?CALCULATE", "?OK"}) {
            LoanWindow w;
            QVERIFY2(QTest::qWaitForWindowActive(&w.dialog), button);
            QSignalSpy accepted(w.form, &WindowForm::accepted);
            w.typeInto("?MOV:VALUE", "someday");
            QTest::mouseClick(w.form->control(button), Qt::LeftButton);
            // Neither the entry nor the button may report accepted, so one refused date stops the
            // whole chain.
            QVERIFY2(accepted.count() == 0, button);
            QVERIFY2(w.messages.shown().size() == 1, button);
            QVERIFY2(w.entry("?MOV:VALUE")->text() == "2/01/2000", button);
            // The date is typed again, correctly: the button now runs its command.
            w.typeInto("?MOV:VALUE", "3/1/2001");
            QTest::mouseClick(w.form->control(button), Qt::LeftButton);
            // Two signals, one for the date and one for the button; the refused attempt added
            // none.
            QVERIFY2(accepted.count() == 2, button);
            QVERIFY2(w.mov.firstPaymentDate() == date(3, 1, 2001, 2024), button);
        }
    }

    void aMenuShortcutCommandAcceptsThePendingEditFirst() {
        LoanWindow w;
        Decimal rateWhenSaving;
        QAction save("&Save", &w.dialog);
        save.setShortcut(QKeySequence("Ctrl+S"));
        // The shortcut works only once the action belongs to a widget, and by default only while
        // that widget's window is active.
        w.dialog.addAction(&save);
        connect(&save, &QAction::triggered, [&] {
            // A shortcut does not move the focus, so nothing else would accept the typed text.
            // Without this call the handler would still read the old rate of 6.5.
            acceptPendingEdit(&w.dialog);
            rateWhenSaving = w.mov.annualRate();
        });
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.typeInto("?MOV:AUTHOR", "4.875");
        QTest::keyClick(w.entry("?MOV:AUTHOR"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(rateWhenSaving, Decimal::fromUnits(4875, 3));
        // The edit has ended although neither Tab nor Enter was pressed, so a later refresh may
        // write to the entry again.
        QVERIFY(!w.form->control<BoundEntry>("?MOV:AUTHOR")->isBeingEdited());
    }

    void leavingTheWindowKeepsTheTextPendingUntilAccepted() {
        LoanWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        w.typeInto("?MOV:AUTHOR", "9.9");
        // A second top-level window takes the activation, so the entry loses the keyboard because
        // its window did, not because the user moved on to another field.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(w.mov.annualRate(), Decimal::fromUnits(65, 1));
        // The entry is in an inactive window now, but its edit is still pending, so refresh must
        // leave 9.9 in place over the stored 6.5.
        w.form->refresh();
        QCOMPARE(w.entry("?MOV:AUTHOR")->text(), QString("9.9"));
        // Works while the dialog is inactive, and returns true when the text has been taken.
        QVERIFY(acceptPendingEdit(&w.dialog));
        QCOMPARE(w.mov.annualRate(), Decimal::fromUnits(99, 1));
    }
};

QTEST_MAIN(BoundEntryTest)
#include "bound_entry_test.moc"
