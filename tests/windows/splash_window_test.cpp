// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: modal, the picture where its definition says, gone on its timer or at
// once on a click.
#include "ui/dialog_units.hpp"
#include "ui/window_form.hpp"
#include "windows/splash_window.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Runs `user` on the splash once it is on the screen, inside its own event loop.
void whenShown(const std::function<void(QWidget&)>& user) {
    // On the heap because it must outlive this call: the splash is opened afterwards and blocks
    // the test while it runs its own event loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, user] {
        QWidget* splash = QApplication::activeModalWidget();
        // Ticks that come before the splash is up, or while another window is active, do nothing
        // and the polling goes on.
        if (qobject_cast<SplashWindow*>(splash) == nullptr || !splash->isVisible()) {
            return;
        }
        // Stopped before the callback so that it runs once, even if it lets events through.
        // Deletion is deferred because the timer is still delivering this very signal.
        poll->stop();
        poll->deleteLater();
        user(*splash);
    });
    poll->start();
}

enum class Gesture { leftClick, doubleClick, rightClick };

} // namespace

class SplashWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void showsThePictureWithoutCaption() {
        SplashWindow splash;
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash.windowTitle().isEmpty());
        const DialogUnits units(splash.font());
        // Sizes are in dialog units, which depend on the font, so the expected pixels are worked
        // out from the splash's own font.
        QCOMPARE(splash.size(), QSize(units.toPixelsX(205), units.toPixelsY(108)));
        auto* image = splash.form().control<QLabel>("?IMAGE1");
        QVERIFY(image != nullptr);
        // The picture keeps its own pixel size, while the control around it is scaled from dialog
        // units.
        QCOMPARE(image->pixmap().size(), QSize(250, 120));
        QCOMPARE(image->geometry(), QRect(units.toPixelsX(13), units.toPixelsY(8),
                                          units.toPixelsX(179), units.toPixelsY(90)));
    }

    void closesOnItsTimer() {
        QElapsedTimer clock;
        bool wasModal = false;
        whenShown([&](QWidget& splash) { wasModal = splash.isModal(); });
        clock.start();
        filmSplash(150ms);
        // The callback only records what it saw; the check waits until the splash has returned,
        // since a QVERIFY inside it would leave just the lambda.
        QVERIFY(wasModal);
        QVERIFY(clock.elapsed() >= 150);
        QVERIFY(clock.elapsed() < 4000);
    }

    void closesAtOnceOnAClick() {
        const Gesture gestures[] = {Gesture::leftClick, Gesture::doubleClick, Gesture::rightClick};
        for (Gesture gesture : gestures) {
            QElapsedTimer clock;
            whenShown([gesture](QWidget& splash) {
                // The click goes to the picture, not the window, so it also proves that a click on
                // the child control closes the splash.
                QWidget* image = splash.findChild<QWidget*>("?IMAGE1");
                const QPoint middle = image->rect().center();
                switch (gesture) {
                case Gesture::leftClick:
                    QTest::mouseClick(image, Qt::LeftButton, {}, middle);
                    break;
                case Gesture::doubleClick:
                    QTest::mouseDClick(image, Qt::LeftButton, {}, middle);
                    break;
                case Gesture::rightClick:
                    QTest::mouseClick(image, Qt::RightButton, {}, middle);
                    break;
                }
            });
            clock.start();
            // With the timer at 60 seconds, a return in under 10 can only be due to the click.
            filmSplash(60s);
            QVERIFY2(clock.elapsed() < 10000, QByteArray::number(int(gesture)));
        }
    }

    void aMiddleClickDoesNotCloseIt() {
        bool stillOpen = false;
        whenShown([&](QWidget& splash) {
            QTest::mouseClick(&splash, Qt::MiddleButton);
            stillOpen = splash.isVisible();
        });
        // The short timer ends the splash after the click has been ignored; without it the test
        // would hang.
        filmSplash(300ms);
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(SplashWindowTest)
#include "splash_window_test.moc"
