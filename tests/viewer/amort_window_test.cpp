// SPDX-License-Identifier: GPL-3.0-or-later
// The report viewer driven as a user would: it loads amort.txt in slices under its progress
// window, answers Cancel and the failures of the file with the catalogue's warnings, prints what
// it holds, keeps its lines when it regains the focus, and grows with its window.
#include "doubles/recording_message_box.hpp"
#include "fixtures/pdf_lines.hpp"
#include "fixtures/report_folder.hpp"
#include "fixtures/window_hooks.hpp"
#include "store/profile_file.hpp"
#include "ui/dialog_units.hpp"
#include "ui/report_printer.hpp"
#include "viewer/amort_window.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <climits>
#include <string>

using namespace quillon;
using quillon::testing::RecordingMessageBox;
using quillon::testing::ReportFolder;
using quillon::testing::WindowHooks;

namespace {

// A PDF page is measured in points, 72 to the inch, and an inch is 25.4 millimetres, so a margin
// of 25.4 mm would come to 72 points. It is taken from the print layout's own constant, so the
// reader of the PDF follows when the layout's margin changes.
constexpr double kMarginPoints = ReportPageLayout::kMarginMillimetres * 72.0 / 25.4;

// Each print goes to a PDF file of its own: print-1.pdf, print-2.pdf, ...
class NumberedPdfTarget final : public PrintTarget {
public:
    explicit NumberedPdfTarget(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The counter goes up before the path is made, so the first print goes to print-1.pdf and the
    // number matches what prints() then returns. It counts calls, whether or not the inner target
    // succeeds. The PdfFileTarget lives only for this call; the settings it makes stay in the
    // printer.
    bool prepare(QPrinter& printer, QWidget* parent) override {
        ++prints_;
        PdfFileTarget file(path(prints_));
        return file.prepare(printer, parent);
    }

    // Only computes the name and touches no file, so a test can also ask for a print that should
    // not exist and check that nothing is there.
    QString path(int n) const {
        return QString::fromStdString((folder_ / ("print-" + std::to_string(n) + ".pdf")).string());
    }
    int prints() const { return prints_; }

private:
    std::filesystem::path folder_;
    int prints_ = 0;
};

// `count` lines of exactly `width` characters, numbered so that a lost or repeated line shows.
std::vector<std::string> numberedLines(int count, int width) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        line.resize(static_cast<std::size_t>(width), '.');
        lines.push_back(line);
    }
    return lines;
}

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) {
        out << QString::fromStdString(line);
    }
    return out;
}

// Finds the list by its object name, at any depth below the viewer. The reference belongs to the
// viewer and must not be used after the viewer is gone.
QListView& asciiBox(AmortWindow& viewer) {
    auto* box = viewer.findChild<QListView*>(QStringLiteral("?ASCIIBOX"));
    Q_ASSERT(box != nullptr);
    return *box;
}

// The rows the list shows, read through the view's model as the screen shows them.
QStringList shownRows(AmortWindow& viewer) {
    // Reads column 0 in the default display role, from the first row to the last, so rows scrolled
    // out of sight are included and the result can be compared with the whole file.
    QAbstractItemModel* model = asciiBox(viewer).model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        rows << model->index(r, 0).data().toString();
    }
    return rows;
}

// The text is returned as it stands, leading blank included: the expected values hold " 80%
// Completed" with a blank in front, but "0% Completed" without one.
QString percentLine(QWidget& progress) {
    return progress.findChild<QLabel*>(QStringLiteral("?PROGRESS:PCTTEXT"))->text();
}

// Searches for the common button base, so the same helper serves the viewer's buttons and the
// Cancel button of the progress window. The name is the object name, not the caption.
QAbstractButton& pushButton(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    Q_ASSERT(b != nullptr);
    return *b;
}

// A viewer over the test's folder, shown and loaded.
struct OpenViewer {
    // The viewer works with references to the message box and the printer. Members are destroyed
    // in reverse order, so both must stay declared above the viewer in order to outlive it.
    RecordingMessageBox messages;
    std::unique_ptr<NumberedPdfTarget> printer;
    std::unique_ptr<AmortWindow> viewer;

