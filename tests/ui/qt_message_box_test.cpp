// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box, answered as a user would: Enter, Escape, the close button or a click;
// and what the user sees in it.
#include "ui/qt_message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace quillon;

namespace {

// Runs `user` on the message box once it is on the screen, inside its own event loop.
void whenShown(const std::function<void(QMessageBox&)>& user) {
    // The call to show() blocks inside the box's own event loop, so the answer has to be scheduled
    // before it. The timer is on the heap without a parent because it must outlive this function,
    // which returns before the box exists; it frees itself once it has fired on a visible box.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, user] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopping before the answer makes it a single one, even if the answer itself runs events.
        // The timer is released with deleteLater() because this code runs inside its own timeout
        // signal, and a direct delete would destroy the lambda being executed.
        poll->stop();
        poll->deleteLater();
        user(*box);
    });
    poll->start();
}

// Travels through the data table of answers() as an int and is cast back there.
enum class Gesture { enter, escape, closeButton };

} // namespace

class QtMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void theUserSeesTitleTextIconAndButtons() {
        const Message message{"Cancel Request",
                              "Are you certain you want to stop loading <b>amort.txt</b>?",
                              MessageIcon::question, button::ok + button::cancel, button::cancel};
        // The values are copied out while the box is open and compared only after show() has
        // returned. A failing QCOMPARE inside the lambda would leave just the lambda, so the box
        // would stay open and the test would hang.
        QString title, text;
        QMessageBox::Icon icon{};
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton{};
        Qt::TextFormat format{};
        whenShown([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            format = box.textFormat();
            icon = box.icon();
            buttons = box.standardButtons();
            defaultButton = box.standardButton(box.defaultButton());
            box.button(QMessageBox::Ok)->click();
        });
        QtMessageBox box;
        QCOMPARE(box.show(message), button::ok);
        QCOMPARE(title, QStringLiteral("Cancel Request"));
        QCOMPARE(text,
                 QStringLiteral("Are you certain you want to stop loading <b>amort.txt</b>?"));
        // The text alone cannot show this: text() returns the same string with its tags in either
        // format. Only plain text guarantees that the user sees the tags as characters instead of
        // bold type.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(defaultButton, QMessageBox::Cancel);
    }

    // The numbers are sums of button values: OK 1, Yes 2, No 4, Retry 16, Cancel 64. So 65 is OK
    // with Cancel, 6 is Yes with No, 70 is Yes, No and Cancel, and 80 is Retry with Cancel. A
    // default of 0 names no button.
    void answers_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("expected");
        const int enter = int(Gesture::enter);
        const int escape = int(Gesture::escape);
        const int closeButton = int(Gesture::closeButton);
        QTest::newRow("OK/Cancel, Enter presses the default") << 65 << 64 << enter << 64;
        QTest::newRow("OK/Cancel, Escape is Cancel") << 65 << 64 << escape << 64;
        QTest::newRow("OK/Cancel, closing is Cancel") << 65 << 64 << closeButton << 64;
        QTest::newRow("Yes/No default Yes, Enter") << 6 << 2 << enter << 2;
        // Without a Cancel button, Escape and closing answer with the default: here 2, and 4 in
        // the next row, where No is the default.
        QTest::newRow("Yes/No default Yes, Escape is the default") << 6 << 2 << escape << 2;
        QTest::newRow("Yes/No default No, closing is the default") << 6 << 4 << closeButton << 4;
        QTest::newRow("Yes/No/Cancel default No, Enter") << 70 << 4 << enter << 4;
        QTest::newRow("Yes/No/Cancel, Escape is Cancel") << 70 << 4 << escape << 64;
        QTest::newRow("Retry/Cancel default Cancel, Enter") << 80 << 64 << enter << 64;
        QTest::newRow("OK alone, Escape") << 1 << 1 << escape << 1;
        // With no default named, the only button still answers.
        QTest::newRow("OK alone without default, Enter") << 1 << 0 << enter << 1;
        QTest::newRow("OK alone without default, closing") << 1 << 0 << closeButton << 1;
    }

    void answers() {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, gesture);
        QFETCH(int, expected);
        whenShown([gesture](QMessageBox& box) {
            switch (Gesture(gesture)) {
            case Gesture::enter:
                QTest::keyClick(&box, Qt::Key_Return);
                break;
            case Gesture::escape:
                QTest::keyClick(&box, Qt::Key_Escape);
                break;
            case Gesture::closeButton:
                box.close();
                break;
            }
        });
        QtMessageBox box;
        QCOMPARE(
            box.show(Message{"Title", "Text", MessageIcon::exclamation, buttons, defaultButton}),
            expected);
    }

    void eachButtonAnswersWithItsValue() {
        const struct {
            QMessageBox::StandardButton standard;
            int value;
        } cases[] = {{QMessageBox::Yes, button::yes},
                     {QMessageBox::No, button::no},
                     {QMessageBox::Cancel, button::cancel}};
        // One whenShown() serves one box, so each pass arms a new one before its show().
        for (const auto& c : cases) {
            whenShown([&](QMessageBox& box) { box.button(c.standard)->click(); });
            QtMessageBox box;
            QCOMPARE(box.show(Message{"Update Cancelled",
                                      "Do you want to save the changes to this record?",
                                      MessageIcon::question, 70, button::no}),
                     c.value);
        }
        // Retry is not among the buttons of 70, so it needs a box of its own with 80.
        whenShown([](QMessageBox& box) { box.button(QMessageBox::Retry)->click(); });
        QtMessageBox box;
        QCOMPARE(box.show(Message{"Auto Increment Error", "x", MessageIcon::exclamation, 80, 64}),
                 button::retry);
    }

    void anExclamationUsesTheWarningIconOverTheActiveWindow() {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // The test hands QtMessageBox no parent; the box has to find this window as the active
        // one, so it must be exposed and activated before show().
        QApplication::setActiveWindow(&owner);
        QMessageBox::Icon icon{};
        QWidget* parent = nullptr;
        whenShown([&](QMessageBox& box) {
            icon = box.icon();
            parent = box.parentWidget();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QtMessageBox box;
        QCOMPARE(box.show(Message{"File Load Error", "amort.txt File Load Error.",
                                  MessageIcon::exclamation, 1, 1}),
                 button::ok);
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(parent, &owner);
    }
};

// Creates the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(QtMessageBoxTest)
#include "qt_message_box_test.moc"
