// SPDX-License-Identifier: GPL-3.0-or-later
// The table by calendar year driven from the main window as a user would: "By Calendar Year"
// beside "Show only Yearly" (the two exclude each other), the viewer showing the years with
// this year's row marked, the table written to its own file while amort.txt keeps the other
// forms, its Export as the command-line tool writes it, a loan without a first payment date
// told so; and the interest paid in this year under the totals.
#include "core/pictures.hpp"
#include "fixtures/pdf_lines.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "report/calendar_year_table.hpp"
#include "report/loan_totals.hpp"
#include "viewer/amort_window.hpp"
#include "windows/main_window_definition.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProcess>
#include <fstream>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;

namespace {

const char* const kFirstTitle = "15-year fixed refinance";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

MainWindow& startOnTheExample(ProgramHarness& program) {
    if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
        throw std::runtime_error("the example portfolio was not written");
    }
    MainWindow& window = program.start();
    if (program.shown("?MOV:TITLE") != QString(kFirstTitle)) {
        throw std::logic_error("the example's first loan is not shown");
    }
    return window;
}

// The totals of the stored loan titled `title`, computed apart from the windows: a fresh read
// of the record, a fresh working storage.
LoanTotals storedTotals(ProgramHarness& program, std::string_view title, LoanRecord& mov) {
    for (const LoanRecord& loan : liveLoansOf(program.folder() / "Example.tvq")) {
        if (sameText(loan.title(), title)) {
            mov = loan;
            auto work = std::make_unique<WorkingStorage>();
            findPayCycle(mov);
            findCompound(mov);
            return loanTotals(mov, *work, program.clock());
        }
    }
    throw std::logic_error("no such loan");
}

QStringList texts(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list;
}

// What the viewer showed when it opened, and what its buttons allowed.
struct Viewed {
    QStringList lines;
    int markedLine = -2;
    bool exportEnabled = false;
    bool todayEnabled = false;
};

// Opens the amortization table of the loan shown, notes in `viewed` what the viewer shows, runs
// `inside` on it (Export, say) and closes it.
void viewTheTable(ProgramHarness& program, Viewed& viewed,
                  const std::function<void(AmortWindow&)>& inside = nullptr) {
    bool closed = false;
    program.modals().expect([&](QWidget& modal) {
        auto* viewer = qobject_cast<AmortWindow*>(&modal);
        if (viewer == nullptr || viewer->lines().isEmpty()) {
            return false;
        }
        QTimer::singleShot(0, viewer, [&, viewer] {
            viewed.lines = viewer->lines();
            viewed.markedLine = viewer->markedLine();
            viewed.exportEnabled = viewer->findChild<QAbstractButton*>("?EXPORT")->isEnabled();
            viewed.todayEnabled = viewer->findChild<QAbstractButton*>("?TODAY")->isEnabled();
            if (inside) {
                inside(*viewer);
            }
            closed = true;
            viewer->reject();
        });
        return true;
    });
    program.click("?AMORTWINDOW");
    QTRY_VERIFY(program.modals().allHandled());
    QTRY_VERIFY(closed);
}

// What `quillon-cli amortize --by calendar-year --format csv` writes for the first stored loan
// on the harness's day.
std::string cliCsv(ProgramHarness& program) {
    const QString tool = qEnvironmentVariable("QUILLON_BUILD_DIR") + "/quillon-cli";
    QProcess cli;
    cli.start(tool,
              {"amortize", "--portfolio",
               QString::fromStdString((program.folder() / "Example.tvq").string()), "--loan-at",
               "1", "--by", "calendar-year", "--format", "csv", "--today", "2026-06-15"});
    if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
        throw std::runtime_error("quillon-cli failed: " + cli.readAllStandardError().toStdString());
    }
    return cli.readAllStandardOutput().toStdString();
}

// The sum of a CSV column of amounts, in cents, the header left out.
std::int64_t columnCents(const std::string& csv, int column) {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    std::int64_t sum = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= column; ++i) {
            std::getline(fields, field, ',');
        }
        sum += *Decimal::parse(field)->toUnits(2);
    }
    return sum;
}

std::int64_t shownCents(ProgramHarness& program, const char* useName) {
    QString text = program.shown(useName);
    text.remove(',');
    return *Decimal::parse(text.toStdString())->toUnits(2);
}

} // namespace

