// SPDX-License-Identifier: GPL-3.0-or-later
// The actuarial APR against figures worked out apart from the code: the textbook loan with
// points, loans without costs whose APR is their rate, a pay cycle whose compounding differs,
// and the loans that have none. LibreOffice Calc's RATE checks a table of loans in
// tests/cli/cli_refinance_test.cpp.
#include "core/calculate.hpp"
#include "fixtures/loan_builder.hpp"
#include "report/annual_percentage_rate.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

using testing::dec;
using testing::LoanEntry;

AnnualPercentageRate aprOf(const LoanEntry& entry, const char* charges) {
    LoanRecord mov;
    testing::fill(mov, entry);
    auto work = std::make_unique<WorkingStorage>();
    return annualPercentageRate(mov, *work, testing::fixedToday(), dec(charges));
}

TEST(AnnualPercentageRate, TheTextbookLoanWithTwoPointsComesToAbout6Point19) {
    // 200,000 at 6 % for 30 years: payment 200000 x 0.005 / (1 - 1.005^-360) = 1199.10. Two
    // points (4,000) leave 196,000 financed; the rate per month at which 360 payments of 1199.10
    // are worth 196,000 is 0.0051579 (bisection in Python), x 12 = 6.18947 %.
    const AnnualPercentageRate apr =
        aprOf({.amount = "200000", .rate = "6", .term = 30, .compound = "Monthly"}, "4000");
    ASSERT_TRUE(apr.outcome.ok()) << apr.outcome.reason();
    EXPECT_EQ(apr.amountFinanced.toFixed(2), "196000.00");
    EXPECT_EQ(apr.apr.toFixed(3), "6.189");
}

TEST(AnnualPercentageRate, WithoutCostsItIsTheRateWhenCompoundingMatchesThePayCycle) {
    const struct {
        const char* cycle;
        const char* compound;
        const char* rate;
    } cases[] = {
        {"Monthly", "Monthly", "6.5"},
        {"Weekly", "Same as Payment Cycle", "7.125"},
        {"Bi-Weekly", "Same as Payment Cycle", "5.875"},
        {"Bi-Monthly", "Same as Payment Cycle", "4.25"},
        {"Annually", "Same as Payment Cycle", "9.999"},
        {"Monthly", "Monthly", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        const AnnualPercentageRate apr = aprOf(
            {.amount = "250000", .rate = c.rate, .cycle = c.cycle, .compound = c.compound}, "0");
        ASSERT_TRUE(apr.outcome.ok()) << apr.outcome.reason();
        EXPECT_EQ(apr.apr.toFixed(3), dec(c.rate).toFixed(3));
    }
}

TEST(AnnualPercentageRate, WeeklyPaymentsOnMonthlyCompoundingEarnTheWeeklyEffectiveRate) {
    // 6 % compounded monthly is 1.005^(12/52) - 1 = 0.00115163 a week; x 52 = 5.98850 %. Over 15
    // years (780 weeks) 100,000 pays 194.36 a week (rounded to the cent), and 780 payments of
    // 194.36 are worth 100,000 at 5.98827 % a year (bisection in Python).
    const AnnualPercentageRate apr = aprOf(
        {.amount = "100000", .rate = "6", .term = 15, .cycle = "Weekly", .compound = "Monthly"},
        "0");
    ASSERT_TRUE(apr.outcome.ok()) << apr.outcome.reason();
    EXPECT_EQ(apr.apr.toFixed(3), "5.988");
}

TEST(AnnualPercentageRate, AnExtraPaymentIsTheBorrowersChoiceAndLeavesTheAprAsItIs) {
    LoanEntry loan{.amount = "200000", .rate = "6", .term = 30, .compound = "Monthly"};
    const AnnualPercentageRate plain = aprOf(loan, "4000");
    loan.extra = "250";
    const AnnualPercentageRate withExtra = aprOf(loan, "4000");
    ASSERT_TRUE(withExtra.outcome.ok());
    EXPECT_EQ(withExtra.apr.toFixed(3), plain.apr.toFixed(3));
}

TEST(AnnualPercentageRate, CostsOfTheWholeAmountLeaveNothingFinancedAndNoApr) {
    for (const char* charges : {"200000", "250000"}) {
        const AnnualPercentageRate apr = aprOf({.amount = "200000", .rate = "6"}, charges);
        EXPECT_FALSE(apr.outcome.ok()) << charges;
        EXPECT_NE(apr.outcome.reason().find("nothing is financed"), std::string::npos);
    }
}

TEST(AnnualPercentageRate, TheRatePerPeriodOfLevelPaymentsAndOfNone) {
    // 12 payments of 100.00 repaying 1,000: 100 x (1 - (1 + i)^-12) / i = 1000 at
    // i = 0.0292285408 (bisection in Python).
    const std::vector<std::int64_t> twelve(12, 10'000);
    const auto rate = actuarialRatePerPeriod(twelve, dec("1000"));
    ASSERT_TRUE(rate.has_value());
    EXPECT_NEAR(*rate, 0.0292285408, 1e-10);
    // Payments that repay exactly what was financed cost nothing; less, a negative rate.
    EXPECT_NEAR(*actuarialRatePerPeriod(twelve, dec("1200")), 0.0, 1e-14);
    EXPECT_LT(*actuarialRatePerPeriod(twelve, dec("1300")), 0.0);
    EXPECT_FALSE(actuarialRatePerPeriod({}, dec("1000")).has_value());
    EXPECT_FALSE(actuarialRatePerPeriod(twelve, dec("0")).has_value());
    EXPECT_FALSE(actuarialRatePerPeriod(std::vector<std::int64_t>(12, 0), dec("1")).has_value());
}

TEST(AnnualPercentageRate, ThePeriodRateIsRoundedHalfUpToThreePlaces) {
    // 0.00541625 x 12 x 100 = 6.4995 exactly in decimal: half up to 6.500.
    EXPECT_EQ(annualRateOfPeriodRate(0.00541625, 12).toFixed(3), "6.500");
    EXPECT_EQ(annualRateOfPeriodRate(0.0054162, 12).toFixed(3), "6.499");
}

} // namespace
} // namespace quillon
