// SPDX-License-Identifier: GPL-3.0-or-later
// Adjustable-rate plans against plans worked by hand: each expected rate below is the worked
// figure of its adjustment, written out in the case.
#include "core/adjustable_rate_plan.hpp"
#include "fixtures/loan_builder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillon {
namespace {

using testing::dec;

AnnualRate rate(const char* text) {
    AnnualRate value;
    [[maybe_unused]] const bool fits = value.store(dec(text));
    return value;
}

std::vector<std::string> ratesOf(const RateChanges& changes) {
    std::vector<std::string> rates;
    for (const RateChange& change : changes) {
        rates.push_back(change.rate.value().toFixed(3));
    }
    return rates;
}

AdjustableRatePlan fiveOne(IndexPath path) {
    return {.fixedYears = 5,
            .adjustmentMonths = 12,
            .index = rate("4.5"),
            .margin = rate("2.75"),
            .firstCap = rate("2"),
            .periodicCap = rate("2"),
            .lifetimeCap = rate("5"),
            .floor = std::nullopt,
            .indexPath = path,
            .indexMove = rate("0")};
}

TEST(AdjustableRatePlan, FullyIndexedRateIsTheNearestEighth) {
    const struct {
        const char* index;
        const char* margin;
        const char* expected;
    } cases[] = {
        {"4.5", "2.75", "7.250"},   // on an eighth
        {"4.437", "2.75", "7.125"}, // 7.187: .062 above 7.125, .063 below 7.25
        {"4.438", "2.75", "7.250"}, // 7.188: .063 above, .062 below
        {"4.55", "2.75", "7.250"},  // 7.3: .05 above 7.25
        {"4.6", "2.75", "7.375"},   // 7.35: .025 below 7.375
        {"-3", "2", "-1.000"},      // a negative sum on an eighth
        {"-2.063", "2", "-0.125"},  // -0.063: .062 above -0.125, .063 below 0
        {"-2.062", "2", "0.000"},   // -0.062
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fullyIndexedRate(rate(c.index), rate(c.margin)).value().toFixed(3), c.expected)
            << c.index << " + " << c.margin;
    }
}

// The 5/1 plan at 6 %: index 4.5, margin 2.75 (7.25 fully indexed), caps 2/2/5 (at most 11 %).
TEST(AdjustableRatePlan, TheThreeIndexPathsOfAFiveOnePlan) {
    const AnnualRate start = rate("6");
    const RateChanges worst = planRateChanges(fiveOne(IndexPath::WorstCase), start, 30, 12);
    // 6 + 2 = 8, 8 + 2 = 10, 10 + 2 = 12 held at 6 + 5 = 11, and 11 ever after.
    ASSERT_EQ(worst.size(), 25u); // months 60, 72, ..., 348
    std::vector<std::string> worstRates(25, "11.000");
    worstRates[0] = "8.000";
    worstRates[1] = "10.000";
    EXPECT_EQ(ratesOf(worst), worstRates);
    for (std::size_t j = 0; j < worst.size(); ++j) {
        EXPECT_EQ(worst[j].period, static_cast<std::int32_t>(61 + 12 * j));
        EXPECT_EQ(worst[j].date, 0);
    }

    // Stays: 7.25 is within 6 +- 2, and stays.
    const RateChanges stays = planRateChanges(fiveOne(IndexPath::Stays), start, 30, 12);
    EXPECT_EQ(ratesOf(stays), std::vector<std::string>(25, "7.250"));

    // Moves by +1 with caps 2/1/5: fully indexed 8.25, 9.25, 10.25, 11.25, 12.25;
    // first capped at 6 + 2 = 8, then 8 + 1 = 9, 10, 11, and 11 (lifetime) from there.
    AdjustableRatePlan rising = fiveOne(IndexPath::Moves);
    rising.periodicCap = rate("1");
    rising.indexMove = rate("1");
    const auto risingRates = ratesOf(planRateChanges(rising, start, 10, 12));
    EXPECT_EQ(risingRates,
              (std::vector<std::string>{"8.000", "9.000", "10.000", "11.000", "11.000"}));

    // Moves by -1: 6.25, 5.25, 4.25, 3.25, then 2.25 and 1.25 held at the floor, the margin.
    AdjustableRatePlan falling = fiveOne(IndexPath::Moves);
    falling.indexMove = rate("-1");
    EXPECT_EQ(ratesOf(planRateChanges(falling, start, 11, 12)),
              (std::vector<std::string>{"6.250", "5.250", "4.250", "3.250", "2.750", "2.750"}));
    // A floor of its own: 4.25, then 3.25 held at 4.
    falling.floor = rate("4");
    EXPECT_EQ(ratesOf(planRateChanges(falling, start, 9, 12)),
              (std::vector<std::string>{"6.250", "5.250", "4.250", "4.000"}));
}