class CalendarYearTableTest : public QObject {
    Q_OBJECT
private slots:
    void theBoxesChooseOneFormAtATime() {
        ProgramHarness program;
        MainWindow& window = startOnTheExample(program);
        auto* yearly = program.control<QCheckBox>("?YEARLY");
        auto* calendar = program.control<QCheckBox>(kCalendarYearsBox);
        QCOMPARE(calendar->text(), QString("By Calendar Year"));
        QVERIFY(!calendar->isChecked());

        program.click("?YEARLY");
        program.click(kCalendarYearsBox);
        QVERIFY(calendar->isChecked());
        QVERIFY(!yearly->isChecked());
        QVERIFY(window.calendarYearTable());
        QVERIFY(!window.yearlyTable());

        program.click("?YEARLY");
        QVERIFY(yearly->isChecked());
        QVERIFY(!calendar->isChecked());
        QVERIFY(window.yearlyTable());
        QVERIFY(!window.calendarYearTable());

        // Cleared again: the table by payment.
        program.click("?YEARLY");
        QVERIFY(!window.yearlyTable());
        QVERIFY(!window.calendarYearTable());
    }

    void theViewerShowsTheYearsFromTheirOwnFile() {
        ProgramHarness program;
        startOnTheExample(program);
        // The table by payment first: amort.txt holds it.
        Viewed byPayment;
        viewTheTable(program, byPayment);
        const std::string amort = fileBytes(program.folder() / "amort.txt");
        QVERIFY(amort.starts_with("Starting Principal ="));

        program.click(kCalendarYearsBox);
        const auto chosen = program.folder() / "years.csv";
        program.dialogs().answer(QString::fromStdString(chosen.string()));
        Viewed viewed;
        viewTheTable(program, viewed, [](AmortWindow& viewer) {
            QTest::mouseClick(viewer.findChild<QAbstractButton*>("?EXPORT"), Qt::LeftButton);
        });

        LoanRecord mov;
        const LoanTotals totals = storedTotals(program, kFirstTitle, mov);
        const AmortizationTable expected = calendarYearTable(mov, totals.calendarYears, 2026);
        QCOMPARE(viewed.lines, texts(expected.lines));
        QCOMPARE(viewed.lines[2].toStdString(), std::string(kCalendarYearHeader));
        // The loan started in January 2025: its second row is this year's, and marked.
        QCOMPARE(viewed.lines[4].left(4), QString("2026"));
        QCOMPARE(viewed.markedLine, 4);
        QVERIFY(viewed.todayEnabled);

        // The table went to its own file; amort.txt is the table by payment still.
        std::string written;
        for (const std::string& line : expected.lines) {
            written += line + "\r\n";
        }
        QCOMPARE(fileBytes(program.folder() / kCalendarYearFileName), written);
        QCOMPARE(fileBytes(program.folder() / "amort.txt"), amort);

        // Export: the years as the command-line tool gives them, proposed under the loan's name;
        // their interest is the loan's Total Interest to the cent.
        QVERIFY(viewed.exportEnabled);
        QCOMPARE(program.dialogs().requests().back().name,
                 QDir::current().filePath(QString(kFirstTitle) + " calendar years.csv"));
        const std::string csv = fileBytes(chosen);
        QCOMPARE(csv, cliCsv(program));
        QCOMPARE(columnCents(csv, 2), shownCents(program, "?TOTALINTEREST"));
        QCOMPARE(columnCents(csv, 3), *mov.amount().toUnits(2));
        QVERIFY(program.messages().shown().empty());
    }

