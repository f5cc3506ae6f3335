// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window driven as a user would: its charts are the loan's schedule, it resizes,
// follows the palette, shows the exact figures under the pointer, saves its chart as PNG and
// SVG, prints it, keeps its placement, and tells a refused loan instead of opening.
#include "charts/chart_output.hpp"
#include "charts/chart_texts.hpp"
#include "charts/charts_window.hpp"
#include "core/calculate.hpp"
#include "doubles/recording_message_box.hpp"
#include "fixtures/file_size_limit.hpp"
#include "fixtures/report_folder.hpp"
#include "fixtures/sample_loans.hpp"
#include "fixtures/temporary_folder.hpp"
#include "fixtures/window_hooks.hpp"
#include "report/amortization.hpp"
#include "report/schedule_rows.hpp"
#include "ui/report_printer.hpp"
#include "ui/status_line.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillon;
using quillon::testing::LoanEntry;
using quillon::testing::RecordingMessageBox;
using quillon::testing::ReportFolder;
using quillon::testing::SampleLoan;
using quillon::testing::WindowHooks;

namespace {

// The golden tables' loan, named as a user names it.
LoanEntry house() {
    LoanEntry loan = testing::goldenLoan();
    // The title reaches expected texts further down: the calendar chart is called "... by calendar
    // year of House" and the save dialog is offered House.png, so a new title here needs those
    // literals changed too.
    loan.title = "House";
    return loan;
}

// Shared by the tests and const, so a test that varies the loan first takes a copy, either
// directly or through onCycle, and no test can disturb the next.
const LoanEntry kGolden = house();

// Answers the save dialog with a fixed path.
SaveFileChooser answering(const QString& path, QString* proposed = nullptr) {
    // The pointer is captured by value, so the string it points to must outlive the chooser. With
    // null the offered name is dropped. The result always holds a path, so this chooser cannot
    // stand for a user who cancels.
    return [path, proposed](QWidget*, const QString&, const QString& offered,
                            const QString&) -> std::optional<QString> {
        if (proposed != nullptr) {
            *proposed = offered;
        }
        return path;
    };
}

// Looks a button up by its object name, not by its caption, which may carry a mnemonic or change
// its wording. The name must belong to an existing child, because the pointer is dereferenced.
QAbstractButton& pushButton(QWidget& window, const char* name) {
    auto* found = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    Q_ASSERT(found != nullptr);
    return *found;
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// cannot take an unreadable file for an empty one.
QByteArray bytesOf(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The chart's lines of figures, without the mark of today.
QList<QLineSeries*> lines(QChartView& view) {
    // The order of the chart's series is kept, and callers build on it: the loan's own balance is
    // first and the plain schedule, where there is one, second. On the payment and rate chart the
    // payment comes before the rate.
    QList<QLineSeries*> found;
    for (QAbstractSeries* series : view.chart()->series()) {
        // The cast gives null for series that are not lines, and the mark of today is told apart
        // by its name alone, so renaming that series would let it through here and change the
        // counts the tests expect.
        if (auto* line = qobject_cast<QLineSeries*>(series);
            line != nullptr && line->name() != QStringLiteral("Today")) {
            found.append(line);
        }
    }
    return found;
}

} // namespace

// QtTest finds the private slots by name and runs them in order, feeding a slot from the one named
// like it with _data. The tests share a pattern: make a sample loan, derive its LoanChartSeries as
// of a fixed day, and open a ChartsWindow on it with a recording message box and a PDF target in
// place of a real dialog and printer.
class ChartsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a payment cycle with an extra payment. Both are texts, as they would be
    // typed, and the column names must match the QFETCH names in the test.
    void chartsAreTheSchedule_data() {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QString>("extra");
        // An extra of "0" also tells the test to expect a single balance line; any other text
        // makes it look for the plain schedule beside it.
        QTest::newRow("monthly") << "Monthly"
                                 << "0";
        QTest::newRow("monthly with extra") << "Monthly"
                                            << "250";
        QTest::newRow("weekly with extra") << "Weekly"
                                           << "40";
        QTest::newRow("half-monthly bi-weekly with extra") << "Bi-Weekly: 1/2 monthly payment"
                                                           << "100";
        QTest::newRow("bi-annual") << "Bi-Annual"
                                   << "0";
    }

    // The plotted points are the table's figures: a start at the amount, one point per payment,
    // 0 at the end; the bars are the yearly table's columns.
    void chartsAreTheSchedule() {
        QFETCH(QString, cycle);
        QFETCH(QString, extra);
        ReportFolder folder;
        RecordingMessageBox messages;
        // The window's settings need a print target, but this test never presses PRINT, so the
        // name is just a placeholder.
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s =
            testing::shownLoan(testing::onCycle(kGolden, cycle.toStdString(), extra.toStdString()));
        // The day is passed in, not read from the clock, so the result does not depend on when the
        // test runs.
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        QVERIFY(series.outcome.ok());
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);

        // A screen reader reads each chart by what it draws and hears the figures a look at it
        // gives: the start and the end of the balance, the payoff, the year of most interest.
        const auto most = std::max_element(
            series.years.begin(), series.years.end(),
            [](const YearBar& a, const YearBar& b) { return a.interest < b.interest; });
        QVERIFY(most != series.years.end());
        // In the order of the tabs: 0 is the balance, 1 the years, 2 the interest. The loop stops
        // before tab 3, the payment and the rate, whose description has a check in its own test.
        const char* const drawn[] = {"Balance", "Years", "Interest so far"};
        for (int tab = 0; tab < 3; ++tab) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window.view(tab));
            QVERIFY(face != nullptr);
            QCOMPARE(face->text(QAccessible::Name),
                     QStringLiteral("%1 chart of %2")
                         .arg(QLatin1String(drawn[tab]), QString::fromStdString(series.name)));
            const QString description = face->text(QAccessible::Description);
            // The three charts share these opening and closing sentences, so the same expectations
            // hold for each tab. The final 0.00 is written out instead of taken from the series,
            // so a balance that did not end at zero would show.
            QVERIFY2(
                description.startsWith(QStringLiteral("Balance from %1 at the start to 0.00 at %2.")
                                           .arg(amountText(series.balance.front().value),
                                                pointLabel(series.balance.back()))),
                qPrintable(description));
            QVERIFY2(description.endsWith(QStringLiteral("Most interest in year %1: %2.")
                                              .arg(most->year)
                                              .arg(amountText(most->interest))),
                     qPrintable(description));
        }

        // The expected figures come from the amortization table, calculated on copies: the
        // calculation needs a record and storage it may change, while the sample the series was
        // made from is const and stays as it was.
        LoanRecord mov = s.mov;
        auto work = std::make_unique<WorkingStorage>(*s.work);
        QVERIFY(amortizationTable(mov, *work, testing::fixedToday(), false).outcome.ok());
        // The last argument chooses the grain: false gives a row per payment, true a row per year.
        // The first is held against the lines, the second against the bars.
        const auto rows = scheduleRows(mov, *work, false);
        const auto years = scheduleRows(mov, *work, true);

        const QList<QLineSeries*> balance = lines(*window.view(0));
        // An extra payment adds the plain schedule as a second line; without one the two would
        // coincide and just one is drawn.
        QCOMPARE(balance.size(), extra == "0" ? 1 : 2);
        const QList<QPointF> points = balance.front()->points();
        // One more point than rows, because the line starts with the full amount before anything
        // is paid. Row k therefore belongs to point k + 1: the first payment, row 0, is point 1.
        QCOMPARE(points.size(), static_cast<qsizetype>(rows.size()) + 1);
        QCOMPARE(points.front().y(), 187500.0);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            QCOMPARE(points[static_cast<qsizetype>(k) + 1].y(),
                     rows[k].remainingPrincipal.toReal());
        }
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing beside 0, so the
        // last balance must be exactly zero and not merely a tiny remainder.
        QCOMPARE(points.back().y(), 0.0);
        // The monthly line has dates for x, so its last x is a count of milliseconds. The other
        // cycles in the rows are drawn by payment number, and the last x is then the number of the
        // last payment.
        if (cycle != "Monthly") {
            QCOMPARE(points.back().x(), static_cast<double>(rows.back().number));
        }
        if (extra != "0") {
            QCOMPARE(balance[1]->name(), QStringLiteral("Plain schedule"));
            QCOMPARE(balance[1]->points().size(),
                     static_cast<qsizetype>(series.plainBalance.size()));
            // Extra payments clear the loan sooner, so the line with them has fewer points than
            // the plain one.
            QVERIFY(balance[1]->points().size() > points.size());
            QCOMPARE(balance[1]->pen().style(), Qt::DashLine);
            // The time axis reaches the end of the longer, plain line.
            // (Payment numbers or milliseconds of dates, both on a value axis.)
            const auto* x = qobject_cast<const QValueAxis*>(
                window.view(0)->chart()->axes(Qt::Horizontal).front());
            // The plain line is the one to test against the axis: an axis fitted to the shorter
            // first line would cut off its tail.
            QVERIFY(x != nullptr);
            QVERIFY(x->max() >= balance[1]->points().back().x());
        }

        // The yearly chart holds a single stacked series with two sets, interest at index 0 and
        // principal at index 1; the checks below depend on that order.
        auto* bars = qobject_cast<QStackedBarSeries*>(window.view(1)->chart()->series().front());
        QVERIFY(bars != nullptr);
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->count(), static_cast<qsizetype>(years.size()));
        for (std::size_t y = 0; y < years.size(); ++y) {
            const auto i = static_cast<int>(y);
            QCOMPARE(bars->barSets()[0]->at(i), years[y].interest.toReal());
            QCOMPARE(bars->barSets()[1]->at(i), years[y].principalPaid.toReal());
        }

        const QList<QLineSeries*> interest = lines(*window.view(2));
        QCOMPARE(interest.size(), 1);
        // The interest line is a running sum, so its last point is the total interest of the loan,
        // the cumulative figure of the last row.
        QCOMPARE(interest.front()->points().back().y(), rows.back().cumulativeInterest.toReal());
    }

    // The Years tab shows the loan years first; the user's choice of calendar years shows the
    // bars of the years the payments are dated in, each the table's rows of that year summed
    // here: the interest summed so far at its last payment less that at the year before, and the
    // balance before its first payment less the balance after its last.
    void yearsGoByLoanYearOrByCalendarYear() {
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        QVERIFY(series.outcome.ok());
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        // The key presses below go to the application's focus widget, and there is one only while
        // a window is active. Being shown is not enough, hence the wait for activation.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Index 1 is the Years tab. It is made current before the keys are pressed, because its
        // view must be visible for the later checks.
        window.tabs()->setCurrentIndex(1);
        auto& byLoan = pushButton(window, "BYLOANYEAR");
        auto& byCalendar = pushButton(window, "BYCALENDARYEAR");
        QVERIFY(byLoan.isChecked());
        QVERIFY(byCalendar.isEnabled());
        // The label that explains missing calendar years must not exist for a dated loan; the next
        // test checks the opposite case.
        QVERIFY(window.findChild<QWidget*>("NOCALENDARYEARS") == nullptr);
        QCOMPARE(window.view(1)->chart()->axes(Qt::Horizontal).front()->titleText(),
                 QStringLiteral("Loan year"));

        // Alt+L, the choice's mnemonic, as a user at the keyboard picks it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        // The choice goes down and comes up before it acts.
        QTRY_VERIFY(byCalendar.isChecked());
        // The view is asked for again after the choice, so the checks look at what the tab holds
        // now and not at a view fetched before the switch.
        QChartView* shown = window.view(1);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->chart()->title(),
                 QStringLiteral("Interest and principal by calendar year of House"));
        auto* x = qobject_cast<QBarCategoryAxis*>(shown->chart()->axes(Qt::Horizontal).front());
        QVERIFY(x != nullptr);
        QCOMPARE(x->titleText(), QStringLiteral("Calendar year"));

        // Again on copies, so that the sums are built from the table itself and not from the
        // series the window was given.
        LoanRecord mov = s.mov;
        auto work = std::make_unique<WorkingStorage>(*s.work);
        QVERIFY(amortizationTable(mov, *work, testing::fixedToday(), false).outcome.ok());
        QStringList years;
        std::vector<Decimal> interest;
        std::vector<Decimal> principal;
        // A default Decimal serves as zero, here and for the fresh yearly sums below. Before the
        // first payment no interest has been counted and the whole amount is owed.
        Decimal interestBefore;
        Decimal owed = mov.amount();
        // One pass groups the rows by year. It needs them in date order, because a new group is
        // opened when the year differs from the last one seen, and a year that came back later
        // would get a second group.
        for (const ScheduleRow& row : scheduleRows(mov, *work, false)) {
            const QString y = QString::number(year(row.date));
            if (years.isEmpty() || years.back() != y) {
                years << y;
                interest.emplace_back();
                principal.emplace_back();
            }
            // Each row adds its own step. Within a year the steps cancel out to the last
            // cumulative interest less the one before the year began, and the principal likewise
            // to the balance before less the balance after.
            interest.back() = interest.back() + (row.cumulativeInterest - interestBefore);
            principal.back() = principal.back() + (owed - row.remainingPrincipal);
            // Both are carried forward after the sums have used them, and they run on across the
            // change of year, so the first payment of a year is measured against the last payment
            // of the year before.
            interestBefore = row.cumulativeInterest;
            owed = row.remainingPrincipal;
        }
        // From March 2001 to February 2031.
        QCOMPARE(years.front(), QStringLiteral("2001"));
        QCOMPARE(years.back(), QStringLiteral("2031"));
        // The first payment in March 2001 leaves ten payments for that year and two for 2031, with
        // 29 full years between: 10 + 348 + 2 = 360. So there are 31 calendar bars where the loan
        // years number 30.
        QCOMPARE(x->categories(), years);
        auto* bars = qobject_cast<QStackedBarSeries*>(shown->chart()->series().front());
        QVERIFY(bars != nullptr);
        QCOMPARE(bars->barSets()[0]->count(), years.size());
        // The Decimals are summed first and turned into doubles once at the end, so no rounding of
        // doubles piles up in the expected values.
        for (std::size_t y = 0; y < interest.size(); ++y) {
            const auto i = static_cast<int>(y);
            QCOMPARE(bars->barSets()[0]->at(i), interest[y].toReal());
            QCOMPARE(bars->barSets()[1]->at(i), principal[y].toReal());
        }

        // Back to the loan years.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(byLoan.isChecked());
        QCOMPARE(window.view(1)->chart()->axes(Qt::Horizontal).front()->titleText(),
                 QStringLiteral("Loan year"));
        QVERIFY(window.view(1)->isVisible());
    }

    void aLoanWithoutAFirstPaymentDateHasNoCalendarYearsToChoose() {
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        LoanEntry undated = kGolden;
        // A first payment of 0 stands for no date. The schedule can still be calculated, as the
        // outcome below shows, but its payments cannot be assigned to calendar years.
        undated.first = 0;
        const SampleLoan s = testing::shownLoan(undated);
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        QVERIFY(series.outcome.ok());
        // The empty list is the condition under which the choice has to be disabled and explained.
        QVERIFY(series.calendarYears.empty());
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);
        QVERIFY(!pushButton(window, "BYCALENDARYEAR").isEnabled());
        const auto* why = window.findChild<QLabel*>("NOCALENDARYEARS");
        QVERIFY(why != nullptr);
        QCOMPARE(why->text(),
                 QStringLiteral("No calendar years: the loan has no date of its first payment."));
        // The loan years need no dates, so they remain the chosen view.
        QVERIFY(pushButton(window, "BYLOANYEAR").isChecked());
    }

    // The last column says whether the schedule still runs on the fixed day, and so whether a mark
    // is expected at all.
    void todayStandsOnTheTimeAxis_data() {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("firstPayment");
        QTest::addColumn<bool>("reachesToday");
        // Today is 15 June 2024 (the fixed clock).
        QTest::newRow("monthly, by date") << "Monthly" << 30 << QDate(2015, 1, 1) << true;
        QTest::newRow("weekly, by number") << "Weekly" << 20 << QDate(2015, 1, 1) << true;
        // The first payment lies about two and a half months ahead of the fixed day, so the mark
        // has to fall back to payment 1.
        QTest::newRow("before the first payment") << "Monthly" << 30 << QDate(2024, 9, 1) << true;
        // Fifteen years of monthly payments from January 2000 end in December 2014, well before
        // the fixed day.
        QTest::newRow("paid off by today") << "Monthly" << 15 << QDate(2000, 1, 1) << false;
    }

    // The balance and the interest charts stand a dotted vertical line, from 0 to the top of
    // the amount axis, where the period the calculation counts as current is on the time
    // axis (the first payment before it); a loan paid off by today has none.
    void todayStandsOnTheTimeAxis() {
        QFETCH(QString, cycle);
        QFETCH(int, term);
        QFETCH(QDate, firstPayment);
        QFETCH(bool, reachesToday);
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        LoanEntry figures = kGolden;
        figures.cycle = cycle.toStdString();
        figures.term = term;
        // The row holds a QDate, which QtTest can carry and print; the loan wants the program's
        // own date number.
        figures.first = testing::day(firstPayment.year(), firstPayment.month(), firstPayment.day());
        const SampleLoan s = testing::acceptedLoan(figures);
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        QVERIFY(series.outcome.ok());
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);

        // The current period of a copy, and where its payment stands on the time axis.
        LoanRecord mov = s.mov;
        auto work = std::make_unique<WorkingStorage>(*s.work);
        QVERIFY(amortizationTable(mov, *work, testing::fixedToday(), false).outcome.ok());
        const auto rows = scheduleRows(mov, *work, false);
        // An index below 1 is raised to 1, which puts the mark on the first payment and keeps
        // rows[current - 1] inside the list. For a loan paid off the index lies past the last row,
        // which the comparison below states.
        const auto current = static_cast<std::size_t>(std::max(mov.todayIndex(), 1));
        QCOMPARE(current <= rows.size(), reachesToday);
        // Tabs 0 and 2 have the time axis. The yearly bars on tab 1 stand on categories, so there
        // is no place for a day on them.
        for (const int tab : {0, 2}) {
            // The opposite choice to that of lines(): here just the series named Today are
            // gathered.
            QList<QLineSeries*> marks;
            for (QAbstractSeries* any : window.view(tab)->chart()->series()) {
                if (auto* line = qobject_cast<QLineSeries*>(any);
                    line != nullptr && line->name() == QStringLiteral("Today")) {
                    marks.append(line);
                }
            }
            if (!reachesToday) {
                QVERIFY(marks.isEmpty());
                continue;
            }
            QCOMPARE(marks.size(), 1);
            // On an axis of payment numbers the place is the index itself; the monthly case below
            // replaces it by a date.
            double at = static_cast<double>(current);
            // On the date axis a payment stands at noon of its day, local time, in milliseconds
            // since the epoch. An expected value at midnight would be 43,200,000 ms off, far more
            // than the tolerance of the comparison.
            if (cycle == QStringLiteral("Monthly")) {
                const DateNumber paid = rows[current - 1].date;
                at = static_cast<double>(
                    QDateTime(QDate(year(paid), month(paid), day(paid)), QTime(12, 0))
                        .toMSecsSinceEpoch());
            }
            // Two points with the same x make the line vertical; their y values carry it from the
            // foot to the top of the chart.
            const QList<QPointF> points = marks.front()->points();
            QCOMPARE(points.size(), 2);
            QCOMPARE(points[0].x(), at);
            QCOMPARE(points[1].x(), at);
            QCOMPARE(points[0].y(), 0.0);
            // The amount axis is a QCategoryAxis, which inherits QValueAxis, so the cast to the
            // base class works and gives its upper end.
            const auto* amounts = qobject_cast<const QValueAxis*>(
                window.view(tab)->chart()->axes(Qt::Vertical).front());
            QVERIFY(amounts != nullptr);
            QCOMPARE(points[1].y(), amounts->max());
            QCOMPARE(marks.front()->pen().style(), Qt::DotLine);
        }
    }

    // A monthly loan with dates is drawn against the calendar: the ticks fall on the 1st of
    // January every 1, 2, 5 or 10 years and read the year (on the 1st of a month and read
    // month/year for a loan that spans fewer than two new years), at most eight; the lines
    // start where the loan starts, a month before its first payment at the full amount, and the
    // axis with them, and end on the last payment.
    void dateTicksFallOnNewYearsAndTheLinesStartWithTheLoan_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("firstPayment");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("lastPayment");
        QTest::addColumn<QStringList>("labels");
        // From February 2001 to February 2031 there are 30 New Years. Every year would give 30
        // ticks and every second 15, both over eight; every fifth gives the six listed, 2005 to
        // 2030.
        QTest::newRow("30 years, every 5")
            << "187500" << 30 << QDate(2001, 3, 15) << QDate(2001, 2, 15) << QDate(2031, 2, 1)
            << QStringList{"2005", "2010", "2015", "2020", "2025", "2030"};
        // Evenly spread ticks read 2024, 2027, 2029, 2032, ... on this one.
        QTest::newRow("15 years, every 2")
            << "210000" << 15 << QDate(2024, 12, 1) << QDate(2024, 11, 1) << QDate(2039, 11, 1)
            << QStringList{"2026", "2028", "2030", "2032", "2034", "2036", "2038"};
        // Five New Years fall between June 2020 and June 2025, few enough for a tick on each.
        QTest::newRow("5 years, every year")
            << "20000" << 5 << QDate(2020, 7, 15) << QDate(2020, 6, 15) << QDate(2025, 6, 1)
            << QStringList{"2021", "2022", "2023", "2024", "2025"};
        // Every fifth year would still give ten ticks, 2030 to 2075, so the step has to go up to
        // ten years and leaves five.
        QTest::newRow("50 years, every 10")
            << "300000" << 50 << QDate(2026, 1, 1) << QDate(2025, 12, 1) << QDate(2075, 12, 1)
            << QStringList{"2030", "2040", "2050", "2060", "2070"};
        // January 2027 is the one New Year in this span, so the labels change to months. A tick
        // each month would be over eight; every second month gives six.
        QTest::newRow("one year, every other month")
            << "12000" << 1 << QDate(2026, 3, 1) << QDate(2026, 2, 1) << QDate(2027, 2, 1)
            << QStringList{"03/2026", "05/2026", "07/2026", "09/2026", "11/2026", "01/2027"};
    }

    void dateTicksFallOnNewYearsAndTheLinesStartWithTheLoan() {
        QFETCH(QString, amount);
        QFETCH(int, term);
        QFETCH(QDate, firstPayment);
        QFETCH(QDate, start);
        QFETCH(QDate, lastPayment);
        QFETCH(QStringList, labels);
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        // The members not named keep the defaults of LoanEntry.
        const LoanEntry loan{
            .amount = amount.toStdString(),
            .rate = "6.5",
            .term = term,
            .first = testing::day(firstPayment.year(), firstPayment.month(), firstPayment.day()),
            .title = "House"};
        const SampleLoan s = testing::acceptedLoan(loan);
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer}, nullptr);
        window.resize(900, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Turns an axis value back into local time. The axis is built in local time as well, so a
        // tick on New Year reads as midnight here in whatever zone the test runs.
        const auto at = [](double msecs) {
            return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs));
        };
        for (const int tab : {0, 2}) {
            QChart& chart = *window.view(tab)->chart();
            // A plain value axis would spread its ticks evenly; a category axis takes each one at
            // a place of its own, which years of 365 and 366 days and months of unequal length
            // need.
            auto* x = qobject_cast<QCategoryAxis*>(chart.axes(Qt::Horizontal).front());
            QVERIFY(x != nullptr);
            QCOMPARE(x->titleText(), QStringLiteral("Date"));
            QCOMPARE(x->categoriesLabels(), labels);
            for (const QString& label : labels) {
                // The end value of a category is where its tick stands, so this gives the tick's
                // moment from its label.
                const QDateTime tick = at(x->endValue(label));
                QCOMPARE(tick.time(), QTime(0, 0));
                QCOMPARE(tick.date().day(), 1);
                // Four characters are a year, as in "2005", and mean 1 January. Otherwise the
                // label is like "03/2026": the first two characters give month 3, those from index
                // 3 the year 2026.
                if (label.size() == 4) {
                    QCOMPARE(tick.date(), QDate(label.toInt(), 1, 1));
                } else {
                    QCOMPARE(tick.date(), QDate(label.mid(3).toInt(), label.left(2).toInt(), 1));
                }
                // A tick may fall on the end of the axis but not on its start, where its category
                // would have no width.
                QVERIFY(x->endValue(label) > x->min() && x->endValue(label) <= x->max());
            }
            // The first point is the start of the loan and the second the first payment, which is
            // why index 1 is compared with the first payment's date.
            const QList<QPointF> points = lines(*window.view(tab)).front()->points();
            QCOMPARE(at(points.front().x()).date(), start);
            QCOMPARE(at(points.back().x()).date(), lastPayment);
            QCOMPARE(at(points[1].x()).date(), firstPayment);
            // The axis has no margin at either side, so it begins and ends exactly with the line.
            QCOMPARE(x->min(), points.front().x());
            QCOMPARE(x->max(), points.back().x());
        }
        QCOMPARE(lines(*window.view(0)).front()->points().front().y(), amount.toDouble());
    }

    void axesAreTitledWithUnitsAndFormattedAmounts() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan monthly = testing::shownLoan(kGolden);
        ChartsWindow window(loanChartSeries(monthly.mov, *monthly.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer}, nullptr);
        QChart& balance = *window.view(0)->chart();
        QCOMPARE(balance.axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Date"));
        auto* amounts = qobject_cast<QCategoryAxis*>(balance.axes(Qt::Vertical).front());
        QVERIFY(amounts != nullptr);
        QCOMPARE(amounts->titleText(), QStringLiteral("Remaining principal"));
        // The loan is 187,500, so a round 100,000 lies within the axis; the label shows that
        // thousands are grouped and that no decimals are printed.
        QVERIFY(amounts->categoriesLabels().contains(QStringLiteral("100,000")));
        QVERIFY(balance.legend()->isVisible());
        QCOMPARE(window.view(1)->chart()->axes(Qt::Horizontal).front()->titleText(),
                 QStringLiteral("Loan year"));

        // The same loan paid weekly is plotted by number, so the axis title must change with the
        // cycle. The two windows exist side by side and share the message box and the print
        // target.
        const SampleLoan weekly = testing::shownLoan(testing::onCycle(kGolden, "Weekly", "0"));
        ChartsWindow numbered(loanChartSeries(weekly.mov, *weekly.work, testing::fixedToday()),
                              ChartsWindowSettings{messages, printer}, nullptr);
        QCOMPARE(numbered.view(0)->chart()->axes(Qt::Horizontal).front()->titleText(),
                 QStringLiteral("Payment number"));
    }

    void tooltipShowsTheExactFiguresUnderThePointer() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(testing::onCycle(kGolden, "Weekly", "40"));
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // This loan has an extra payment and so two lines; the first is the one with the extra
        // payments.
        QLineSeries* balance = lines(*window.view(0)).front();
        // Index 100 is payment 100 without a shift, because index 0 of the series is the start of
        // the loan.
        const SeriesPoint& p = series.balance[100];
        // The pointer a little past payment 100 on the line.
        emit balance->hovered(QPointF(100.3, p.value.toReal()), true);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Payment 100 (%1)\nRemaining principal: %2")
                                           .arg(dateText(p.date), amountText(p.value)));
        // The amount must end the text, with a comma before the last three whole digits and
        // exactly two decimals, in the form of 1,234.56.
        QVERIFY(QToolTip::text().contains(QRegularExpression("\\d,\\d{3}\\.\\d{2}$")));
        emit balance->hovered(QPointF(100.3, p.value.toReal()), false);
        // Qt hides a tool tip with a delay, so its disappearance is waited for.
        QTRY_VERIFY(!QToolTip::isVisible());

        window.tabs()->setCurrentIndex(1);
        auto* bars = qobject_cast<QStackedBarSeries*>(window.view(1)->chart()->series().front());
        // The bar's index counts from 0, so index 4 is the fifth loan year and the tip must read
        // Year 5.
        emit bars->hovered(true, 4, bars->barSets()[0]);
        QTRY_COMPARE(QToolTip::text(), yearTip(series.years[4]));
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("Year 5\nInterest: ")));
    }

    // 300,000 over 30 years at 6 % (1,798.65), from payment 61 at 8 % (2,154.63, recomputed in
    // tests/report/rate_change_schedule_test.cpp): the payment and the rate are step lines,
    // drawn level up to payment 61 and rising there straight up.
    void thePaymentAndTheRateAreStepLines() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(LoanEntry{
            .amount = "300000", .rate = "6", .term = 30, .first = testing::day(2025, 1, 1)});
        // The change names its payment, 61, and leaves the date at 0. With the first payment on 1
        // January 2025, payment 61 comes sixty months later, on 1 January 2030, the date the tips
        // below must show.
        RateChange change{.period = 61, .date = 0, .rate = {}};
        // Storing the rate can fail and reports it; checking here keeps a rate that was not taken
        // from surfacing later as a puzzling figure.
        QVERIFY(change.rate.store(testing::dec("8")));
        const LoanChartSeries series =
            loanChartSeries(s.mov, *s.work, testing::fixedToday(), {change});
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The ampersand marks the tab's mnemonic and is part of the text that tabText returns.
        QCOMPARE(window.tabs()->tabText(3), QStringLiteral("Payment and &rate"));

        const QList<QLineSeries*> drawn = lines(*window.view(3));
        QCOMPARE(drawn.size(), 2);
        QLineSeries& payment = *drawn[0];
        QLineSeries& rate = *drawn[1];
        QCOMPARE(payment.name(), QStringLiteral("Regular payment"));
        QCOMPARE(rate.name(), QStringLiteral("Annual rate"));
        // 360 payments and the corner of the one step.
        QCOMPARE(payment.count(), 361);
        QCOMPARE(rate.count(), 361);
        // Up to the step, index k is payment k + 1, so 59 is payment 60. Index 60 is the corner,
        // at payment 61's date but still at the old height, and from index 61 on the index and the
        // payment number agree.
        const QPointF before = payment.at(59);
        const QPointF corner = payment.at(60);
        const QPointF after = payment.at(61);
        QCOMPARE(corner.x(), after.x());
        QCOMPARE(corner.y(), before.y());
        QCOMPARE(before.y(), 1798.65);
        QCOMPARE(after.y(), 2154.63);
        // Index 60 is the corner here too, so the rate there is still 6, and 8 one index further
        // on at the same x.
        QCOMPARE(rate.at(60).y(), 6.0);
        QCOMPARE(rate.at(61).y(), 8.0);
        // The rate is read against its own axis, on the right.
        QCOMPARE(rate.attachedAxes().size(), 2);
        QCOMPARE(rate.attachedAxes().back()->alignment(), Qt::AlignRight);
        QCOMPARE(window.view(3)->chart()->axes(Qt::Horizontal).front()->titleText(),
                 QStringLiteral("Date"));

        window.tabs()->setCurrentIndex(3);
        // The x axis counts milliseconds, so one more is still all but on payment 61. The corner
        // and payment 61 share their x, and the tip must give the new payment, not the corner's
        // old one.
        emit payment.hovered(QPointF(after.x() + 1.0, after.y()), true);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Payment 61 (%1)\nRegular payment: 2,154.63")
                                           .arg(dateText(testing::day(2030, 1, 1))));
        emit payment.hovered(QPointF(after.x(), after.y()), false);
        // The first tip has to be gone before the second hover, so that the next check sees a tip
        // raised by the rate line.
        QTRY_VERIFY(!QToolTip::isVisible());
        emit rate.hovered(QPointF(after.x() + 1.0, 8.0), true);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Payment 61 (%1)\nAnnual rate: 8.000 %")
                                           .arg(dateText(testing::day(2030, 1, 1))));
        emit rate.hovered(QPointF(after.x(), 8.0), false);
        QTRY_VERIFY(!QToolTip::isVisible());
        // The description sums up the step for a screen reader: the first value and the highest
        // one, for the payment and for the rate.
        QVERIFY(window.view(3)->accessibleDescription().contains(
            QStringLiteral("Regular payment from 1,798.65 to 2,154.63 at most; rate from 6.000 % "
                           "to 8.000 % at most.")));
    }

    void opensResizesAndFollowsThePalette() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.tabs()->count(), 4);
        // Taken after the window is exposed, when the layout has given the view its real size; an
        // earlier reading would make the differences below meaningless.
        const QSize before = window.view(0)->size();
        window.resize(window.width() + 300, window.height() + 200);
        // The whole gain of 300 by 200 must go to the chart, with none of it lost to the row of
        // buttons or the margins. Only the width is waited for, since width and height change
        // together.
        QTRY_COMPARE(window.view(0)->width(), before.width() + 300);
        QCOMPARE(window.view(0)->height(), before.height() + 200);

        // A dark background with light text, set on the window itself, so the application's
        // palette and the other tests are not touched.
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        window.setPalette(dark);
        QTRY_COMPARE(window.view(0)->chart()->theme(), QChart::ChartThemeDark);
        // Tab 2 is not the current tab, so this shows that hidden charts change their theme as
        // well and not just the one in view.
        QCOMPARE(window.view(2)->chart()->theme(), QChart::ChartThemeDark);
        // QPalette derives the remaining colours from this one light grey. The way back to light
        // must work too, not just the first change.
        window.setPalette(QPalette(QColor(240, 240, 240)));
        QTRY_COMPARE(window.view(0)->chart()->theme(), QChart::ChartThemeLight);

        pushButton(window, "CLOSE").click();
        QTRY_VERIFY(!window.isVisible());
    }

    void savesPngAndSvg() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        const QString png = QString::fromStdString((folder.folder() / "balance.png").string());
        QString proposed;
        // The chooser answers with the fixed path and also records the name the window offered.
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer, answering(png, &proposed)},
                            nullptr);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pushButton(window, "SAVEIMAGE").click();
        // The offered name comes from the loan's title and the current format. Just the file name
        // is compared, so the folder it is offered in is left open.
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("House.png"));
        const QImage saved(png);
        QVERIFY(!saved.isNull());
        // The button saves the chart at the size it has on the screen; the calls below ask for a
        // size of their own.
        QCOMPARE(saved.size(), window.view(0)->size());
        QVERIFY(messages.shown().empty());

        // At a size of one's choosing, and as SVG.
        QCOMPARE(saveChartImage(*window.view(1), png, QSize(640, 480)), QString());
        QCOMPARE(QImage(png).size(), QSize(640, 480));
        const QString svg = QString::fromStdString((folder.folder() / "years.svg").string());
        // The same function writes the vector format; the ending of the name is what differs.
        QCOMPARE(saveChartImage(*window.view(1), svg, QSize(640, 480)), QString());
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<svg"));
        QVERIFY(text.contains("viewBox=\"0 0 640 480\""));
        QVERIFY(!QImage(svg).isNull()); // Qt's own SVG reader takes it
    }

    void aFailedWriteIsToldAndLeavesNoFile() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        // The parent folder does not exist, so the file cannot be created whatever rights the test
        // runs with.
        const auto missing = folder.folder() / "no such folder" / "chart.png";
        ChartsWindow window(
            loanChartSeries(s.mov, *s.work, testing::fixedToday()),
            ChartsWindowSettings{messages, printer,
                                 answering(QString::fromStdString(missing.string()))},
            nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pushButton(window, "SAVEIMAGE").click();
        QCOMPARE(messages.shown().size(), std::size_t{1});
        QCOMPARE(messages.shown().front().title, std::string("File Write Error"));
        // The message must name the full path, so the user can tell which place was refused.
        QVERIFY(messages.shown().front().text.find(missing.string()) != std::string::npos);
        QVERIFY(!std::filesystem::exists(missing));
    }

    // An image goes where the table and the CSV go, written the same way: a symbolic link at
    // the name is replaced and what it pointed to is left as it was; a FIFO is written into,
    // not replaced; a write cut short (a file-size limit, as a full disk) keeps the earlier
    // image whole and leaves nothing beside it.
    void imagesAreWrittenAsTheOtherFilesAre() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer}, nullptr);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QChartView& view = *window.view(0);
        const auto pathOf = [](const std::filesystem::path& path) {
            return QString::fromStdString(path.string());
        };
        // A directory iterator gives its entries in no set order, so the names are sorted before
        // they are compared.
        const auto listing = [](const std::filesystem::path& at) {
            QStringList names;
            for (const auto& entry : std::filesystem::directory_iterator(at)) {
                names.append(QString::fromStdString(entry.path().filename().string()));
            }
            names.sort();
            return names;
        };
        // A folder of its own, so that the listing at the end contains just what this test put
        // there.
        testing::TemporaryFolder images{"quillon-images"};
        const auto& at = images.path();

        const auto precious = at / "precious.png";
        // The stream is a temporary and is closed at the end of the statement, so the text is on
        // disk before the link is made.
        std::ofstream(precious) << "precious";
        std::filesystem::create_symlink(precious, at / "chart.png");
        QCOMPARE(saveChartImage(view, pathOf(at / "chart.png"), QSize(320, 240)), QString());
        // is_symlink looks at the name itself and does not follow it, so this shows that a regular
        // file has taken the link's place.
        QVERIFY(!std::filesystem::is_symlink(at / "chart.png"));
        QCOMPARE(QImage(pathOf(at / "chart.png")).size(), QSize(320, 240));
        QCOMPARE(bytesOf(precious), QByteArray("precious"));

        const auto fifo = at / "fifo.svg";
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        // The reading end is opened first and without blocking. A blocking open would wait for a
        // writer, and a non-blocking open for writing fails while no reader exists, so the two
        // opens cannot change places.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        // A writer of the test's own keeps the reading from ending before the image comes.
        const int keeper = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(keeper >= 0);
        // Clears O_NONBLOCK again. With it set, a read from the empty FIFO would return an error
        // at once and the loop below would end before the image arrives.
        QCOMPARE(::fcntl(reader, F_SETFL, 0), 0);
        // Read to the end, which comes when both writers have closed the FIFO.
        QByteArray piped;
        // A FIFO holds a limited amount, so an image larger than that would block the save for
        // good unless another thread drains it meanwhile.
        std::thread reading([reader, &piped] {
            char chunk[4096];
            ssize_t n = 0;
            // read gives 0 once no writer is left and a negative value on an error; both end the
            // loop.
            while ((n = ::read(reader, chunk, sizeof chunk)) > 0) {
                piped.append(chunk, n);
            }
        });
        const QString piping = saveChartImage(view, pathOf(fifo), QSize(320, 240));
        ::close(keeper);
        // The thread is joined before the descriptor it reads from is closed and before piped is
        // looked at, so the two threads never use them at once.
        reading.join();
        ::close(reader);
        // The result of the save is checked only now, because a failing QCOMPARE returns from the
        // test, and leaving while the thread is still joinable would end the whole program.
        QCOMPARE(piping, QString());
        QVERIFY(piped.contains("<svg"));
        QVERIFY(std::filesystem::is_fifo(fifo));

        // The earlier image, 320 by 240, is kept in memory to prove below that the failed save of
        // 640 by 480 left it byte for byte as it was.
        const QByteArray earlier = bytesOf(at / "chart.png");
        QString failure;
        {
            // The limit object lives for this one save, so the block ends before the results are
            // compared.
            const testing::FileSizeLimit limit(1024);
            failure = saveChartImage(view, pathOf(at / "chart.png"), QSize(640, 480));
        }
        // The reason given is the system's own text for a file that is too large, built here from
        // the error number so that it matches in any language.
        QCOMPARE(failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(bytesOf(at / "chart.png"), earlier);
        // The three names are those the test made. A partly written temporary file left behind
        // would appear as a fourth.
        QCOMPARE(listing(at), (QStringList{"chart.png", "fifo.svg", "precious.png"}));
    }

    // Save Image says in the window's status line where it wrote the image, no message to
    // dismiss; a failure is told as before and leaves no such line.
    void saveImageSaysWhereItWroteTheFile() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        auto target = folder.folder() / "years.svg";
        // The target is captured by reference, so assigning a new path below changes the chooser's
        // next answer without opening another window.
        const SaveFileChooser chooser = [&target](QWidget*, const QString&, const QString&,
                                                  const QString&) -> std::optional<QString> {
            return QString::fromStdString(target.string());
        };
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer, chooser}, nullptr);
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.tabs()->setCurrentIndex(1);
        // Nothing has been saved yet, so the line must be empty; otherwise the checks after the
        // save could pass on an older text.
        QCOMPARE(window.status()->said(), QString());
        pushButton(window, "SAVEIMAGE").click();
        QVERIFY(messages.shown().empty());
        QVERIFY(std::filesystem::exists(target));
        const QString said = QStringLiteral("Image written to %1.").arg(target.c_str());
        QCOMPARE(window.status()->said(), said);
        QVERIFY(window.status()->isVisible());
        // said() is the full message and text() what the label draws. They agree as long as the
        // message fits the line.
        QCOMPARE(window.status()->text(), said);

        // A path wider than the line is shortened in its middle; the tip has it whole.
        target = folder.folder() / (std::string(200, 'n') + ".png");
        pushButton(window, "SAVEIMAGE").click();
        QVERIFY(std::filesystem::exists(target));
        const QString longer = QStringLiteral("Image written to %1.").arg(target.c_str());
        QCOMPARE(window.status()->said(), longer);
        QCOMPARE(window.status()->toolTip(), longer);
        const QString shown = window.status()->text();
        // The character is the ellipsis that stands for the part left out. The next two checks
        // show that the beginning and the ending of the message survive, so the format remains
        // readable.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("Image written to ")));
        QVERIFY(shown.endsWith(QStringLiteral(".png.")));
        // Measured in the label's own font against the room inside its frame, so the shortened
        // text is shown to fit and not just to be shorter.
        QVERIFY(window.status()->fontMetrics().horizontalAdvance(shown) <=
                window.status()->contentsRect().width());
        QVERIFY(window.width() <= 900); // the long text did not widen the window

        target = folder.folder() / "no such folder" / "chart.png";
        pushButton(window, "SAVEIMAGE").click();
        QCOMPARE(messages.shown().size(), std::size_t{1});
        QCOMPARE(messages.shown().front().title, std::string("File Write Error"));
        // The line still held the message of the previous save, so this shows that a failure
        // clears it and does not leave the older success standing.
        QCOMPARE(window.status()->said(), QString());
    }

    void printsTheChart() {
        ReportFolder folder;
        RecordingMessageBox messages;
        const QString pdf = QString::fromStdString((folder.folder() / "chart.pdf").string());
        // The target turns the print into a PDF file, so the output can be read back without a
        // printer.
        PdfFileTarget printer(pdf);
        const SampleLoan s = testing::shownLoan(kGolden);
        ChartsWindow window(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                            ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pushButton(window, "PRINT").click();
        QVERIFY(messages.shown().empty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These five bytes are the signature with which a PDF file begins. The size below is a
        // floor that a file with next to no content would miss.
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 2000);
    }

    void placementIsRemembered() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        // Both openings use the same settings object, so the size seen the second time has to come
        // from the remembered placement.
        const ChartsWindowSettings settings{messages, printer};
        QSize reopened;
        {
            WindowHooks hooks;
            // The hook acts on the window when it is shown. It queues the reject, which the event
            // loop delivers after the hook has returned, so the window closes without a user and
            // not in the middle of being shown.
            hooks.onShow(QStringLiteral("CHARTSWINDOW"), [](QWidget& window) {
                // Placed away from the corner: an edge at 0 counts as not stored. Not the designed
                // size, and within the screen (a larger one would be cut to fit it).
                window.move(60, 50);
                window.resize(720, 540);
                QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
            });
            chartsWindow(loanChartSeries(s.mov, *s.work, testing::fixedToday()), settings);
        }
        {
            // The first hooks ended with their block. Had they stayed in force, they would resize
            // the second window too and the test would pass with nothing remembered.
            WindowHooks hooks;
            hooks.onShow(QStringLiteral("CHARTSWINDOW"), [&reopened](QWidget& window) {
                // This hook only reads the size and sets none.
                reopened = window.size();
                QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
            });
            chartsWindow(loanChartSeries(s.mov, *s.work, testing::fixedToday()), settings);
        }
        // Stored in dialog units: back to within one unit of the size it had.
        QVERIFY2(
            std::abs(reopened.width() - 720) <= 4 && std::abs(reopened.height() - 540) <= 8,
            qPrintable(QStringLiteral("%1 x %2").arg(reopened.width()).arg(reopened.height())));
    }

    // A placement remembered from a larger screen is brought inside this one: its size bounded
    // by the screen's available area, its frame moved inside.
    void aPlacementFromALargerScreenIsBroughtInside() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        const SampleLoan s = testing::shownLoan(kGolden);
        const ChartsWindowSettings settings{messages, printer};
        // Opened over the main window, as the program opens it: its frame is the one the
        // window manager gives a window here.
        QWidget mainWindow;
        mainWindow.resize(400, 300);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QRect available;
        {
            WindowHooks hooks;
            hooks.onShow(QStringLiteral("CHARTSWINDOW"), [&available](QWidget& window) {
                available = window.screen()->availableGeometry();
                // Starting at half the available area with twice its size, the window reaches far
                // beyond the right and lower edges: on 1000 by 800 it would lie at 500, 400 and
                // measure 2000 by 1600.
                window.move(available.width() / 2, available.height() / 2);
                window.resize(available.size() * 2);
                QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
            });
            chartsWindow(loanChartSeries(s.mov, *s.work, testing::fixedToday()), settings,
                         &mainWindow);
        }
        QRect reopened;
        {
            WindowHooks hooks;
            hooks.onShow(QStringLiteral("CHARTSWINDOW"), [&reopened](QWidget& window) {
                // The frame counts, not just the inside: a title bar or border pushed off the
                // screen would not show in size().
                reopened = window.frameGeometry();
                QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
            });
            chartsWindow(loanChartSeries(s.mov, *s.work, testing::fixedToday()), settings,
                         &mainWindow);
        }
        // A null rectangle neither contains nor is contained, so the check also fails if either
        // opening never reached its hook.
        QVERIFY2(available.contains(reopened), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                              .arg(reopened.x())
                                                              .arg(reopened.y())
                                                              .arg(reopened.width())
                                                              .arg(reopened.height())));
    }

    void aRefusedLoanIsToldAndNothingOpens() {
        ReportFolder folder;
        RecordingMessageBox messages;
        PdfFileTarget printer("unused.pdf");
        SampleLoan s;
        // Weekly payments over 31 years come to 31 x 52 = 1612, the number the refusal must name
        // at the end of this test.
        testing::fill(s.mov, testing::onCycle(LoanEntry{.term = 31}, "Weekly", "0"));
        bool opened = false;
        WindowHooks hooks;
        // The window is not expected, but if it did open, the hook would close it again, so the
        // test fails at the check below instead of waiting for a user.
        hooks.onShow(QStringLiteral("CHARTSWINDOW"), [&opened](QWidget& window) {
            opened = true;
            QMetaObject::invokeMethod(&window, "reject", Qt::QueuedConnection);
        });
        chartsWindow(loanChartSeries(s.mov, *s.work, testing::fixedToday()),
                     ChartsWindowSettings{messages, printer});
        QVERIFY(!opened);
        // Exactly one message: the refusal is told once.
        QCOMPARE(messages.shown().size(), std::size_t{1});
        QVERIFY(messages.shown().front().text.find("1612") != std::string::npos);
    }
};

// Makes the QApplication that widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ChartsWindowTest)
#include "charts_window_test.moc"
