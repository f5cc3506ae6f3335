// SPDX-License-Identifier: GPL-3.0-or-later
// The loan's calendar years against a recomputation of their own, on a loan that starts in the
// middle of a year, on every pay cycle and with a lump sum, and as the table of text shows them.
#include "core/calculate.hpp"
#include "fixtures/loan_builder.hpp"
#include "report/calendar_year_table.hpp"
#include "report/loan_totals.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::LoanEntry;

struct ExpectedYear {
    int year;
    int payments;
    const char* interest;
    const char* principal;
    const char* extra;
};

// 12,000.00 at 6 % over 2 years, first payment 15 July 2026, compounded as often as it is paid.
LoanEntry midYearLoan(const std::string& cycle) {
    return {.amount = "12000",
            .rate = "6",
            .term = 2,
            .cycle = cycle,
            .compound = "Same as Payment Cycle",
            .first = day(2026, 7, 15)};
}

// The loan calculated as showing it does, its payment `lumpAt` (0: none) raised by `lump` as
// an edit in the payment table keeps it, then its totals.
LoanTotals totalsOf(const LoanEntry& entry, int lumpAt = 0, const char* lump = "0") {
    LoanRecord mov;
    auto work = std::make_unique<WorkingStorage>();
    testing::fill(mov, entry);
    EXPECT_TRUE(calculate(mov, *work, testing::fixedToday()).ok());
    if (lumpAt > 0) {
        EXPECT_TRUE(mov.setPmtArray(lumpAt, mov.pmtArray(lumpAt) + dec(lump)));
        // The regular payment is unchanged, so the calculation keeps the edit.
        EXPECT_TRUE(calculate(mov, *work, testing::fixedToday()).ok());
    }
    return calculatedLoanTotals(mov, *work, testing::fixedToday());
}

void expectYears(const LoanTotals& totals, const std::vector<ExpectedYear>& expected,
                 const char* amount) {
    ASSERT_TRUE(totals.outcome.ok());
    ASSERT_EQ(totals.calendarYears.size(), expected.size());
    Decimal interest;
    Decimal principal;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CalendarYear& got = totals.calendarYears[i];
        SCOPED_TRACE(expected[i].year);
        EXPECT_EQ(got.year, expected[i].year);
        EXPECT_EQ(got.payments, expected[i].payments);
        EXPECT_EQ(got.interest.toFixed(2), expected[i].interest);
        EXPECT_EQ(got.principal.toFixed(2), expected[i].principal);
        EXPECT_EQ(got.extra.toFixed(2), expected[i].extra);
        interest = interest + got.interest;
        principal = principal + got.principal;
    }
    // The years are the whole loan: its Total Interest to the cent, and its amount.
    EXPECT_EQ(interest.toFixed(2), totals.schedule.totalInterest.value().toFixed(2));
    EXPECT_EQ(principal.toFixed(2), amount);
}

