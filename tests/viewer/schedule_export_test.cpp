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
