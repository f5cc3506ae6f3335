// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer on the program's own help file: its contents, its search and a topic by
// context string, also when opened from a modal window.
#include "ui/help_topics.hpp"
#include "ui/help_viewer.hpp"
#include "ui/help_window.hpp"
#include "ui/text_colour.hpp"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace quillon;

namespace {

// The text of the line at the top of the help window's view.
QString topLine(const HelpWindow& window) {
    // The point is in viewport coordinates, so the answer follows the scroll position: after a
    // jump to a topic it is the line that was scrolled to the top.
    QTextBrowser& browser = window.browser();
    return browser.cursorForPosition(QPoint(4, 4)).block().text();
}

// The least contrast of any text of the help page against what it stands on: its own
// background where the document gives one, else the page's.
double leastContrastOfThePage(const QTextBrowser& browser) {
    const QPalette page = browser.viewport()->palette();
    // The minimum starts at 21 and goes down from there, so a page without any visible text
    // returns 21.
    double least = 21;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters sharing one format, so one colour check covers the
        // whole run.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            // Blanks draw nothing to read, so their colours must not lower the result.
            if (fragment.fragment().text().trimmed().isEmpty()) {
                continue;
            }
            // NoBrush means the document sets no colour for this text, and the palette decides:
            // Link for an anchor, Text for the rest. A colour of the document's own wins, for an
            // anchor too.
            const QColor text = format.foreground().style() != Qt::NoBrush
                                    ? format.foreground().color()
                                : format.isAnchor() ? page.color(QPalette::Link)
                                                    : page.color(QPalette::Text);
            const QColor under = format.background().style() != Qt::NoBrush
                                     ? format.background().color()
                                     : page.color(QPalette::Base);
            least = std::min(least, contrastRatio(text, under));
        }
    }
    return least;
}

