// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command's report: the report pass, the year sums and the three forms of the
// table, as lines.
#include "core/calculate.hpp"
#include "core/pictures.hpp"
#include "fixtures/loan_builder.hpp"
#include "report/amort_writer.hpp"
#include "report/amortization.hpp"
#include "report/report_pass.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::dec;
using testing::LoanEntry;

const std::string kByDateHeader =
    "Date        Payment    Interest     Princ. Paid   Princ. Remaining";
const std::string kByNumberHeader =
    "Payment#    Payment    Interest     Princ. Paid   Princ. Remaining";
const std::string kYearlyHeader = "Year     Payment    Interest     Princ. Paid   Princ. Remaining";

class Amortization : public ::testing::Test {
protected:
    // Shows the loan (one calculation), then runs the amortization command.
    std::vector<std::string> table(const LoanEntry& loan, bool yearly = false) {
        testing::fill(mov, loan);
        EXPECT_TRUE(calculate(mov, work, testing::fixedToday()).ok());
        AmortizationTable result = amortizationTable(mov, work, testing::fixedToday(), yearly);
        EXPECT_TRUE(result.outcome.ok()) << result.outcome.reason();
        return result.lines;
    }
    static std::vector<std::string> rows(const std::vector<std::string>& lines) {
        return {lines.begin() + 3, lines.end() - 2};
    }
    // The visible text of column `end` (1-based last column) and `width` characters.
    static std::string column(const std::string& row, int end, int width) {
        return row.substr(static_cast<std::size_t>(end - width), static_cast<std::size_t>(width));
    }

    LoanRecord mov;
    WorkingStorage work;
};

TEST_F(Amortization, MonthlyLoanByDate) {
    const auto lines = table({});
    ASSERT_EQ(lines.size(), 3u + 360u + 2u);
    EXPECT_EQ(lines[0], "Starting Principal =      200,000.00");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], kByDateHeader);
    EXPECT_EQ(kByDateHeader.size(), 66u);
    const auto body = rows(lines);
    EXPECT_EQ(body.front(), "01-00      1,264.14    1,083.33         180.81          199,819.19");
    for (const std::string& row : body) {
        ASSERT_EQ(row.size(), 66u) << row;
    }
    // The last row carries the final payment (the balance without its interest) and 0.00.
    EXPECT_EQ(column(body.back(), 5, 5), "12-29");
    EXPECT_EQ(column(body.back(), 19, 13), formatDecimal(mov.pmtArray(360), "n13.2"));
    EXPECT_EQ(column(body.back(), 66, 15), "           0.00");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(),
              "Total Interest:  " + formatDecimal(work.totalInterest.value(), "n15.2"));

    // The total interest exceeds the payments less the amount by the last period's interest,
    // which is counted but not paid (up to the cent rounding of each addition).
    Decimal payments;
    for (int k = 1; k <= 360; ++k) {
        payments = payments + mov.pmtArray(k);
    }
    const Decimal unpaid = work.totalInterest.value() - (payments - mov.amount());
    EXPECT_NEAR(unpaid.toReal(), work.pmtInterestArray[360].toReal(), 0.05);
    EXPECT_GT(work.pmtInterestArray[360].toReal(), 6.0);
}

TEST_F(Amortization, YearlyFormMatchesTheMonthlyRows) {
    const auto monthly = rows(table({}));
    const WorkingStorage byMonth = work;
    const auto lines = table({}, true);
    EXPECT_EQ(lines[2], kYearlyHeader);
    EXPECT_EQ(kYearlyHeader.size(), 63u);
    const auto years = rows(lines);
    ASSERT_EQ(years.size(), 30u);
    for (std::size_t y = 1; y <= 30; ++y) {
        SCOPED_TRACE(y);
        const std::string& row = years[y - 1];
        ASSERT_EQ(row.size(), 70u);
        EXPECT_EQ(column(row, 4, 4), formatInteger(static_cast<std::int64_t>(y), "n4"));
        // Princ. Remaining of year y is that of its twelfth month.
        EXPECT_EQ(column(row, 70, 15), column(monthly[12 * y - 1], 66, 15));
        // The year's payments are the sum of its months'.
        Decimal paid;
        Decimal interest;
        for (std::size_t k = 12 * y - 11; k <= 12 * y; ++k) {
            paid = paid + mov.pmtArray(static_cast<int>(k));
            interest = interest + byMonth.pmtInterestArray[static_cast<int>(k)].value();
        }
        EXPECT_EQ(column(row, 19, 13), formatDecimal(paid, "n13.2"));
        // Rounded to the cent after each addition, the year's interest stays within a few
        // cents of the exact sum.
        EXPECT_NEAR(work.yearInterest[static_cast<int>(y)].value().toReal(), interest.toReal(),
                    0.06);
        EXPECT_EQ(column(row, 51, 11),
                  formatDecimal(work.yearPrincipal[static_cast<int>(y)].value() -
                                    work.yearInterest[static_cast<int>(y)].value(),
                                "n(11.2)"));
    }
}