TEST(AdjustableRatePlan, TheCapsHoldTheRateOnTheWayDownToo) {
    // 7/6 at 9 %: fully indexed 2 + 2.5 = 4.5; caps 1/1/6: 8, 7, 6, 5, 4.5.
    const AdjustableRatePlan plan{.fixedYears = 7,
                                  .adjustmentMonths = 6,
                                  .index = rate("2"),
                                  .margin = rate("2.5"),
                                  .firstCap = rate("1"),
                                  .periodicCap = rate("1"),
                                  .lifetimeCap = rate("6"),
                                  .floor = std::nullopt,
                                  .indexPath = IndexPath::Stays,
                                  .indexMove = rate("0")};
    const RateChanges changes = planRateChanges(plan, rate("9"), 10, 12);
    // Months 84, 90, ..., 114: six adjustments before the end of the tenth year.
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(ratesOf(changes),
              (std::vector<std::string>{"8.000", "7.000", "6.000", "5.000", "4.500", "4.500"}));
    EXPECT_EQ(changes[0].period, 85);
    EXPECT_EQ(changes[1].period, 91);
}

TEST(AdjustableRatePlan, AdjustmentsFallOnThePaymentThatStartsTheirMonth) {
    const AdjustableRatePlan plan = fiveOne(IndexPath::Stays);
    // Month 60 starts at payment 1 + 60 x S / 12, rounded up.
    const struct {
        int periodsPerYear;
        std::int32_t first;
        std::int32_t second;
    } cases[] = {{12, 61, 73},   {26, 131, 157}, {24, 121, 145},
                 {52, 261, 313}, {2, 11, 13},    {1, 6, 7}};
    for (const auto& c : cases) {
        const RateChanges changes = planRateChanges(plan, rate("6"), 30, c.periodsPerYear);
        ASSERT_GE(changes.size(), 2u);
        EXPECT_EQ(changes[0].period, c.first) << c.periodsPerYear;
        EXPECT_EQ(changes[1].period, c.second) << c.periodsPerYear;
    }
    // A term no longer than the fixed period never adjusts.
    EXPECT_TRUE(planRateChanges(plan, rate("6"), 5, 12).empty());
    // 7 months on a weekly loan: 7 x 52 / 12 = 30.33, so payment 32.
    AdjustableRatePlan monthly = plan;
    monthly.fixedYears = 0;
    monthly.adjustmentMonths = 7;
    EXPECT_EQ(planRateChanges(monthly, rate("6"), 1, 52)[1].period, 32);
}

TEST(AdjustableRatePlan, PlansNoLoanCanHaveAreRefused) {
    AdjustableRatePlan plan = fiveOne(IndexPath::Stays);
    EXPECT_FALSE(invalidPlan(plan).has_value());
    plan.adjustmentMonths = 0;
    EXPECT_EQ(invalidPlan(plan), "The adjustable rate must adjust every 1 month or more.");
    plan = fiveOne(IndexPath::Stays);
    plan.lifetimeCap = rate("-1");
    EXPECT_EQ(invalidPlan(plan), "The caps of the adjustable rate must not be negative.");
    plan = fiveOne(IndexPath::Stays);
    plan.fixedYears = -1;
    EXPECT_EQ(invalidPlan(plan), "The fixed period of the adjustable rate must not be negative.");
}

} // namespace
} // namespace quillon
