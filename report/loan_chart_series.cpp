// SPDX-License-Identifier: GPL-3.0-or-later
// The series from the table's own rows: the schedule after the amortization command's passes,
// the plain schedule after its own.
#include "report/loan_chart_series.hpp"

#include "core/calculate.hpp"
#include "core/fixed_text.hpp"
#include "core/pay_cycle.hpp"
#include "report/amortization.hpp"
#include "report/calendar_years.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"

#include <algorithm>
#include <memory>

namespace quillon {

namespace {

// One month before the first payment (the same day, or the month's last when it is shorter).
DateNumber startDate(DateNumber first) {
    // No first payment date gives no start date, passed on as 0.
    if (first == 0) {
        return 0;
    }
    // January steps back to December of the year before. The day is capped by the length of the
    // new month, so a first payment on 31 March 2031 gives 28 February 2031.
    const int m = month(first) == 1 ? 12 : month(first) - 1;
    const int y = month(first) == 1 ? year(first) - 1 : year(first);
    const DateNumber start = date(m, std::min(day(first), daysInMonth(m, y)), y, y);
    // A result that is not a positive date number is turned into 0, the same value as no date.
    return start > 0 ? start : 0;
}

// Puts a point 0 with the full loan amount before the rows, so the series has one point more than
// there are payments and its front() exists even without rows.
std::vector<SeriesPoint> balanceOf(const LoanRecord& mov, const std::vector<ScheduleRow>& rows) {
    std::vector<SeriesPoint> points;
    points.reserve(rows.size() + 1);
    points.push_back({0, startDate(paymentDate(mov, 1)), mov.amount()});
    for (const ScheduleRow& row : rows) {
        points.push_back({row.number, row.date, row.remainingPrincipal});
    }
    return points;
}

// Compares payment numbers and balances but not dates. Series of different length are unequal, as
// when extra payments end the schedule sooner.
bool sameBalances(const std::vector<SeriesPoint>& a, const std::vector<SeriesPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SeriesPoint& x, const SeriesPoint& y) {
                          return x.number == y.number && x.value == y.value;
                      });
}

} // namespace

namespace {

// The series of a loan `calculate` has just computed into `loan` and `loanWork`, copies the
// caller owns: its plain schedule starts from a copy of them, then they are walked in place.
LoanChartSeries seriesOfCalculatedCopy(LoanRecord& loan, WorkingStorage& loanWork,
                                       const Clock& clock, const RateChanges& rateChanges) {
    LoanChartSeries series;
    series.name = std::string(trimmedRight(loan.title()));
    // The copies must be taken before the walk below, which works on `loan` and `loanWork` in
    // place; the plain schedule has to start from the calculated state, not from the walked one.
    auto plain = std::make_unique<LoanRecord>(loan);
    auto plainWork = std::make_unique<WorkingStorage>(loanWork);
    if (CalcOutcome walked = walkCalculatedTable(loan, loanWork, clock); !walked.ok()) {
        // A refusal here returns the name and the outcome with the series still empty.
        series.outcome = std::move(walked);
        return series;
    }
    series.periodsPerYear = scheduledPeriodsPerYear(loan);
    series.byDate = sameText(loan.payCycle(), "Monthly") && paymentDate(loan, 1) != 0;
    const std::vector<ScheduleRow> rows = scheduleRows(loan, loanWork, false);
    series.balance = balanceOf(loan, rows);
    series.cumulativeInterest.reserve(rows.size() + 1);
    // Interest starts at zero on the balance's start date, so both series share their point
    // numbers. Payment and rate have no point 0, as they exist only with a payment.
    series.cumulativeInterest.push_back({0, series.balance.front().date, Decimal()});
    series.regularPayment.reserve(rows.size());
    series.rate.reserve(rows.size());
    for (const ScheduleRow& row : rows) {
        series.cumulativeInterest.push_back({row.number, row.date, row.cumulativeInterest});
        series.regularPayment.push_back({row.number, row.date, row.regularPayment});
        series.rate.push_back({row.number, row.date, row.rate});
    }
    // Looks for a step marked as applied; steps merely present in the list do not count.
    series.rateChanges = std::any_of(loanWork.rateSteps.begin(), loanWork.rateSteps.end(),
                                     [](const RateStep& step) { return step.applied; });
    // An index below 1 is raised to 1 before the cast, as a negative one would become a huge
    // unsigned number. Past the last row `today` keeps its default, and rows[current - 1] is not
    // read.
    if (const auto current = static_cast<std::size_t>(std::max(loan.todayIndex(), 1));
        current <= rows.size()) {
        series.today = {static_cast<int>(current), rows[current - 1].date, Decimal()};
    }
    // These are the schedule's own yearly rows, made by a second call; the calendar years further
    // down are built from the per-payment rows instead.
    for (const ScheduleRow& row : scheduleRows(loan, loanWork, true)) {
        series.years.push_back({row.number, row.interest, row.principalPaid});
    }

    // Has to run before the calendar years, which take the plain regular payment from plainWork.
    // If it fails, the outcome says so while the series filled up to here stay in the result.
    if (CalcOutcome done = makePlainSchedule(*plain, *plainWork, clock, rateChanges); !done.ok()) {
        series.outcome = std::move(done);
        return series;
    }
    // Bars need no PMI: every payment counts as carrying it.
    for (const CalendarYear& y : calendarYears(loan, rows, plainWork->payment.value(),
                                               static_cast<std::int32_t>(rows.size()))) {
        series.calendarYears.push_back({y.year, y.interest, y.principal});
    }
    std::vector<SeriesPoint> plainBalance =
        balanceOf(*plain, scheduleRows(*plain, *plainWork, false));
    // An empty plainBalance means that the plain schedule has the same balances as the loan's own,
    // so there is no second line to tell apart.
    if (!sameBalances(plainBalance, series.balance)) {
        series.plainBalance = std::move(plainBalance);
    }
    return series;
}

} // namespace

LoanChartSeries loanChartSeries(const LoanRecord& mov, const WorkingStorage& work,
                                const Clock& clock, const RateChanges& rateChanges) {
    // The working copies are large (every period's figures): kept off the stack.
    auto loan = std::make_unique<LoanRecord>(mov);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    // The calculation runs on the copies, so the caller's record and working storage stay as they
    // were, also when it is refused.
    if (CalcOutcome shown = calculate(*loan, *loanWork, clock, rateChanges); !shown.ok()) {
        LoanChartSeries refused;
        refused.name = std::string(trimmedRight(mov.title()));
        refused.outcome = std::move(shown);
        return refused;
    }
    return seriesOfCalculatedCopy(*loan, *loanWork, clock, rateChanges);
}

// Skips `calculate`, so `calculated` and `work` must already be its results, and belong together.
// The same rate changes should be passed as were used there, since the plain schedule is made with
// them.
LoanChartSeries calculatedLoanChartSeries(const LoanRecord& calculated, const WorkingStorage& work,
                                          const Clock& clock, const RateChanges& rateChanges) {
    auto loan = std::make_unique<LoanRecord>(calculated);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    return seriesOfCalculatedCopy(*loan, *loanWork, clock, rateChanges);
}

} // namespace quillon