    // Returns once the load has ended, whether it was completed, cancelled or failed. Whatever
    // must act during the load, such as a scripted answer or a window hook, has to be in place
    // before this call.
    void open(const ReportFolder& folder, std::chrono::milliseconds tick = kDefaultTickInterval) {
        printer = std::make_unique<NumberedPdfTarget>(folder.folder());
        viewer =
            std::make_unique<AmortWindow>(AmortWindowSettings{messages, *printer, tick}, nullptr);
        // The spy is connected before the window is shown, so no signal can slip by. Its wait
        // counts only signals that arrive while it is waiting, which suits a load that runs on
        // timer ticks after show() has returned. The limit is 20 seconds, and the wait ends as
        // soon as the signal comes.
        QSignalSpy loaded(viewer.get(), &AmortWindow::loaded);
        viewer->show();
        QVERIFY(loaded.wait(20000));
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once for each row. The tests make
// their own report folder, so one test's amort.txt does not reach another.
class AmortWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. Resources linked in from a static library are not
    // registered by themselves, so this must come before a window that needs them is built. The
    // macro has to be used outside a namespace, as it is here.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // The viewer's Chart button opens the charts over the viewer; without a way to open them
    // it is disabled.
    void theViewersChartButtonOpensTheCharts() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        // Starts as null, so the comparison after the click fails both when the callback is not
        // called and when it is called with another parent.
        QWidget* openedOver = nullptr;
        AmortWindowSettings settings{messages, printer};
        // Set before the viewer is built, because the button's enabled state is checked straight
        // after construction. The captured variable must outlive the viewer, so it is declared
        // first.
        settings.openCharts = [&openedOver](QWidget* parent) { openedOver = parent; };
        AmortWindow viewer(settings, nullptr);
        QAbstractButton& chart = pushButton(viewer, "?CHART");
        QVERIFY(chart.isEnabled());
        QCOMPARE(chart.text(), QStringLiteral("C&hart"));
        // click() acts on an enabled button even when its window has never been shown, so neither
        // viewer in this test needs to load a file.
        chart.click();
        QCOMPARE(openedOver, &viewer);

        // The same settings without openCharts: the empty callback is the only difference, so it
        // alone accounts for the disabled button.
        AmortWindow without(AmortWindowSettings{messages, printer}, nullptr);
        QVERIFY(!pushButton(without, "?CHART").isEnabled());
    }