    // The loan's rate raised to 8 % from payment 25 (January 2027): the years are those of the
    // changed schedule, as the tool gives them from the stored change, and viewing them leaves
    // the figures of the loan shown as its calculation with the change gave them.
    void theYearsFollowTheLoansRateChanges() {
        ProgramHarness program;
        startOnTheExample(program);
        const QString interestBefore = program.shown("?TOTALINTEREST");
        AnnualRate eight;
        eight.setUnits(8'000);
        program.controller().session().setRateSchedule(
            RateSchedule{.changes = {{.period = 25, .date = 0, .rate = eight}}, .plan = {}});
        program.click("?CALCULATE");
        const QString interest = program.shown("?TOTALINTEREST");
        QVERIFY(interest != interestBefore);

        program.click(kCalendarYearsBox);
        const auto chosen = program.folder() / "years.csv";
        program.dialogs().answer(QString::fromStdString(chosen.string()));
        Viewed viewed;
        viewTheTable(program, viewed, [](AmortWindow& viewer) {
            QTest::mouseClick(viewer.findChild<QAbstractButton*>("?EXPORT"), Qt::LeftButton);
        });
        const std::string csv = fileBytes(chosen);
        QCOMPARE(csv, cliCsv(program));
        QCOMPARE(program.shown("?TOTALINTEREST"), interest);
        QCOMPARE(columnCents(csv, 2), shownCents(program, "?TOTALINTEREST"));
        QVERIFY(program.messages().shown().empty());
    }

    // Its rows are wider than the amortization table's: each is printed whole, on one line,
    // with the years' headings on the page.
    void printsTheYearsWholeUnderTheirHeadings() {
        if (!pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        ProgramHarness program;
        startOnTheExample(program);
        program.click(kCalendarYearsBox);
        Viewed viewed;
        viewTheTable(program, viewed, [](AmortWindow& viewer) {
            QTest::mouseClick(viewer.findChild<QAbstractButton*>("?ASCIIPRINT"), Qt::LeftButton);
        });
        const PdfReadBack back =
            readPdfLines(QString::fromStdString((program.folder() / "print.pdf").string()),
                         ReportPageLayout::kMarginMillimetres * 72.0 / 25.4);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(back.pages.size(), std::size_t{1});
        const QStringList& page = back.pages.front();
        QVERIFY(page.contains(QString(kCalendarYearHeader)));
        for (qsizetype row = 3; row + 2 < viewed.lines.size(); ++row) {
            QVERIFY2(page.contains(viewed.lines[row]), qPrintable(viewed.lines[row]));
        }
        QVERIFY(page.contains(viewed.lines.back()));
    }

    void aLoanWithoutAFirstPaymentDateSaysItHasNoCalendarYears() {
        ProgramHarness program;
        startOnTheExample(program);
        program.enter("?MOV:VALUE", "");
        program.click("?CALCULATE");
        QCOMPARE(program.mov().firstPaymentDate(), DateNumber{0});
        program.click(kCalendarYearsBox);
        Viewed viewed;
        viewTheTable(program, viewed);
        QCOMPARE(viewed.lines.size(), 3);
        QCOMPARE(viewed.lines[2], QString(kNoCalendarYears));
        QCOMPARE(viewed.markedLine, -1);
        QVERIFY(!viewed.exportEnabled);
        QVERIFY(!viewed.todayEnabled);
        QVERIFY(program.messages().shown().empty());
    }

    void theTotalsSayTheInterestPaidThisYear() {
        ProgramHarness program;
        startOnTheExample(program);
        LoanRecord mov;
        const LoanTotals totals = storedTotals(program, kFirstTitle, mov);
        const CalendarYear* thisYear = calendarYearOf(totals.calendarYears, 2026);
        QVERIFY(thisYear != nullptr);
        // The harness's clock stands in June 2026; the loan pays monthly from January 2025.
        QCOMPARE(thisYear->payments, 12);
        QCOMPARE(program.shown(kInterestThisYear).trimmed(),
                 "Interest paid in 2026: " +
                     QString::fromStdString(formatDecimal(thisYear->interest, "n15.2")).trimmed());
        QCOMPARE(program.control(kInterestThisYear)->accessibleName(),
                 QString("Interest this year"));

        // A loan whose first payment comes next year pays nothing this year, and says so.
        program.enter("?MOV:VALUE", "1/01/2027");
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kInterestThisYear).trimmed(), QString("No payment falls in 2026."));

        // Without a first payment date there are no totals, and no line.
        program.enter("?MOV:VALUE", "");
        program.click("?CALCULATE");
        QCOMPARE(program.shown(kInterestThisYear).trimmed(), QString());
        QCOMPARE(program.control(kInterestThisYear)->accessibleName(), QString());
    }
};

QTEST_MAIN(CalendarYearTableTest)
#include "calendar_year_table_test.moc"
