// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's Export without its window: the CSV of a loan's table on copies, refused as the
// table is, and the file name proposed for it.
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"
#include "report/schedule_rows.hpp"
#include "viewer/schedule_export.hpp"

#include <gtest/gtest.h>

namespace quillon::testing {
namespace {

TEST(ScheduleExport, TheCsvIsTheTablesRowsAndLeavesTheLoanAsItWas) {
    const Clock& clock = fixedToday();
    SampleLoan loan = shownLoan({.amount = "150000", .term = 15, .cycle = "Bi-Weekly"}, clock);
    const LoanRecord before = loan.mov;
    const ScheduleCsv csv = scheduleCsv(loan.mov, *loan.work, clock, false);
    ASSERT_TRUE(csv.outcome.ok());
    EXPECT_TRUE(loan.mov == before);

    SampleLoan tabled = shownLoan({.amount = "150000", .term = 15, .cycle = "Bi-Weekly"}, clock);
    ASSERT_TRUE(amortizationTable(tabled.mov, *tabled.work, clock, false).outcome.ok());
    EXPECT_EQ(csv.lines, scheduleCsvLines(scheduleRows(tabled.mov, *tabled.work, false), false));
}

// The export is the table of the loan with its rate changes: 6 % for 60 payments of 1,798.65,
// then 8 % and the recast 2,154.63 (recomputed in tests/report/rate_change_schedule_test.cpp).
TEST(ScheduleExport, TheCsvFollowsTheLoansRateChanges) {
    const Clock& clock = fixedToday();
    SampleLoan loan =
        shownLoan({.amount = "300000", .rate = "6", .term = 30, .first = day(2025, 1, 1)}, clock);
    RateChange change{.period = 61, .date = 0, .rate = {}};
    ASSERT_TRUE(change.rate.store(dec("8")));
    const ScheduleCsv csv = scheduleCsv(loan.mov, *loan.work, clock, false, {change});
    ASSERT_TRUE(csv.outcome.ok());
    ASSERT_EQ(csv.lines.size(), 361u);
    EXPECT_TRUE(csv.lines[60].ends_with(",6.000,1798.65")) << csv.lines[60];
    EXPECT_TRUE(csv.lines[61].starts_with("61,2030-01-01,2154.63,")) << csv.lines[61];
    EXPECT_TRUE(csv.lines[61].ends_with(",8.000,2154.63")) << csv.lines[61];
}

TEST(ScheduleExport, ALoanTheTableRefusesIsRefusedWithTheSameSentence) {
    const Clock& clock = fixedToday();
    // 40 years of weekly payments: more periods than the table holds.
    SampleLoan loan = shownLoan({.term = 40, .cycle = "Weekly"}, clock);
    const ScheduleCsv csv = scheduleCsv(loan.mov, *loan.work, clock, false);
    ASSERT_FALSE(csv.outcome.ok());
    EXPECT_TRUE(csv.lines.empty());
    SampleLoan tabled = shownLoan({.term = 40, .cycle = "Weekly"}, clock);
    EXPECT_EQ(csv.outcome.reason(),
              amortizationTable(tabled.mov, *tabled.work, clock, false).outcome.reason());
}

TEST(ScheduleExport, TheProposedNameIsTheLoansName) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Our house", "Our house.csv"},
        {"  Cabin  ", "Cabin.csv"},
        {"", "schedule.csv"},
        {"1/2 share", "1_2 share.csv"},
        {"Maison à Lyon", "Maison à Lyon.csv"},
    };
    for (const auto& c : cases) {
        LoanRecord mov;
        mov.setTitle(c.title);
        EXPECT_EQ(exportFileName(mov), c.name) << c.title;
    }
}

} // namespace
} // namespace quillon::testing
