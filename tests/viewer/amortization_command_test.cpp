// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command from the working loan to the viewer: the table lands in amort.txt
// and the viewer shows exactly its lines; a loan the calculation refuses and a table that
// cannot be written are told to the user, and no viewer opens. The viewer marks the row of
// today's period, opens on it and returns to it. A printed table names its loan
// at the head of every page and numbers its pages.
#include "doubles/recording_message_box.hpp"
#include "fixtures/file_size_limit.hpp"
#include "fixtures/pdf_lines.hpp"
#include "fixtures/report_folder.hpp"
#include "fixtures/sample_loans.hpp"
#include "fixtures/window_hooks.hpp"
#include "ui/report_printer.hpp"
#include "viewer/amortization_command.hpp"

#include <QAbstractButton>
#include <QFont>
#include <QListView>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;

namespace {

// The lines of a file ended by CR LF.
QStringList fileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    QStringList lines = QString::fromStdString(bytes.str()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Runs the command; when the viewer opens, records what its list shows once loaded and closes
// it as the user would.
struct CommandRun {
    RecordingMessageBox messages;
    PdfFileTarget printer{QStringLiteral("unused.pdf")};
    bool printFirst = false; // the user prints the table before closing the viewer
    int viewersOpened = 0;
    QStringList shown;

    void run(SampleLoan& loan, const Clock& clock) {
        WindowHooks hooks;
        hooks.onShow("VIEWWINDOW", [this](QWidget& window) {
            ++viewersOpened;
            auto& viewer = static_cast<AmortWindow&>(window);
            QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [this, &viewer] {
                shown = viewer.lines();
                QTimer::singleShot(0, &viewer, [this, &viewer] {
                    if (printFirst) {
                        auto* print = viewer.findChild<QAbstractButton*>("?ASCIIPRINT");
                        QVERIFY(print != nullptr);
                        QTest::mouseClick(print, Qt::LeftButton);
                    }
                    viewer.reject();
                });
            });
        });
        // As the main window runs the command: the loan's table, then what the viewer shows.
        const AmortizationTable table = amortizationTable(loan.mov, *loan.work, clock, false);
        showAmortizationTable(table, AmortizedLoan{loan.mov, *loan.work, clock}, false,
                              AmortWindowSettings{messages, printer});
    }
};

// What the viewer showed of today's row, read through the window while it was open.
struct TodaySeen {
    bool loaded = false;
    QStringList shown;
    QList<int> marked;         // the rows whose tooltip and accessible text say "Today"
    QList<int> bold;           // the rows drawn in bold
    int currentAtOpening = -1; // the list's current row once loaded
    bool shownAtOpening = false;
    bool goneAfterScrolling = false;
    bool backByButton = false;
    bool backByKeys = false;
    bool buttonEnabled = false;
};

bool rowInView(QListView& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    return index.isValid() && list.viewport()->rect().contains(list.visualRect(index));
}

// Runs the command on `loan` (by year when `yearly`) and, with the viewer up, reads its mark,
// scrolls away to the other end of the table and comes back by the button and by Ctrl+T.
TodaySeen viewToday(SampleLoan& loan, const Clock& clock, bool yearly) {
    TodaySeen seen;
    RecordingMessageBox messages;
    PdfFileTarget printer{QStringLiteral("unused.pdf")};
    WindowHooks hooks;
    hooks.onShow("VIEWWINDOW", [&seen](QWidget& window) {
        auto& viewer = static_cast<AmortWindow&>(window);
        QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [&seen, &viewer] {
            QTimer::singleShot(0, &viewer, [&seen, &viewer] {
                auto& list = *viewer.findChild<QListView*>(QStringLiteral("?ASCIIBOX"));
                auto& button = *viewer.findChild<QAbstractButton*>(QStringLiteral("?TODAY"));
                seen.loaded = true;
                seen.shown = viewer.lines();
                QAbstractItemModel& model = *list.model();
                for (int r = 0; r < model.rowCount(); ++r) {
                    const QModelIndex index = model.index(r, 0);
                    if (index.data(Qt::ToolTipRole).toString() == QStringLiteral("Today") &&
                        index.data(Qt::AccessibleDescriptionRole).toString() ==
                            QStringLiteral("Today")) {
                        seen.marked << r;
                    }
                    if (index.data(Qt::FontRole).value<QFont>().bold()) {
                        seen.bold << r;
                    }
                }
                seen.buttonEnabled = button.isEnabled();
                seen.currentAtOpening = list.currentIndex().row();
                const int today = seen.marked.size() == 1 ? seen.marked.front() : -1;
                seen.shownAtOpening = rowInView(list, today);
                // Away to the end of the table farther from today's row.
                const bool nearTop = today < model.rowCount() / 2;
                if (nearTop) {
                    list.scrollToBottom();
                } else {
                    list.scrollToTop();
                }
                seen.goneAfterScrolling = !rowInView(list, today);
                QTest::mouseClick(&button, Qt::LeftButton);
                seen.backByButton = rowInView(list, today) && list.currentIndex().row() == today;
                if (nearTop) {
                    list.scrollToBottom();
                } else {
                    list.scrollToTop();
                }
                viewer.activateWindow();
                if (QTest::qWaitForWindowActive(&viewer)) {
                    QTest::keyClick(&list, Qt::Key_T, Qt::ControlModifier);
                    seen.backByKeys = rowInView(list, today) && list.currentIndex().row() == today;
                }
                viewer.reject();
            });
        });
    });
    const AmortizationTable table = amortizationTable(loan.mov, *loan.work, clock, yearly);
    showAmortizationTable(table, AmortizedLoan{loan.mov, *loan.work, clock}, yearly,
                          AmortWindowSettings{messages, printer});
    return seen;
}

} // namespace

class AmortizationCommandTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTableItWrote() {
        ReportFolder folder;
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Monthly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 1);
        QVERIFY(command.messages.shown().empty());
        const QStringList written = fileLines(folder.folder() / "amort.txt");
        QCOMPARE(command.shown, written);
        // Starting principal, a blank line, the header, 360 rows, a blank line, total interest.
        QCOMPARE(written.size(), 365);
        QCOMPARE(written[0], QStringLiteral("Starting Principal =      150,000.00"));
        QCOMPARE(written[2], QStringLiteral("Date        Payment    Interest     Princ. Paid   "
                                            "Princ. Remaining"));
        QVERIFY(written.back().startsWith(QStringLiteral("Total Interest:  ")));
    }

    void thePrintoutNamesItsLoanOnEveryPage() {
        if (!pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        ReportFolder folder;
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan(
            {.amount = "150000", .term = 30, .cycle = "Monthly", .title = "Our house"}, clock);
        const QString pdf = QString::fromStdString((folder.folder() / "printed.pdf").string());
        CommandRun command;
        command.printer = PdfFileTarget(pdf);
        command.printFirst = true;
        command.run(loan, clock);

        const QStringList written = fileLines(folder.folder() / "amort.txt");
        QCOMPARE(command.shown, written); // the viewer shows the file as it was
        const double margin = ReportPageLayout::kMarginMillimetres * 72.0 / 25.4;
        const PdfReadBack back = readPdfLines(pdf, margin);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        const int pages = static_cast<int>(back.pages.size());
        QVERIFY(pages > 1);
        QStringList body;
        for (int p = 0; p < pages; ++p) {
            const QStringList& page = back.pages[static_cast<std::size_t>(p)];
            QVERIFY(page.size() > 4);
            QCOMPARE(page.front(), QStringLiteral("Our house   Rate 6.500%   Term 30 years   "
                                                  "Pay Cycle Monthly   Printed 6/15/2024"));
            QCOMPARE(page.back(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
            QCOMPARE(page[1], QString());
            // Every page after the first repeats the table's column headings above its lines.
            if (p > 0) {
                QCOMPARE(page[2],
                         QStringLiteral("Date        Payment    Interest     Princ. Paid   "
                                        "Princ. Remaining"));
                body += page.mid(3, page.size() - 5);
            } else {
                body += page.mid(2, page.size() - 4);
            }
        }
        while (!body.isEmpty() && body.back().isEmpty()) {
            body.removeLast();
        }
        QStringList expected;
        for (const QString& line : written) {
            QString trimmed = line;
            while (trimmed.endsWith(QLatin1Char(' '))) {
                trimmed.chop(1);
            }
            expected << trimmed;
        }
        QCOMPARE(body, expected);
    }

    void aTableThatCannotBeWrittenIsToldAndNotShown_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        // The tests run as root, for whom a read-only folder is still writable: the writes
        // are made to fail by what stands at the file's name, or by a limit on file sizes
        // that stops the table part way, as a full disk would.
        QTest::newRow("a folder named amort.txt")
            << QStringLiteral("folder") << QStringLiteral("Is a directory");
        QTest::newRow("no room for the whole table")
            << QStringLiteral("no room") << QStringLiteral("File too large");
    }

    void aTableThatCannotBeWrittenIsToldAndNotShown() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        ReportFolder folder;
        std::optional<FileSizeLimit> limit;
        if (obstacle == QStringLiteral("folder")) {
            std::filesystem::create_directory(folder.folder() / "amort.txt");
        } else {
            // An earlier run's table is there; this run's cannot be written in full.
            folder.writeLines("amort.txt", {"Starting Principal =       99,999.00"});
            limit.emplace(4096);
        }
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Monthly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 0);
        QCOMPARE(command.messages.shown().size(), std::size_t{1});
        const Message& told = command.messages.last();
        QCOMPARE(told.title, std::string("File Write Error"));
        const QString text = QString::fromStdString(told.text);
        QVERIFY2(text.startsWith(QStringLiteral(
                     "The amortization table could not be written to amort.txt.  Error: ")),
                 qPrintable(text));
        // The reason comes from the system, with its code.
        QVERIFY2(text.contains(QStringLiteral("Error: ") + reason + QStringLiteral(" (")) &&
                     QRegularExpression(R"( \(\d+\)\.$)").match(text).hasMatch(),
                 qPrintable(text));
    }

    void marksTodaysRowAndReturnsToIt_data() {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("firstDaysFromToday");
        QTest::addColumn<bool>("yearly");
        QTest::addColumn<bool>("reachesToday");
        // Today is 15 June 2024 (the fixed clock); the first payment is counted from it.
        const int since2015 = day(2015, 1, 1) - day(2024, 6, 15);
        const int since2000 = day(2000, 1, 1) - day(2024, 6, 15);
        QTest::newRow("monthly, by date") << "Monthly" << 30 << since2015 << false << true;
        QTest::newRow("weekly, by number") << "Weekly" << 20 << since2015 << false << true;
        QTest::newRow("monthly, by year") << "Monthly" << 30 << since2000 << true << true;
        QTest::newRow("bi-weekly, by year") << "Bi-Weekly" << 30 << since2000 << true << true;
        QTest::newRow("first payment in 100 days") << "Monthly" << 30 << 100 << false << true;
        QTest::newRow("first payment in 100 days, by year")
            << "Monthly" << 30 << 100 << true << true;
        QTest::newRow("paid off by today") << "Monthly" << 15 << since2000 << false << false;
        QTest::newRow("paid off by today, by year")
            << "Monthly" << 15 << since2000 << true << false;
    }

    // The row of the period the calculation reports as current (the first payment's before it,
    // the year holding it in a yearly table) is marked, shown at the opening and returned to;
    // a loan paid off by today marks nothing. The lines stay those of the file.
    void marksTodaysRowAndReturnsToIt() {
        QFETCH(QString, cycle);
        QFETCH(int, term);
        QFETCH(int, firstDaysFromToday);
        QFETCH(bool, yearly);
        QFETCH(bool, reachesToday);
        ReportFolder folder;
        const Clock& clock = fixedToday();
        const LoanEntry figures{.amount = "150000",
                                .term = term,
                                .cycle = cycle.toStdString(),
                                .first = day(2024, 6, 15) + firstDaysFromToday};
        SampleLoan loan = shownLoan(figures, clock);
        QVERIFY2(loan.outcome.ok(), loan.outcome.reason().c_str());
        // The current period as the calculation of a copy of the loan reports it.
        const SampleLoan apart = acceptedLoan(figures, clock);
        const int current = std::max(apart.mov.todayIndex(), 1);

        const TodaySeen seen = viewToday(loan, clock, yearly);

        QVERIFY(seen.loaded);
        QCOMPARE(seen.shown, fileLines(folder.folder() / "amort.txt"));
        // Above the rows: the starting principal, a blank line, the headings; below them a
        // blank line and the total interest.
        const int rows = static_cast<int>(seen.shown.size()) - 5;
        const int row = yearly ? (current - 1) / apart.mov.paymentsPerYear() + 1 : current;
        QCOMPARE(row <= rows, reachesToday);
        if (!reachesToday) {
            QVERIFY(seen.marked.isEmpty());
            QVERIFY(seen.bold.isEmpty());
            QVERIFY(!seen.buttonEnabled);
            return;
        }
        const int line = 2 + row;
        QCOMPARE(seen.marked, QList<int>{line});
        QCOMPARE(seen.bold, QList<int>{line});
        // The marked line is the row of that payment or year, as its first column numbers it
        // (the monthly table by payment shows dates there instead).
        if (yearly || cycle != QStringLiteral("Monthly")) {
            QCOMPARE(seen.shown[line].trimmed().section(QLatin1Char(' '), 0, 0),
                     QString::number(row));
        }
        QVERIFY(seen.buttonEnabled);
        QCOMPARE(seen.currentAtOpening, line);
        QVERIFY(seen.shownAtOpening);
        // Every table here is longer than the view: away from today's row, it is out of sight.
        QVERIFY(seen.goneAfterScrolling);
        QVERIFY(seen.backByButton);
        QVERIFY(seen.backByKeys);
    }

    // 300,000 over 30 years at 6 %, changed to 8 % at payment 61: the line before payment 61's row
    // says so (its figures are checked in tests/report/rate_change_schedule_test.cpp); the viewer
    // shows it in italics and names it for the pointer and a screen reader, and no other line.
    void marksTheLinesWhereTheRateChanges() {
        ReportFolder folder;
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan(
            {.amount = "300000", .rate = "6", .term = 30, .first = day(2025, 1, 1)}, clock);
        RateChange change{.period = 61, .date = 0, .rate = {}};
        QVERIFY(change.rate.store(dec("8")));
        const RateChanges changes{change};

        QStringList shown;
        QList<int> marked;
        QList<int> italic;
        RecordingMessageBox messages;
        PdfFileTarget printer{QStringLiteral("unused.pdf")};
        WindowHooks hooks;
        hooks.onShow("VIEWWINDOW", [&](QWidget& window) {
            auto& viewer = static_cast<AmortWindow&>(window);
            QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [&] {
                shown = viewer.lines();
                QAbstractItemModel& model =
                    *viewer.findChild<QListView*>(QStringLiteral("?ASCIIBOX"))->model();
                for (int r = 0; r < model.rowCount(); ++r) {
                    const QModelIndex index = model.index(r, 0);
                    if (index.data(Qt::ToolTipRole).toString() == QStringLiteral("Rate change") &&
                        index.data(Qt::AccessibleDescriptionRole).toString() ==
                            QStringLiteral("Rate change")) {
                        marked << r;
                    }
                    if (index.data(Qt::FontRole).value<QFont>().italic()) {
                        italic << r;
                    }
                }
                QTimer::singleShot(0, &viewer, [&viewer] { viewer.reject(); });
            });
        });
        const AmortizationTable table =
            amortizationTable(loan.mov, *loan.work, clock, false, changes);
        showAmortizationTable(table, AmortizedLoan{loan.mov, *loan.work, clock, changes}, false,
                              AmortWindowSettings{messages, printer});

        QVERIFY(messages.shown().empty());
        const QStringList written = fileLines(folder.folder() / "amort.txt");
        QCOMPARE(shown, written);
        QCOMPARE(written.size(), 366);
        QCOMPARE(written[63], QStringLiteral("Rate Change =    8.000 %   Payment =      2,154.63"));
        QCOMPARE(marked, QList<int>{63});
        QCOMPARE(italic, QList<int>{63});
    }

    void aLoanTheCalculationRefusesOpensNothing() {
        ReportFolder folder;
        const Clock& clock = fixedToday();
        // 52 payments a year for 31 years: more periods than a schedule holds.
        SampleLoan loan = shownLoan({.amount = "150000", .term = 31, .cycle = "Weekly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 0);
        QCOMPARE(command.messages.shown().size(), std::size_t{1});
        QVERIFY(!command.messages.last().text.empty());
        QVERIFY(!std::filesystem::exists(folder.folder() / "amort.txt"));
    }
};

QTEST_MAIN(AmortizationCommandTest)
#include "amortization_command_test.moc"