TEST_F(Amortization, ExtraPaymentEndsBothFormsEarly) {
    const auto monthly = rows(table({.extra = "500"}));
    const int payoff = mov.payoffPeriod();
    ASSERT_LT(payoff, 360);
    ASSERT_EQ(monthly.size(), static_cast<std::size_t>(payoff));
    EXPECT_EQ(column(monthly.back(), 66, 15), "           0.00");
    const auto years = rows(table({.extra = "500"}, true));
    ASSERT_EQ(years.size(), static_cast<std::size_t>((payoff + 11) / 12));
    EXPECT_EQ(column(years.back(), 70, 15), "           0.00");
    EXPECT_NE(column(years[years.size() - 2], 70, 15), "           0.00");
}

TEST_F(Amortization, HalfMonthlyBiWeeklyByNumber) {
    const auto lines = table({.cycle = "Bi-Weekly: 1/2 monthly payment"});
    EXPECT_EQ(lines[2], kByNumberHeader);
    const auto body = rows(lines);
    // 26 half payments a year pay off well before the 780 scheduled periods.
    EXPECT_EQ(body.size(), static_cast<std::size_t>(mov.payoffPeriod()));
    EXPECT_LT(mov.payoffPeriod(), 780);
    for (std::size_t k = 1; k <= body.size(); ++k) {
        ASSERT_EQ(column(body[k - 1], 4, 4), formatInteger(static_cast<std::int64_t>(k), "n4"));
    }
    const auto years = rows(table({.cycle = "Bi-Weekly: 1/2 monthly payment"}, true));
    // A year holds 26 periods: its payments are 26 half payments.
    EXPECT_EQ(column(years.front(), 19, 13), formatDecimal(dec("632.07") * dec("26"), "n13.2"));
    EXPECT_EQ(column(years.front(), 70, 15), formatReal(work.principalArray[27], "n15.2"));
}

// A weekly payment that never clears the balance: every one of the 1560 periods gets a row, and
// the row after period 1560 reads 0.00, as does year 30.
TEST_F(Amortization, WeeklyScheduleThatNeverPaysOff) {
    const auto body = rows(table({.amount = "200004", .cycle = "Weekly"}));
    EXPECT_EQ(mov.payoffPeriod(), 1560);
    ASSERT_EQ(body.size(), 1560u);
    EXPECT_EQ(column(body[1558], 66, 15), formatReal(work.principalArray[1560], "n15.2"));
    EXPECT_EQ(column(body.back(), 66, 15), "           0.00");
    const auto years = rows(table({.amount = "200004", .cycle = "Weekly"}, true));
    ASSERT_EQ(years.size(), 30u);
    EXPECT_EQ(column(years.back(), 70, 15), "           0.00");
}

TEST_F(Amortization, TermZeroHasOnlyTheFrame) {
    const auto lines = table({.term = 0});
    const std::string interest = formatReal(200000.0 * work.interest, "n15.2");
    EXPECT_EQ(lines, (std::vector<std::string>{"Starting Principal =      200,000.00", "",
                                               kByDateHeader, "", "Total Interest:  " + interest}));
    EXPECT_EQ(interest, "       1,083.33");
    const auto yearly = table({.term = 0}, true);
    EXPECT_EQ(yearly.size(), 5u);
    EXPECT_EQ(yearly[2], kYearlyHeader);
}

TEST_F(Amortization, RunningTwiceWritesTheSameTable) {
    testing::fill(mov, {.extra = "250"});
    ASSERT_TRUE(calculate(mov, work, testing::fixedToday()).ok());
    ASSERT_TRUE(mov.setPmtArray(7, dec("10000")));
    const AmortizationTable first = amortizationTable(mov, work, testing::fixedToday(), false);
    const LoanRecord afterFirst = mov;
    const AmortizationTable second = amortizationTable(mov, work, testing::fixedToday(), false);
    ASSERT_TRUE(first.outcome.ok());
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(mov, afterFirst);
    EXPECT_EQ(mov.pmtArray(7), dec("10000"));
}

TEST_F(Amortization, RefusesInterestBeyondItsField) {
    testing::fill(mov, {.amount = "500000000", .rate = "6"});
    ASSERT_TRUE(calculate(mov, work, testing::fixedToday()).ok());
    const AmortizationTable result = amortizationTable(mov, work, testing::fixedToday(), false);
    EXPECT_EQ(result.outcome.reason(),
              "The interest of payment 1 is too large for the table: at most 6 digits before the "
              "decimal point.");
    EXPECT_TRUE(result.lines.empty());
    // A period further on can be the first too large one.
    testing::fill(
        mov,
        {.amount = "1", .rate = "1000", .term = 1000, .cycle = "Annually", .compound = "Annually"});
    work.interest = 10.0;
    work.payment.setUnits(1000);
    work.noPayments = 7;
    for (int k = 1; k <= 7; ++k) {
        mov.setPmtArrayUnits(k, 0);
    }
    work.oldPayoff = 100;
    EXPECT_EQ(reportPass(mov, work).reason(),
              "The interest of payment 6 is too large for the table: at most 6 digits before the "
              "decimal point.");
}

} // namespace
} // namespace quillon
