// SPDX-License-Identifier: GPL-3.0-or-later
// "Receives the focus" is the user moving into a control, or the program asking for it; not
// the focus coming back to a window that is activated again or after a popup or a modal
// window closed.
#include "doubles/recording_message_box.hpp"
#include "ui/window_builder.hpp"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quillon;
using quillon::testing::RecordingMessageBox;

namespace {

WindowDef twoEntries() {
    return WindowDef{.width = 150,
                     .height = 60,
                     .font = {.family = "MS Sans Serif", .points = 8},
                     .controls = {
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:TITLE",
                          .picture = "s100",
                          .x = 5,
                          .y = 5,
                          .width = 100,
                          .height = 10},
                         {.kind = ControlKind::Entry,
                          .useName = "?MOV:CATEGORY",
                          .picture = "n5",
                          .x = 5,
                          .y = 20,
                          .width = 40,
                          .height = 10},
                         {.kind = ControlKind::ComboBox,
                          .useName = "?MOV:COMPOUND",
                          .picture = "s30",
                          .x = 5,
                          .y = 35,
                          .width = 80,
                          .height = 12,
                          .choices = {"Monthly", "Weekly"}},
                     }};
}

struct FocusWindow {
    RecordingMessageBox messages;
    QDialog dialog;
    WindowForm* form = buildWindow(twoEntries(), dialog, messages);
    QSignalSpy focus{form, &WindowForm::focusReceived};

    QStringList reported() {
        QStringList names;
        for (const QList<QVariant>& signal : focus) {
            names << signal.at(0).toString();
        }
        focus.clear();
        return names;
    }
};

} // namespace

class FocusEventsTest : public QObject {
    Q_OBJECT

private slots:
    void theUsersMovesAreReported() {
        FocusWindow w;
        w.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        QCOMPARE(w.reported(), QStringList()); // the first focus of a new window is not a move
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(w.reported(), QStringList({"?MOV:CATEGORY", "?MOV:COMPOUND", "?MOV:CATEGORY"}));
        QTest::mouseClick(w.form->control("?MOV:TITLE"), Qt::LeftButton);
        QCOMPARE(w.reported(), QStringList({"?MOV:TITLE"}));
        w.form->select("?MOV:COMPOUND");
        QCOMPARE(w.reported(), QStringList({"?MOV:COMPOUND"}));
        w.form->select("?MOV:COMPOUND"); // already there: still the program's request
        QCOMPARE(w.reported(), QStringList({"?MOV:COMPOUND"}));
    }

    void theFocusComingBackIsNotReported() {
        FocusWindow w;
        w.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(w.reported(), QStringList({"?MOV:CATEGORY"}));

        // Another window is activated, then this one again.
        {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w.dialog));
        }
        QCOMPARE(QApplication::focusWidget(), w.form->control("?MOV:CATEGORY"));

        // A popup menu opens over the entry and closes.
        QMenu menu;
        menu.addAction("Copy");
        QTimer::singleShot(50, &menu, &QMenu::close);
        menu.exec(w.dialog.mapToGlobal(QPoint(10, 10)));

        // A modal window opens and closes.
        QDialog modal(&w.dialog);
        QTimer::singleShot(50, &modal, &QDialog::accept);
        modal.exec();
        w.dialog.activateWindow(); // what the desktop does when the modal window is gone
        QVERIFY(QTest::qWaitForWindowActive(&w.dialog));

        QCOMPARE(QApplication::focusWidget(), w.form->control("?MOV:CATEGORY"));
        QCOMPARE(w.reported(), QStringList());
    }
};

QTEST_MAIN(FocusEventsTest)
#include "focus_events_test.moc"