// Expected figures: an independent recomputation in Python, tests/report/golden/
// calendar_years_reference.py (decimal module for the decimal steps, floats for the REAL ones,
// the number rules of independent_check.py beside it):
// rate per period = 6 / L / 100 compounded as paid (the half-payment cycles priced monthly, then
// repriced for 24 or 26 periods with monthly compounding), payment = A i / (1 - (1 + i)^-n)
// stored to the cent (halved for the half-payment cycles), the balance walked in floats, each
// period's interest to 5 places and summed to the cent after every addition; the payments dated
// as the CSV dates them (monthly on the first of each following month, weekly and bi-weekly
// every 7 and 14 days, bi-monthly on the 1st and 16th from two weeks after the first, every 6
// and 12 months on the 15th); each year's interest is the running sum at its last payment less
// that at the year before, its principal the balance before its first payment less that after
// its last. The annual loan works by hand: payment 12,000 x 0.06 / (1 - 1.06^-2) = 6,545.24;
// 2026: interest 720.00, principal 6,545.24 - 720.00 = 5,825.24; 2027: interest 6,174.76 x 0.06
// = 370.49, principal the 6,174.76 left.
TEST(CalendarYears, AMidYearLoanOnEveryCycleAgainstARecomputation) {
    const struct {
        const char* cycle;
        std::vector<ExpectedYear> years;
    } cases[] = {
        {"Monthly",
         {{2026, 6, "324.38", "2866.73", "0.00"},
          {2027, 12, "384.87", "5997.34", "0.00"},
          {2028, 6, "55.12", "3135.93", "0.00"}}},
        {"Weekly",
         {{2026, 25, "308.21", "2754.55", "0.00"},
          {2027, 52, "380.27", "5990.24", "0.00"},
          {2028, 27, "52.84", "3255.21", "0.00"}}},
        {"Bi-Weekly",
         {{2026, 13, "320.50", "2866.56", "0.00"},
          {2027, 26, "376.78", "5997.36", "0.00"},
          {2028, 13, "50.90", "3136.08", "0.00"}}},
        {"Bi-Monthly",
         {{2026, 11, "297.37", "2624.35", "0.00"},
          {2027, 24, "392.34", "5982.30", "0.00"},
          {2028, 13, "59.67", "3393.35", "0.00"}}},
        {"Bi-Annual",
         {{2026, 1, "360.00", "2868.32", "0.00"},
          {2027, 2, "459.27", "5997.37", "0.00"},
          {2028, 1, "94.03", "3134.31", "0.00"}}},
        {"Annually",
         {{2026, 1, "720.00", "5825.24", "0.00"}, {2027, 1, "370.49", "6174.76", "0.00"}}},
        {"Bi-Monthly: 1/2 monthly payment",
         {{2026, 11, "296.94", "2628.29", "0.00"},
          {2027, 24, "391.38", "5990.96", "0.00"},
          {2028, 13, "59.13", "3380.75", "0.00"}}},
        // Half the monthly payment every two weeks pays 13 monthly payments a year: paid off
        // with payment 48 of 52.
        {"Bi-Weekly: 1/2 monthly payment",
         {{2026, 13, "316.33", "3140.77", "0.00"},
          {2027, 26, "343.52", "6570.66", "0.00"},
          {2028, 9, "25.72", "2288.57", "0.00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        expectYears(totalsOf(midYearLoan(c.cycle)), c.years, "12000.00");
    }
}

// The same monthly loan with 5,000.00 more on its fifth payment (1 November 2026): paid off in
// August 2027 with 14 payments. Recomputed as above with that payment raised: 2026 takes 299.38
// of interest and 7,891.73 of principal, the lump sum its extra; 2027 the rest, whose final
// payment (the balance alone) is below the regular one and adds no extra.
TEST(CalendarYears, ALumpSumFallsInItsYear) {
    expectYears(totalsOf(midYearLoan("Monthly"), 5, "5000"),
                {{2026, 6, "299.38", "7891.73", "5000.00"}, {2027, 8, "92.02", "4108.27", "0.00"}},
                "12000.00");
}

TEST(CalendarYears, TheTableShowsEachYearUnderItsCaptionsAndMarksThisYear) {
    LoanRecord mov;
    testing::fill(mov, midYearLoan("Monthly"));
    const LoanTotals totals = totalsOf(midYearLoan("Monthly"));
    const AmortizationTable table = calendarYearTable(mov, totals.calendarYears, 2027);
    // The escrow and extra columns of every row, after the blank that would close a negative
    // principal: nothing of them in this loan.
    const std::string nothingElse = "       0.00       0.00       0.00       0.00";
    const std::vector<std::string> expected = {
        "Starting Principal =       12,000.00",
        "",
        "Year    Interest     Principal       PMI      Taxes  Insurance      Extra",
        "2026      324.38     2,866.73" + nothingElse,
        "2027      384.87     5,997.34" + nothingElse,
        "2028       55.12     3,135.93" + nothingElse,
        "",
        // 324.38 + 384.87 + 55.12
        "Total Interest:           764.37",
    };
    EXPECT_EQ(table.lines, expected);
    EXPECT_EQ(table.todayLine, 4);
    // A year without a payment has no row to mark.
    EXPECT_EQ(calendarYearTable(mov, totals.calendarYears, 2030).todayLine, -1);
    EXPECT_EQ(calendarYearOf(totals.calendarYears, 2030), nullptr);
    ASSERT_NE(calendarYearOf(totals.calendarYears, 2028), nullptr);
    EXPECT_EQ(calendarYearOf(totals.calendarYears, 2028)->interest.toFixed(2), "55.12");
}

TEST(CalendarYears, ALoanWithoutAFirstPaymentDateHasNoneAndItsTableSaysSo) {
    LoanEntry undated = midYearLoan("Monthly");
    undated.first = 0;
    const LoanTotals totals = totalsOf(undated);
    ASSERT_TRUE(totals.outcome.ok());
    EXPECT_TRUE(totals.calendarYears.empty());
    LoanRecord mov;
    testing::fill(mov, undated);
    const AmortizationTable table = calendarYearTable(mov, totals.calendarYears, 2026);
    EXPECT_EQ(table.lines,
              (std::vector<std::string>{"Starting Principal =       12,000.00", "",
                                        "No calendar years: the loan has no date of its first "
                                        "payment."}));
    EXPECT_EQ(table.todayLine, -1);
}

} // namespace
} // namespace quillon
