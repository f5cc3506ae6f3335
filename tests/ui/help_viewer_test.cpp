// The help viewer on the program's own help file: its contents, its search and a topic by
// context string, also when opened from a modal window.
#include "ui/help_topics.hpp"
#include "ui/help_viewer.hpp"
#include "ui/help_window.hpp"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace quillon;

namespace {

// The text of the line at the top of the help window's view.
QString topLine(const HelpWindow& window) {
    QTextBrowser& browser = window.browser();
    return browser.cursorForPosition(QPoint(4, 4)).block().text();
}

QString helpDocument() {
    QFile file(":/tolva.hlp");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void readsEveryTopicOfTheHelpFile() {
        const QList<HelpTopic> topics = readHelpTopics(helpDocument());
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
        QCOMPARE(searchHelpTopics(topics, "weekly"), QList<int>({0, 1}));
        QCOMPARE(searchHelpTopics(topics, "RATE"), QList<int>({1}));
        QCOMPARE(searchHelpTopics(topics, "interest weekly"), QList<int>({1}));
        QCOMPARE(searchHelpTopics(topics, "table"), QList<int>({2}));
        QCOMPARE(searchHelpTopics(topics, "mortgage"), QList<int>());
        QCOMPARE(searchHelpTopics(topics, "  "), QList<int>());
    }

    void aBrokenDocumentKeepsWhatWasReadBeforeTheFault() {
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
        viewer.showTopic("~Editing_Individual_Payments");
        HelpWindow* window = viewer.window();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->currentTopic(), QString("Editing_Individual_Payments"));
        QVERIFY(window->browser().verticalScrollBar()->value() > 0);
        QCOMPARE(topLine(*window), QString("Editing individual payments"));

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
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), &window->searchField());
        QTest::keyClicks(&window->searchField(), "lump sum");
        QVERIFY(window->results().count() >= 1);
        QCOMPARE(window->results().item(0)->text(), QString("Editing individual payments"));
        QTest::keyClick(&window->searchField(), Qt::Key_Return);
        QCOMPARE(window->currentTopic(), QString("Editing_Individual_Payments"));
    }

    void aKeywordWithOneTopicOpensIt() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        viewer.showTopic("PITI");
        QCOMPARE(viewer.window()->currentTopic(), QString("Results"));
        viewer.showTopic("payment");
        QCOMPARE(viewer.window()->searchField().text(), QString("payment"));
        QVERIFY(viewer.window()->results().count() > 1);
    }

    void theHelpOpenedFromAModalWindowTakesInput() {
        HelpViewer viewer;
        viewer.setHelpFile("tolva.hlp");
        QDialog editor;
        bool clickOpenedTopic = false;
        QTimer::singleShot(50, &editor, [&] {
            viewer.showSearch();
            HelpWindow* window = viewer.window();
            if (!QTest::qWaitForWindowExposed(window)) {
                editor.reject();
                return;
            }
            QTest::keyClicks(&window->searchField(), "printer");
            QListWidget& results = window->results();
            // Through the window system, where a modal window blocks the windows below it.
            const QPoint item =
                results.viewport()->mapTo(window, results.visualItemRect(results.item(0)).center());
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
