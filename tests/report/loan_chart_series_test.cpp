// SPDX-License-Identifier: GPL-3.0-or-later
// The series behind the charts against the golden tables' text and against the schedule's rows
// for every pay cycle.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace quillon {
namespace {

using testing::acceptedLoan;
using testing::day;
using testing::dec;
using testing::LoanEntry;
using testing::onCycle;
using testing::SampleLoan;

// The whitespace-separated fields of a golden table's rows, commas dropped.
std::vector<std::vector<std::string>> goldenRows(const char* name) {
    // The folder is found from this source file's own path, so the source tree has to be there
    // when the test runs. A table that cannot be opened gives no rows rather than an error; the
    // size checks in the caller are what turn that into a failure.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "golden" / name);
    std::vector<std::vector<std::string>> rows;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // The count goes first in the condition so that it rises for each line read, skipped or
        // not; the first three lines are headings. The "\r" lets a blank line with a CRLF ending
        // still count as blank.
        if (++lineNumber <= 3 || line.find_first_not_of(" \r") == std::string::npos ||
            line.starts_with("Total")) {
            continue;
        }
        // Reading by >> also drops a trailing CR, so the last field, which the callers take with
        // back(), is a bare number.
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) {
            std::erase(field, ',');
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

const LoanEntry kGolden = testing::goldenLoan();

TEST(LoanChartSeries, BalanceAndBarsAreTheGoldenTables) {
    struct Case {
        const char* table;
        const char* yearly;
        LoanEntry loan;
    };
    // The second loan has no yearly table: its nullptr skips the comparison of the bars below.
    for (const Case& c : {Case{"monthly_by_date.txt", "monthly_yearly.txt", kGolden},
                          Case{"half_biweekly_by_number.txt", nullptr,
                               onCycle(kGolden, "Bi-Weekly: 1/2 monthly payment")}}) {
        SCOPED_TRACE(c.table);
        const SampleLoan s = acceptedLoan(c.loan);
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        ASSERT_TRUE(series.outcome.ok()) << series.outcome.reason();
        const auto rows = goldenRows(c.table);
        // The balance has one point more than the table has rows, because point 0 is the amount
        // before any payment. Row k, counted from 0, is therefore point k + 1. The assertion also
        // keeps the loop from indexing past the shorter of the two.
        ASSERT_EQ(series.balance.size(), rows.size() + 1);
        EXPECT_EQ(series.balance.front().number, 0);
        EXPECT_EQ(series.balance.front().value, dec("187500"));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(series.balance[k + 1].number, static_cast<int>(k + 1));
            EXPECT_EQ(series.balance[k + 1].value, dec(rows[k].back())) << "payment " << k + 1;
        }
        EXPECT_TRUE(series.balance.back().value.isZero());
        EXPECT_TRUE(series.plainBalance.empty());
        if (c.yearly != nullptr) {
            const auto years = goldenRows(c.yearly);
            ASSERT_EQ(series.years.size(), years.size());
            for (std::size_t y = 0; y < years.size(); ++y) {
                EXPECT_EQ(series.years[y].year, static_cast<int>(y + 1));
                // Columns are taken by position: 2 is the year's interest and 3 the principal
                // paid. A change to the golden table's layout has to be followed here.
                EXPECT_EQ(series.years[y].interest, dec(years[y][2])) << "year " << y + 1;
                EXPECT_EQ(series.years[y].principalPaid, dec(years[y][3])) << "year " << y + 1;
            }
        }
    }
}

// The expected values here are computed, not stored: balances, interest and years come from
// scheduleRows, the counts and the total from loanTotals. Fixed figures are checked only in the
// golden test above.
TEST(LoanChartSeries, AreTheScheduleAndThePlainScheduleForEveryPayCycle) {
    // Most cycles appear with and without an extra payment, since that decides whether a plain
    // line is expected. The last loan covers a zero rate and a missing first payment date
    // together.
    const LoanEntry cases[] = {
        kGolden,
        onCycle(kGolden, "Monthly", "250"),
        onCycle(kGolden, "Weekly"),
        onCycle(kGolden, "Weekly", "40"),
        onCycle(kGolden, "Bi-Weekly", "25"),
        onCycle(kGolden, "Bi-Weekly: 1/2 monthly payment", "100"),
        onCycle(kGolden, "Bi-Monthly"),
        onCycle(kGolden, "Bi-Monthly: 1/2 monthly payment", "60"),
        onCycle(kGolden, "Bi-Annual"),
        onCycle(kGolden, "Annually", "1000"),
        LoanEntry{.amount = "1000", .rate = "0", .term = 2, .first = 0},
    };
    for (const LoanEntry& loan : cases) {
        SCOPED_TRACE(loan.cycle + " extra " + loan.extra);
        const SampleLoan s = acceptedLoan(loan);
        const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
        ASSERT_TRUE(series.outcome.ok()) << series.outcome.reason();
        const LoanTotals totals = loanTotals(s.mov, *s.work, testing::fixedToday());
        ASSERT_TRUE(totals.outcome.ok());

        // The table is run on copies, so the loan that the series and totals were taken from stays
        // as it was. The rows and the years are then both read from these copies.
        LoanRecord mov = s.mov;
        auto work = std::make_unique<WorkingStorage>(*s.work);
        ASSERT_TRUE(amortizationTable(mov, *work, testing::fixedToday(), false).outcome.ok());
        const auto rows = scheduleRows(mov, *work, false);
        const auto years = scheduleRows(mov, *work, true);

        // A weekly loan is not charted by date even though it has a first payment date, and
        // neither is a loan whose first date is 0.
        EXPECT_EQ(series.byDate, loan.cycle == "Monthly" && loan.first != 0);
        ASSERT_EQ(series.balance.size(), rows.size() + 1);
        ASSERT_EQ(series.cumulativeInterest.size(), rows.size() + 1);
        EXPECT_EQ(series.balance.front().value, dec(loan.amount));
        EXPECT_TRUE(series.cumulativeInterest.front().value.isZero());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(series.balance[k + 1].number, rows[k].number);
            EXPECT_EQ(series.balance[k + 1].date, rows[k].date);
            EXPECT_EQ(series.balance[k + 1].value, rows[k].remainingPrincipal);
            EXPECT_EQ(series.cumulativeInterest[k + 1].value, rows[k].cumulativeInterest);
        }
        EXPECT_EQ(series.balance.back().number, totals.schedule.noPayments);
        EXPECT_TRUE(series.balance.back().value.isZero());
        EXPECT_EQ(series.cumulativeInterest.back().value, totals.schedule.totalInterest.value());
        ASSERT_EQ(series.years.size(), years.size());
        for (std::size_t y = 0; y < years.size(); ++y) {
            EXPECT_EQ(series.years[y].interest, years[y].interest);
            EXPECT_EQ(series.years[y].principalPaid, years[y].principalPaid);
        }

        // The text itself is compared, so a case without an extra payment must spell it "0";
        // "0.00" would be sent to the other branch and expected to have a plain line.
        if (loan.extra == "0") {
            EXPECT_TRUE(series.plainBalance.empty());
        } else {
            // The plain line is as long as the schedule without extras, so its length comes from
            // totals.plain and not from the rows above.
            ASSERT_EQ(series.plainBalance.size(),
                      static_cast<std::size_t>(totals.plain.noPayments) + 1);
            EXPECT_EQ(series.plainBalance.front().value, dec(loan.amount));
            EXPECT_EQ(series.plainBalance.back().number, totals.plain.noPayments);
            EXPECT_TRUE(series.plainBalance.back().value.isZero());
        }
    }
}

