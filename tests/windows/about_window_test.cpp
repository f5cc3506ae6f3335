// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: what it shows, and its link button opening the maker's home page each
// time it is pressed while the window stays open until OK.
#include "doubles/recording_url_launcher.hpp"
#include "support/web_links.hpp"
#include "ui/window_form.hpp"
#include "windows/about_window.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace quillon;
using quillon::testing::RecordingUrlLauncher;

namespace {

// Must be called before the window is opened: the timer only ticks once an event loop runs, so the
// action happens inside the window's own modal loop. Every 5 ms it looks for a visible AboutWindow
// as the active modal widget, and runs the action once on the first one found. The lambda keeps
// its own copy of the action, because the caller's may be a temporary.
void whenShown(const std::function<void(AboutWindow&)>& user) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, user] {
        auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        if (about == nullptr || !about->isVisible()) {
            return;
        }
        // Stopped before the action runs, so that a tick handled during it cannot start it again.
        // The deletion is deferred because the timer is still emitting the signal that called this
        // lambda.
        poll->stop();
        poll->deleteLater();
        user(*about);
    });
    poll->start();
}

// Tries the control as a label first, then as a push button; the name must belong to one of the
// two, as the second lookup is used unchecked.
QString textOf(const AboutWindow& about, const char* useName) {
    if (auto* label = about.form().control<QLabel>(useName)) {
        return label->text();
    }
    return about.form().control<QPushButton>(useName)->text();
}

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the resources are registered before a
    // window is built.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void showsTheProductItsVersionAndItsMaker() {
        RecordingUrlLauncher browser;
        AboutWindow about(browser);
        QCOMPARE(about.windowTitle(), QString("About Quillon"));
        QVERIFY(!about.windowIcon().isNull());
        QCOMPARE(textOf(about, "?STRING12"), QString("Quillon v2.1"));
        QCOMPARE(textOf(about, "?STRING14"), QString("Written by:"));
        QCOMPARE(textOf(about, "?STRING15"), QString("Marrowind Software"));
        QCOMPARE(textOf(about, "?LINK"), QString("https://marrowind.example.com/"));
        QCOMPARE(textOf(about, "?OK"), QString("OK"));
        // The licence line stands whole between the motto and OK.
        QCOMPARE(textOf(about, "?LICENCE"), QString("Free software: GNU GPL, version 3 or later"));
        QWidget* licence = about.form().control("?LICENCE");
        QVERIFY(licence->geometry().top() >=
                about.form().control("?STRING16")->geometry().bottom());
        QVERIFY(licence->geometry().bottom() < about.form().control("?OK")->geometry().top());
        QVERIFY(licence->width() >= licence->sizeHint().width());
        // A rectangle's right edge is its last pixel column, left + width - 1, so in a window 300
        // wide it may be 299 at most.
        QVERIFY(licence->geometry().right() < about.width());
        auto* title = about.form().control<QLabel>("?STRING12");
        QVERIFY(title->font().bold());
        QCOMPARE(title->font().pointSize(), 12);
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::darkBlue));
        QCOMPARE(about.form().control("?LINK")->font().pointSize(), 10);
    }

    void theLinkOpensTheHomePageEachTimeItIsPressed() {
        RecordingUrlLauncher browser;
        bool openAfterTwoPresses = false;
        whenShown([&](AboutWindow& about) {
            QTest::mouseClick(about.form().control("?LINK"), Qt::LeftButton);
            QTest::mouseClick(about.form().control("?LINK"), Qt::LeftButton);
            // Read between the second press and OK; since it starts as false, the check below also
            // fails if the action never ran.
            openAfterTwoPresses = about.isVisible();
            QTest::mouseClick(about.form().control("?OK"), Qt::LeftButton);
        });
        aboutOrvale(browser);
        QVERIFY(openAfterTwoPresses);
        QCOMPARE(browser.opened(), QList<QUrl>({QUrl(kMakerHomePage), QUrl(kMakerHomePage)}));
    }

    void enterClosesWithoutOpeningTheBrowser() {
        RecordingUrlLauncher browser;
        // The key goes to the window itself, not to a button, so the window decides what Enter
        // presses.
        whenShown([](AboutWindow& about) { QTest::keyClick(&about, Qt::Key_Return); });
        aboutOrvale(browser);
        QVERIFY(browser.opened().isEmpty());
    }

    void theWebPagesAreOnTheMakersSite() {
        const QUrl home(kMakerHomePage);
        const QUrl product(kProductPage);
        QCOMPARE(home.scheme(), QString("https"));
        QCOMPARE(product.host(), home.host());
        // The leading dot asks for a subdomain. Both hosts were just found equal, so one check
        // covers both.
        QVERIFY(home.host().endsWith(".example.com"));
        QCOMPARE(product.path(), QString("/quillon.html"));
    }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