    void looksAsDesigned() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(3, 20));
        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;

        QCOMPARE(viewer.windowTitle(), QStringLiteral("View and Print Amortization Information"));
        QVERIFY(!viewer.windowIcon().isNull());
        // Dialog units scale with the font, so the expected pixel size is worked out from the
        // viewer's own font rather than written as pixels, which would hold only for one font and
        // screen.
        const DialogUnits units(viewer.font());
        QCOMPARE(viewer.size(), QSize(units.toPixelsX(352), units.toPixelsY(235)));
        // Fixed pitch: every character as wide as every other.
        const QFontMetrics metrics(asciiBox(viewer).font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiiiii")),
                 metrics.horizontalAdvance(QStringLiteral("WWWWWW")));
        // Blanks must be as wide as digits too, since the columns of the table are lined up with
        // blanks.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("      ")),
                 metrics.horizontalAdvance(QStringLiteral("000000")));
        QCOMPARE(asciiBox(viewer).font().pointSize(), 9);
        // A screen reader says what the list is.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&asciiBox(viewer));
        QVERIFY(list != nullptr);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Amortization schedule"));
        // The name goes along as the failure message, so a missing icon tells which of the two
        // buttons lacks it.
        for (const char* name : {"?ASCIIPRINT", "?CLOSE"}) {
            QAbstractButton& b = pushButton(viewer, name);
            QVERIFY2(!b.icon().isNull(), name);
        }
        // The ampersand marks the access key and is part of the text that Qt returns, so it
        // belongs in the comparison.
        QCOMPARE(pushButton(viewer, "?ASCIIPRINT").text(), QStringLiteral("&Print"));
        QCOMPARE(pushButton(viewer, "?CLOSE").text(), QStringLiteral("&Close"));
    }

    // A line of figures says nothing of what each figure is: under the heading each line is
    // read with its columns' names; the lines above it, blank lines and the total as written.
    void eachLineOfTheTableIsReadWithItsColumnsNames_data() {
        // The heading varies along with the line, since the column names must come from the file's
        // own heading: the first column is Payment#, Date or Year. "Princ. Paid" has a single
        // blank inside it, while the columns are at least three blanks apart, so a single blank
        // must not split a name.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("read");
        QTest::newRow("by number")
            << "Payment#    Payment    Interest     Princ. Paid   Princ. Remaining"
            << "  12       1,169.76      996.09         173.67          187,326.33"
            << "Payment#: 12, Payment: 1,169.76, Interest: 996.09, Princ. Paid: 173.67, "
               "Princ. Remaining: 187,326.33";
        QTest::newRow("by date")
            << "Date        Payment    Interest     Princ. Paid   Princ. Remaining"
            << "03-01      1,169.76      996.09         173.67          187,326.33"
            << "Date: 03-01, Payment: 1,169.76, Interest: 996.09, Princ. Paid: 173.67, "
               "Princ. Remaining: 187,326.33";
        // The figures do not stand exactly under their names here: 11,891.11 ends beneath the
        // start of "Princ. Paid", yet it is read as Interest. Figures and names are paired by
        // their order, not by their character position.
        QTest::newRow("yearly")
            << "Year     Payment    Interest     Princ. Paid   Princ. Remaining"
            << "   1      14,037.12       11,891.11       2,146.01          185,354.02"
            << "Year: 1, Payment: 14,037.12, Interest: 11,891.11, Princ. Paid: 2,146.01, "
               "Princ. Remaining: 185,354.02";
    }

    void eachLineOfTheTableIsReadWithItsColumnsNames() {
        QFETCH(QString, heading);
        QFETCH(QString, line);
        QFETCH(QString, read);
        ReportFolder folder;
        // Row numbers count from 0: the heading is row 2, the line under test row 3, a blank row 4
        // and the total row 5. The checks below use these numbers, so a line added here shifts
        // them.
        const std::vector<std::string> table{"Starting Principal =      187,500.00",
                                             "",
                                             heading.toStdString(),
                                             line.toStdString(),
                                             "",
                                             "Total Interest:       233,609.35"};
        folder.writeLines("amort.txt", table);
        OpenViewer open;
        open.open(folder);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&asciiBox(*open.viewer));
        // The count is checked before any child is asked for, because the helper below uses the
        // child it gets without testing it. One child for each line of the file also shows that
        // blank lines keep their row.
        QVERIFY(list != nullptr && list->childCount() == static_cast<int>(table.size()));
        const auto spoken = [list](int row) { return list->child(row)->text(QAccessible::Name); };
        QCOMPARE(spoken(3), read);
        // The rest as written.
        for (const int row : {0, 2, 5}) {
            QCOMPARE(spoken(row), QString::fromStdString(table[static_cast<std::size_t>(row)]));
        }
        // Trimmed first, so a blank line may be read as nothing or as blanks, but not as column
        // names without figures.
        QVERIFY(spoken(4).trimmed().isEmpty());
    }

    // A tick reads one slice of at most 20000 bytes. 500 lines are 25000 bytes, so the first tick
    // reaches 80% and the second reads the remaining 5000.
    void showsTheTableAndItsProgress_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("lastLineEnded");
        QTest::addColumn<int>("expectedTicks");
        QTest::addColumn<QStringList>("expectedTexts");

        // 48 characters and CR LF: 50 bytes a line, so 400 lines make a full slice of 20000.
        QTest::newRow("typical table, two slices")
            << 500 << true << 2 << QStringList{"0% Completed", " 80% Completed", "100% Completed"};
        // 30 lines are 1500 bytes. The first slice comes back short, which already tells that the
        // end is reached, so no second tick is needed.
        QTest::newRow("short table, one slice")
            << 30 << true << 1 << QStringList{"0% Completed", "100% Completed"};
        // 400 lines fill the slice exactly, so the first tick cannot tell that nothing follows.
        // The second tick finds 100% already on show, and the hidden window shows it again; the
        // repeated text is dropped before the comparison.
        QTest::newRow("exactly one slice: the end is met on the next tick")
            << 400 << true << 2 << QStringList{"0% Completed", "100% Completed"};
        // 450 lines are 22500 bytes, less the two of the last line end: 22498. 20000 of these are
        // 88.9 percent, shown as 88, so the figure is cut and not rounded.
        QTest::newRow("last line without its line end")
            << 450 << false << 2 << QStringList{"0% Completed", " 88% Completed", "100% Completed"};
    }

    void showsTheTableAndItsProgress() {
        QFETCH(int, lineCount);
        QFETCH(bool, lastLineEnded);
        QFETCH(int, expectedTicks);
        QFETCH(QStringList, expectedTexts);

        ReportFolder folder;
        const auto lines = numberedLines(lineCount, 48);
        folder.writeLines("amort.txt", lines);
        if (!lastLineEnded) {
            // Takes off exactly the last CR LF. The text of the last line stays whole, so the list
            // must still show the same lines as the file with its end.
            const auto size = std::filesystem::file_size(folder.folder() / "amort.txt");
            std::filesystem::resize_file(folder.folder() / "amort.txt", size - 2);
        }

        // The hooks are set before the viewer opens, because the progress window appears and goes
        // again within open(), and the test has no other moment to look at it.
        WindowHooks hooks;
        int ticks = 0;
        QStringList texts;
        QString caption;
        // A value the bar is not expected to show, so that a hide hook that never ran cannot pass
        // for a finished load.
        int thermometerAtEnd = -1;
        // Runs before the tick is handled, so it sees the text left by the tick before it: the
        // first call finds 0%. The last text is never seen here, which is why the hide hook adds
        // it.
        hooks.beforeTimer("PROGRESSWINDOW", [&](QWidget& progress) {
            ++ticks;
            texts << percentLine(progress);
        });
        hooks.onHide("PROGRESSWINDOW", [&](QWidget& progress) {
            texts << percentLine(progress);
            caption = progress.windowTitle();
            thermometerAtEnd = progress.findChild<QProgressBar*>("?PROGRESS:THERMOMETER")->value();
        });

        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;

        QCOMPARE(shownRows(viewer), toQt(lines));
        QVERIFY(asciiBox(viewer).isEnabled());
        // The list takes the focus after the load, so the keys work on the table at once.
        QCOMPARE(viewer.focusWidget(), &asciiBox(viewer));
        QCOMPARE(ticks, expectedTicks);
        // The percentage line that each tick found, and the last one shown.
        texts.removeDuplicates();
        QCOMPARE(texts, expectedTexts);
        QCOMPARE(caption, QStringLiteral("Reading File"));
        QCOMPARE(thermometerAtEnd, 100);
        QVERIFY(open.messages.shown().empty());
        QCOMPARE(viewer.windowTitle(), QStringLiteral("View and Print Amortization Information"));
    }

    void cancelAsksAndStopsOnlyWhenConfirmed_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expectedLines");

        // 20000 lines of 50 bytes are 1000000 bytes, or 50 slices, so the load is far from its end
        // on the third tick and a load that stops differs clearly from one that goes on.
        constexpr int all = 20000;
        // Two slices of 400 lines have been read when the user asks on the third tick.
        QTest::newRow("Cancel button, answered Cancel: the load goes on")
            << false << button::cancel << all;
        QTest::newRow("Cancel button, answered OK: the lines read stay")
            << false << button::ok << 800;
        QTest::newRow("Escape, answered OK") << true << button::ok << 800;
        QTest::newRow("Escape, question dismissed: the load goes on")
            << true << RecordingMessageBox::escape << all;
    }

    void cancelAsksAndStopsOnlyWhenConfirmed() {
        QFETCH(bool, byEscape);
        QFETCH(int, answer);
        QFETCH(int, expectedLines);

        ReportFolder folder;
        const auto lines = numberedLines(20000, 48);
        folder.writeLines("amort.txt", lines);

        WindowHooks hooks;
        int ticks = 0;
        hooks.beforeTimer("PROGRESSWINDOW", [&](QWidget& progress) {
            // Counts on past 3, so the question is asked once only, even when the answer lets the
            // load go on. The hook runs before the third slice is read, which is why 800 lines and
            // not 1200 are held after OK.
            if (++ticks == 3) {
                if (byEscape) {
                    QTest::keyClick(&progress, Qt::Key_Escape);
                } else {
                    pushButton(progress, "?PROGRESS:CANCEL").click();
                }
            }
        });

        OpenViewer open;
        // The answer is queued before open(), since the question comes up while open() is still
        // waiting for the load.
        open.messages.answer({answer});
        open.open(folder);

        QCOMPARE(open.messages.shown().size(), std::size_t{1});
        const Message& asked = open.messages.last();
        QCOMPARE(asked.title, std::string("Cancel Request"));
        QCOMPARE(asked.text, std::string("Are you certain you want to stop loading amort.txt?"));
        QCOMPARE(asked.icon, MessageIcon::question);
        QCOMPARE(asked.buttons, button::ok + button::cancel);
        // Cancel is the default button, so pressing Enter without reading the question keeps the
        // load going.
        QCOMPARE(asked.defaultButton, button::cancel);

        // When the load went on, the limit equals the number of lines and the whole list is
        // expected; after OK it is the first 800. In both cases the lines must be in order, with
        // none lost between slices.
        const QStringList expected = toQt(lines).mid(0, expectedLines);
        QCOMPARE(shownRows(*open.viewer), expected);
        QVERIFY(asciiBox(*open.viewer).isEnabled());
    }

    void aFileThatCannotBeReadLeavesAnEmptyDisabledList() {
        ReportFolder folder; // no amort.txt in it

        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;

        // One warning and no more: a failed open must not also be reported as a file without text.
        QCOMPARE(open.messages.shown().size(), std::size_t{1});
        const Message& warning = open.messages.last();
        QCOMPARE(warning.title, std::string("File Load Error"));
        // The system's own wording differs between platforms, so only the catalogue's part is
        // compared word for word and the rest by its shape.
        const QString text = QString::fromStdString(warning.text);
        QVERIFY2(text.startsWith("amort.txt File Load Error.  Error: "), qPrintable(text));
        // E: the platform's text, then its code in parentheses, then the full stop.
        QVERIFY2(QRegularExpression(R"(Error: \S.* \(\d+\)\.$)").match(text).hasMatch(),
                 qPrintable(text));
        QCOMPARE(warning.icon, MessageIcon::exclamation);
        QCOMPARE(warning.buttons, button::ok);

        // The load still ends with its signal, or open() would have timed out. The viewer stays on
        // screen with nothing to choose from.
        QVERIFY(!asciiBox(viewer).isEnabled());
        QVERIFY(shownRows(viewer).isEmpty());
        QVERIFY(viewer.isVisible());

        // Print sends nothing; Close closes and keeps the placement.
        pushButton(viewer, "?ASCIIPRINT").click();
        // path(1) is where the first print would go, so its absence shows that the click started
        // no print.
        QVERIFY(!QFile::exists(open.printer->path(1)));
        pushButton(viewer, "?CLOSE").click();
        QVERIFY(!viewer.isVisible());
        // The profile file is looked for only after Close, since the placement is written when the
        // window closes. A failed load does not prevent that.
        QVERIFY(std::filesystem::exists(folder.config().profileFolder() / "tolva10.INI"));
    }

    void anEmptyFileWarnsThatItHoldsNoText() {
        ReportFolder folder;
        // The file exists but has a length of 0, so it opens without an error and has to be told
        // apart from a missing one by its content.
        folder.writeFile("amort.txt", "");

        OpenViewer open;
        open.open(folder);

        QCOMPARE(open.messages.shown().size(), std::size_t{1});
        const Message& warning = open.messages.last();
        QCOMPARE(warning.title, std::string("File Load Error"));
        QCOMPARE(warning.text, std::string("amort.txt File Load Error.  The file you've requested "
                                           "contains no text."));
        QCOMPARE(warning.buttons, button::ok);
        QVERIFY(!asciiBox(*open.viewer).isEnabled());
        QVERIFY(shownRows(*open.viewer).isEmpty());
        QVERIFY(open.viewer->isVisible());
    }

    void regainingTheFocusDoesNotReload() {
        ReportFolder folder;
        const auto lines = numberedLines(50, 60);
        folder.writeLines("amort.txt", lines);
        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));

        // The file is replaced while the viewer is open. A reload would leave this single line in
        // place of the 50, so the comparison at the end would show it.
        folder.writeLines("amort.txt", {"a table written since"});
        // A second window has to become active first: activating a viewer that already is active
        // would give no change of focus to react to.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));

        QCOMPARE(shownRows(viewer), toQt(lines));
        QVERIFY(open.messages.shown().empty());
    }

    void printsWhatTheListHolds() {
        // The printed pages are read back with an outside tool. Without it the test is skipped
        // rather than failed, since nothing can be said about the print.
        if (!testing::pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        ReportFolder folder;
        const auto lines = numberedLines(150, 66);
        folder.writeLines("amort.txt", lines);
        OpenViewer open;
        open.open(folder);

        pushButton(*open.viewer, "?ASCIIPRINT").click();
        // Printed twice from one viewer, so that a print which used up or changed the lines it
        // holds would show in the second file.
        pushButton(*open.viewer, "?ASCIIPRINT").click();

        QCOMPARE(open.printer->prints(), 2);
        const auto first = testing::readPdfLines(open.printer->path(1), kMarginPoints);
        const auto second = testing::readPdfLines(open.printer->path(2), kMarginPoints);
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        // More than one page is needed for the comparison to cover a page break, where a line is
        // most easily lost or repeated.
        QVERIFY(first.pages.size() > 1);
        QCOMPARE(second.pages, first.pages);
        // The pages are joined in order, so the result must equal the lines of the file wherever
        // the page breaks fall.
        QStringList printed;
        for (const QStringList& page : first.pages) {
            printed += page;
        }
        QCOMPARE(printed, toQt(lines));
        QVERIFY(open.messages.shown().empty());
    }

    void afterACancelledLoadPrintsTheLinesRead() {
        if (!testing::pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        ReportFolder folder;
        const auto lines = numberedLines(5000, 48);
        folder.writeLines("amort.txt", lines);
        WindowHooks hooks;
        int ticks = 0;
        hooks.beforeTimer("PROGRESSWINDOW", [&ticks](QWidget& progress) {
            // The hook runs before the second slice is read, so one slice is held: 20000 bytes at
            // 50 a line are 400 lines.
            if (++ticks == 2) {
                pushButton(progress, "?PROGRESS:CANCEL").click();
            }
        });
        OpenViewer open;
        open.messages.answer({button::ok});
        open.open(folder);
        const QStringList read = toQt(lines).mid(0, 400);
        QCOMPARE(shownRows(*open.viewer), read);

        // The file still holds all 5000 lines, so a print that read the file again instead of the
        // list would give more than the 400 expected.
        pushButton(*open.viewer, "?ASCIIPRINT").click();

        const auto back = testing::readPdfLines(open.printer->path(1), kMarginPoints);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QStringList printed;
        for (const QStringList& page : back.pages) {
            printed += page;
        }
        QCOMPARE(printed, read);
    }

    void reopensWithThePlacementItClosedWith() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(10, 40));
        RecordingMessageBox messages;
        PdfFileTarget printer(QStringLiteral("unused.pdf"));
        const AmortWindowSettings settings{messages, printer};

        WindowHooks hooks;
        // Tells the two openings apart inside the one hook: the first run grows the window, the
        // second only measures it.
        int runs = 0;
        QSize grownTo;
        QSize reopenedAt;
        QSize designed;
        // amortWindow makes its window itself and returns when it has closed, so the test can
        // reach the viewer only through this hook, set before the first call.
        hooks.onShow("VIEWWINDOW", [&](QWidget& window) {
            // The hook hands over a plain widget. The cast is unchecked and holds only because the
            // window of this name is an AmortWindow.
            auto& viewer = static_cast<AmortWindow&>(window);
            // The viewer is also the context object, so the connection ends with it and the second
            // window gets its own. The size is changed once the load is over, so loading cannot
            // disturb it.
            QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [&] {
                if (++runs == 1) {
                    designed = viewer.size();
                    grownTo = viewer.size() + QSize(120, 80);
                    viewer.resize(grownTo);
                } else {
                    reopenedAt = viewer.size();
                }
                // Closed with its own Close button.
                QTimer::singleShot(0, &viewer, [&viewer] { pushButton(viewer, "?CLOSE").click(); });
            });
        });

        amortWindow(settings);
        amortWindow(settings);

        // Two completed loads are needed for the sizes below to mean anything: with fewer runs,
        // reopenedAt would never have been set.
        QCOMPARE(runs, 2);
        // Rules out a resize that had no effect, after which a viewer that simply opened at its
        // designed size would pass.
        QVERIFY(grownTo != designed);
        // Kept in whole dialog units: back within one unit of where it was.
        const DialogUnits units(QApplication::font());
        // Pixels are turned into whole units on closing and back on opening, so a size that is no
        // multiple of a unit cannot return exactly. The difference must stay within one unit in
        // each direction.
        QVERIFY2(std::abs(reopenedAt.width() - grownTo.width()) <= units.toPixelsX(1) &&
                     std::abs(reopenedAt.height() - grownTo.height()) <= units.toPixelsY(1),
                 qPrintable(QStringLiteral("reopened at %1 x %2, closed at %3 x %4")
                                .arg(reopenedAt.width())
                                .arg(reopenedAt.height())
                                .arg(grownTo.width())
                                .arg(grownTo.height())));
        QCOMPARE(profileValue("tolva10.INI", "amortwindow", "Maximize"), std::string("No"));
        QVERIFY(messages.shown().empty());
    }

    // The viewer restores its placement as every window does: one of 2147483647 pixels in each
    // of its keys, written by hand, opens the viewer inside the screen's available area, and
    // what its close keeps is that placement.
    void aPlacementNoScreenHoldsOpensOnTheScreen() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(10, 40));
        // The largest int still reads back as a valid number, so the placement is not refused as
        // text but has to be brought down to the screen. Adding a width to such a position would
        // overflow an int.
        const std::string most = std::to_string(INT_MAX);
        const ProfileEntry placement[] = {{"Maximize", "No"},
                                          {"XPosit", most},
                                          {"YPosit", most},
                                          {"Width", most},
                                          {"Height", most}};
        // Written before the viewer is made, because it reads its placement while it opens. The
        // result is checked, since a failed write would leave the default placement and test
        // nothing.
        QVERIFY(setProfileValues("tolva10.INI", "amortwindow", placement));
        RecordingMessageBox messages;
        PdfFileTarget printer(QStringLiteral("unused.pdf"));
        const AmortWindowSettings settings{messages, printer};

        WindowHooks hooks;
        QRect available;
        QRect frame;
        hooks.onShow("VIEWWINDOW", [&](QWidget& window) {
            auto& viewer = static_cast<AmortWindow&>(window);
            QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [&] {
                // Measured after the load and before Close, while the window is still on its
                // screen. The frame is taken rather than the inner size, so the title bar and
                // borders must fit as well.
                available = viewer.screen()->availableGeometry();
                frame = viewer.frameGeometry();
                QTimer::singleShot(0, &viewer, [&viewer] { pushButton(viewer, "?CLOSE").click(); });
            });
        });
        amortWindow(settings);

        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        const DialogUnits units(QApplication::font());
        // Profile values are kept as text in dialog units, so the limits below are converted from
        // pixels before they are compared.
        const auto stored = [](const char* key) {
            return std::stoi(profileValue("tolva10.INI", "amortwindow", key, "0"));
        };
        QVERIFY(stored("Width") <= units.fromPixelsX(available.width()));
        QVERIFY(stored("Height") <= units.fromPixelsY(available.height()));
        // Strictly less, unlike the sizes: a window may be as wide as the available area, but one
        // whose left edge lies at that width would begin outside it.
        QVERIFY(stored("XPosit") < units.fromPixelsX(available.width()));
        QVERIFY(stored("YPosit") < units.fromPixelsY(available.height()));
    }

    // Ctrl+End goes to the table's last line and Ctrl+Home back to its first, scrolled into
    // view, whichever line was current; the focus stays in the list.
    void ctrlHomeAndCtrlEndReachTheEnds() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(400, 40));
        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;
        QListView& box = asciiBox(viewer);
        // The focus may arrive a little after the load has ended, so the check is repeated until
        // it holds or times out.
        QTRY_COMPARE(viewer.focusWidget(), &box);
        const QAbstractItemModel& model = *box.model();
        QCOMPARE(model.rowCount(), 400);
        // A row counts as shown when the centre of its rectangle lies within the viewport, so a
        // row cut at the edge by less than half still passes. Both rectangles are in viewport
        // coordinates.
        const auto lineShown = [&box](int row) {
            return box.viewport()->rect().contains(
                box.visualRect(box.model()->index(row, 0)).center());
        };

        // Straight after the load, before any other key: nothing is chosen.
        QVERIFY(box.selectionModel()->selectedIndexes().isEmpty());
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(box.currentIndex().row(), 399);
        QVERIFY(box.currentIndex().data().toString().startsWith(QStringLiteral("line 400 ")));
        QVERIFY(lineShown(399));
        QVERIFY(!lineShown(0));

        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box.currentIndex().row(), 0);
        QVERIFY(lineShown(0));
        QVERIFY(!lineShown(399));

        // From a line in the middle, as a reader who scrolled there.
        box.setCurrentIndex(model.index(200, 0));
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(box.currentIndex().row(), 399);
        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box.currentIndex().row(), 0);
        QCOMPARE(viewer.focusWidget(), &box);
        QVERIFY(viewer.isVisible());
    }

    void growsWithItsWindow() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(10, 40));
        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;

        QListView& box = asciiBox(viewer);
        QAbstractButton& close = pushButton(viewer, "?CLOSE");
        // Taken before the resize, as the later checks compare the change and not fixed positions,
        // which depend on the font.
        const QSize boxBefore = box.size();
        const QPoint closeBefore = close.pos();
        const QSize before = viewer.size();

        viewer.resize(before + QSize(200, 150));
        // The window system may carry out a resize later, so the test waits for the new size
        // before it measures the controls.
        QTRY_COMPARE(viewer.size(), before + QSize(200, 150));

        // Controls are placed in whole dialog units: within one unit of the added room.
        const DialogUnits units(viewer.font());
        const auto within = [](int actual, int expected, int tolerance) {
            return std::abs(actual - expected) <= tolerance;
        };
        // The list takes up the added room in full, 200 across and 150 down, while the Close
        // button keeps its distance from the lower right corner and so moves by the same amounts.
        QVERIFY(within(box.width(), boxBefore.width() + 200, units.toPixelsX(1)));
        QVERIFY(within(box.height(), boxBefore.height() + 150, units.toPixelsY(1)));
        QVERIFY(within(close.x(), closeBefore.x() + 200, units.toPixelsX(1)));
        QVERIFY(within(close.y(), closeBefore.y() + 150, units.toPixelsY(1)));
        // Not smaller than designed.
        QVERIFY(viewer.minimumSize() == before);
    }
    // The list shows where its focus is from the moment it has it, before any key and with no
    // line chosen: its current line is framed in the text's colour; the frame follows the keys
    // and goes when the focus leaves. Coming back by the keyboard, the current line is one of
    // those shown.
    void theFocusedLineIsFramedAtOnce() {
        ReportFolder folder;
        folder.writeLines("amort.txt", numberedLines(40, 40));
        OpenViewer open;
        open.open(folder);
        AmortWindow& viewer = *open.viewer;
        QListView& box = asciiBox(viewer);
        // Active again once the progress window has gone, as the desktop makes it.
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QTRY_VERIFY(box.hasFocus());
        QVERIFY(box.selectionModel()->selectedIndexes().isEmpty());
        // Three points of the frame round a line, as the screen shows them, in the colour of the
        // line's text: that of a chosen line when the arrows chose it.
        const auto framed = [&box](int row) {
            // Takes the picture from the viewport, so its coordinates are those of visualRect and
            // the pixels are what the list really painted.
            const QImage shown = box.viewport()->grab().toImage();
            const QModelIndex index = box.model()->index(row, 0);
            const QColor text = box.palette().color(box.selectionModel()->isSelected(index)
                                                        ? QPalette::HighlightedText
                                                        : QPalette::Text);
            const QRect line = box.visualRect(index);
            // The left edge halfway down, and the top and bottom edges halfway across. The three
            // must match the text's colour, so a mere change of background or a single underline
            // is not taken for a frame.
            for (const QPoint at :
                 {QPoint(line.left(), line.center().y()), QPoint(line.center().x(), line.top()),
                  QPoint(line.center().x(), line.bottom())}) {
                if (shown.pixelColor(at) != text) {
                    return false;
                }
            }
            return true;
        };
        // The first row is current although nothing is selected: current and selected are separate
        // states, and the frame follows the current one.
        QCOMPARE(box.currentIndex().row(), 0);
        QVERIFY(framed(0));
        QVERIFY(!framed(1));
        // Two steps down from row 0 make row 2 current. The arrows also select it, so its frame is
        // looked for in the colour of selected text.
        QTest::keyClick(&box, Qt::Key_Down);
        QTest::keyClick(&box, Qt::Key_Down);
        QVERIFY(framed(2));
        QVERIFY(!framed(0));

        QAbstractButton& close = pushButton(viewer, "?CLOSE");
        close.setFocus(Qt::TabFocusReason);
        // The repaint after the focus has left may come later, so the check is repeated until the
        // frame is gone.
        QTRY_VERIFY(!framed(2));
        // Tab on Close leads to the list. Row 2 is still in view, so it stays the current line and
        // gets its frame back.
        QTest::keyClick(&close, Qt::Key_Tab);
        QCOMPARE(viewer.focusWidget(), &box);
        QVERIFY(framed(2));

        // Scrolled away from the current line, as with the wheel, and back by the keyboard: the
        // first line shown becomes current, framed, and the view stays where it was.
        close.setFocus(Qt::TabFocusReason);
        QScrollBar& scroll = *box.verticalScrollBar();
        // The 40 lines must overflow the list by a good margin, or there would be no way to scroll
        // the current line out of sight.
        QVERIFY(scroll.maximum() > 10);
        scroll.setValue(scroll.maximum());
        const QModelIndex top = box.indexAt(QPoint(1, 1));
        // The current line is still row 2. A top row beyond it proves that the current line is out
        // of view, the case to be tested.
        QVERIFY(top.row() > 2);
        QTest::keyClick(&close, Qt::Key_Tab);
        QCOMPARE(viewer.focusWidget(), &box);
        // Had the list kept row 2 as its current line and scrolled to it, this value would have
        // dropped.
        QCOMPARE(scroll.value(), scroll.maximum());
        QCOMPARE(box.currentIndex().row(), top.row());
        QVERIFY(framed(top.row()));
        // The key goes on from the line that has just become current, not from row 2. The next row
        // is already in view, so the scroll position stays the same.
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.currentIndex().row(), top.row() + 1);
        QCOMPARE(scroll.value(), scroll.maximum());
    }
};

// Supplies main() with a QApplication, which widgets need. The class with its Q_OBJECT is declared
// in a source file, so the generated moc code must be included below it.
QTEST_MAIN(AmortWindowTest)
#include "amort_window_test.moc"