// The plain line of a loan with extra payments is the balance of the same loan without them.
TEST(LoanChartSeries, PlainLineIsTheLoanWithoutItsExtraPayment) {
    const SampleLoan extra = acceptedLoan(onCycle(kGolden, "Weekly", "40"));
    const SampleLoan plain = acceptedLoan(onCycle(kGolden, "Weekly"));
    const LoanChartSeries withExtra =
        loanChartSeries(extra.mov, *extra.work, testing::fixedToday());
    const LoanChartSeries without = loanChartSeries(plain.mov, *plain.work, testing::fixedToday());
    ASSERT_EQ(withExtra.plainBalance.size(), without.balance.size());
    for (std::size_t k = 0; k < without.balance.size(); ++k) {
        EXPECT_EQ(withExtra.plainBalance[k].value, without.balance[k].value) << k;
        EXPECT_EQ(withExtra.plainBalance[k].date, without.balance[k].date) << k;
    }
}

TEST(LoanChartSeries, StartOneMonthBeforeTheFirstPayment) {
    struct Case {
        DateNumber first;
        DateNumber start;
    };
    // 31 March goes back to 28 February, the last day of that month in 2001, and 10 January
    // crosses into the year before.
    for (const Case c :
         {Case{day(2001, 3, 15), day(2001, 2, 15)}, Case{day(2001, 3, 31), day(2001, 2, 28)},
          Case{day(2001, 1, 10), day(2000, 12, 10)}}) {
        LoanEntry loan = kGolden;
        loan.first = c.first;
        const SampleLoan s = acceptedLoan(loan);
        EXPECT_EQ(loanChartSeries(s.mov, *s.work, testing::fixedToday()).balance.front().date,
                  c.start);
    }
}

TEST(LoanChartSeries, ARefusedLoanHasItsReasonAndNoSeries) {
    // 31 years of weekly payments need 1612 periods: refused when shown, and again here.
    SampleLoan s;
    // The record is filled directly, without acceptedLoan, so loanChartSeries itself has to meet
    // the loan that does not fit.
    testing::fill(s.mov, onCycle(LoanEntry{.term = 31}, "Weekly"));
    const LoanChartSeries series = loanChartSeries(s.mov, *s.work, testing::fixedToday());
    EXPECT_FALSE(series.outcome.ok());
    // 1560 is 30 years of 52 weeks. Only the number is looked for, so the reason's wording can
    // change freely.
    EXPECT_NE(series.outcome.reason().find("1560"), std::string::npos) << series.outcome.reason();
    EXPECT_TRUE(series.balance.empty());
}

TEST(LoanChartSeries, ChangeNothingOfTheLoanShown) {
    // The extra payment matters: with it the series also needs the plain schedule, so both
    // calculations get the chance to disturb the loan.
    const SampleLoan s = acceptedLoan(onCycle(kGolden, "Monthly", "100"));
    const LoanRecord before = s.mov;
    // A const s does not protect what its work pointer leads to, hence this full copy from before
    // the call. The record is compared whole afterwards, the storage by one array element and the
    // interest total.
    const auto workBefore = std::make_unique<WorkingStorage>(*s.work);
    (void)loanChartSeries(s.mov, *s.work, testing::fixedToday());
    EXPECT_TRUE(s.mov == before);
    EXPECT_EQ(s.work->principalArray[2], workBefore->principalArray[2]);
    EXPECT_EQ(s.work->totalInterest, workBefore->totalInterest);
}

} // namespace
} // namespace quillon