// Returns the markup as it stands in the resources, or an empty string when it cannot be opened.
// The path is there once initTestCase has registered the resources.
QString helpDocument() {
    QFile file(":/tolva.hlp");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The tests share no viewer: each one that needs a window makes its own HelpViewer. What they do
// share is the application, so a test that changes something there, such as the palette, has to
// put it back.
class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. Resources linked in from a static library do
    // not register themselves, and without them the help file would not be found.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void readsEveryTopicOfTheHelpFile() {
        const QList<HelpTopic> topics = readHelpTopics(helpDocument());
        // A failed QVERIFY leaves the test at once, so front() below is not reached on an empty
        // list.
        QVERIFY(topics.size() >= 10);
        QCOMPARE(topics.front().context, QString("Contents"));
        const auto editing = std::find_if(topics.begin(), topics.end(), [](const HelpTopic& t) {
            return t.context == "Editing_Individual_Payments";
        });
        QVERIFY(editing != topics.end());
        QCOMPARE(editing->heading, QString("Editing individual payments"));
        QVERIFY(editing->keywords.contains("lump sum"));
        QVERIFY(editing->text.contains("Editing individual payments"));
    }

    void searchFindsTopicsByHeadingKeywordsAndText() {
        const QList<HelpTopic> topics{
            {"A", "Pay cycles", {"weekly"}, "Pay cycles how often you pay"},
            {"B", "Loan fields", {"rate"}, "Loan fields the interest rate and the weekly cycle"},
            {"C", "Printing", {"printer"}, "Printing the table"},
        };
        // The result is a list of indices into topics. The word is a keyword of A and stands in
        // the text of B, so both come back, 0 before 1.
        QCOMPARE(searchHelpTopics(topics, "weekly"), QList<int>({0, 1}));
        QCOMPARE(searchHelpTopics(topics, "RATE"), QList<int>({1}));
        // Every word has to match: A has "weekly" but not "interest", which leaves B.
        QCOMPARE(searchHelpTopics(topics, "interest weekly"), QList<int>({1}));
        QCOMPARE(searchHelpTopics(topics, "table"), QList<int>({2}));
        QCOMPARE(searchHelpTopics(topics, "mortgage"), QList<int>());
        // A search of nothing but blanks finds no topic, rather than all of them.
        QCOMPARE(searchHelpTopics(topics, "  "), QList<int>());
    }

    void aBrokenDocumentKeepsWhatWasReadBeforeTheFault() {
        // The second section closes while its heading and paragraph are still open, which ends the
        // reading there. The first is complete by then and is kept; the half-read one is not
        // returned.
        const QString broken = "<html><body><section id=\"One\"><h2>One</h2><p>first</p></section>"
                               "<section id=\"Two\"><h2>Two<p></section></body>";
        const QList<HelpTopic> topics = readHelpTopics(broken);
        QCOMPARE(topics.size(), 1);
        QCOMPARE(topics.front().heading, QString("One"));
        QVERIFY(readHelpTopics("not a help file").isEmpty());
    }

    void opensATopicByItsContextString() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        // The leading tilde marks a context string; a word without it is looked up as a keyword,
        // as in aKeywordWithOneTopicOpensIt.
        viewer.showTopic("~Editing_Individual_Payments");
        HelpWindow* window = viewer.window();
        QVERIFY(window != nullptr);
        // The scroll position and the top line depend on the window's layout, so they are read
        // once it is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->currentTopic(), QString("Editing_Individual_Payments"));
        QVERIFY(window->browser().verticalScrollBar()->value() > 0);
        QCOMPARE(topLine(*window), QString("Editing individual payments"));

        // The contents are the top of the same page, and there the current topic is empty.
        viewer.showContents();
        QCOMPARE(window->browser().verticalScrollBar()->value(), 0);
        QCOMPARE(window->currentTopic(), QString());
    }

    void anUnknownContextStringShowsTheContents() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        viewer.showTopic("~No_Such_Topic");
        QCOMPARE(viewer.window()->currentTopic(), QString());
        QCOMPARE(viewer.window()->browser().verticalScrollBar()->value(), 0);
    }

    void theSearchOpensWhatTheUserPicks() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        viewer.showSearch();
        HelpWindow* window = viewer.window();
        // Keyboard focus belongs to the active window; before that focusWidget() could still be
        // null.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), &window->searchField());
        QTest::keyClicks(&window->searchField(), "lump sum");
        QVERIFY(window->results().count() >= 1);
        QCOMPARE(window->results().item(0)->text(), QString("Editing individual payments"));
        // No row was picked, so Return in the field opens the first result, the one checked just
        // above.
        QTest::keyClick(&window->searchField(), Qt::Key_Return);
        QCOMPARE(window->currentTopic(), QString("Editing_Individual_Payments"));
    }

    void aKeywordWithOneTopicOpensIt() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        // A keyword of a single topic opens that topic directly. "payment" belongs to several, so
        // it is put into the search field and the results are listed to choose from.
        viewer.showTopic("PITI");
        QCOMPARE(viewer.window()->currentTopic(), QString("Results"));
        viewer.showTopic("payment");
        QCOMPARE(viewer.window()->searchField().text(), QString("payment"));
        QVERIFY(viewer.window()->results().count() > 1);
    }

    void everyTextOfThePageReadsOnLightAndDarkPalettes() {
        const QPalette saved = QApplication::palette();
        // A dark theme's colours: light text on dark grey panes.
        QPalette dark(QColor(66, 66, 69), QColor(34, 32, 32));
        dark.setColor(QPalette::Base, QColor(61, 61, 61));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Link, QColor(140, 180, 255));
        for (const QPalette& palette : {saved, dark}) {
            // Set before the viewer is made, so that the page is built under this palette.
            QApplication::setPalette(palette);
            HelpViewer viewer;
            viewer.setHelpFile("tolva.hlp");
            viewer.showContents();
            const double least = leastContrastOfThePage(viewer.window()->browser());
            QVERIFY2(least >= kReadableContrast, qPrintable(QString::number(least)));
        }
        // The palette is the whole application's, and the tests after this one expect the
        // original.
        QApplication::setPalette(saved);
    }

    void theHelpOpensInsideTheScreenOverTheWindowItIsOpenedFrom() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget opener;
        opener.resize(300, 200);
        // The opener in the screen's far corner: centred on it the help would reach past the
        // screen.
        opener.move(available.right() - 300, available.bottom() - 200);
        opener.show();
        // The viewer is not told about the opener, so the opener has to be the active window when
        // the help is shown.
        QApplication::setActiveWindow(&opener);
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        viewer.showContents();
        const QRect help = viewer.window()->frameGeometry();
        QVERIFY2(available.contains(help), qPrintable(QString("%1,%2 %3x%4")
                                                          .arg(help.x())
                                                          .arg(help.y())
                                                          .arg(help.width())
                                                          .arg(help.height())));
        // Opened again over a window in the middle, it stands centred over it.
        viewer.window()->close();
        // Half the opener's 300 by 200 is taken off the screen's centre, which gives the top left
        // corner that centres it.
        opener.move(available.center() - QPoint(150, 100));
        viewer.showContents();
        const QPoint off =
            viewer.window()->frameGeometry().center() - opener.frameGeometry().center();
        // The two pixels allow for the rounding of centres to whole pixels.
        QVERIFY2(off.manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
    }

    void theHelpOpenedFromAModalWindowTakesInput() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        QDialog editor;
        bool clickOpenedTopic = false;
        // exec() below blocks, so the steps run from a timer inside its event loop, while the
        // dialog is modal. Each way out has to end the dialog, or exec() would not return.
        QTimer::singleShot(50, &editor, [&] {
            viewer.showSearch();
            HelpWindow* window = viewer.window();
            // A QVERIFY here would leave only the lambda and keep the dialog open. Rejecting it
            // lets exec() return with clickOpenedTopic still false, and the check at the end
            // fails.
            if (!QTest::qWaitForWindowExposed(window)) {
                editor.reject();
                return;
            }
            QTest::keyClicks(&window->searchField(), "printer");
            QListWidget& results = window->results();
            // Through the window system, where a modal window blocks the windows below it.
            const QPoint item =
                results.viewport()->mapTo(window, results.visualItemRect(results.item(0)).center());
            // The click goes to the native window, so the item's centre was mapped from the list's
            // viewport to window coordinates first.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, item);
            clickOpenedTopic = !window->currentTopic().isEmpty();
            editor.accept();
        });
        editor.exec();
        QVERIFY(clickOpenedTopic);
    }
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
