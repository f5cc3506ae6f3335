// SPDX-License-Identifier: GPL-3.0-or-later
// Adjustable-rate plans, in whole thousandths of a percent.
#include "core/adjustable_rate_plan.hpp"

#include "core/user_text.hpp"

#include <algorithm>
#include <cstdint>

namespace quillon {

namespace {

// Turns an adjustable-rate plan into rate changes by payment number, counting in whole thousandths
// of a percent, so 6.125 % is 6125. invalidPlan has to pass first, because planRateChanges relies
// on its limits; fullyIndexedRate gives the target of each adjustment except in the worst case.
constexpr std::int64_t kEighth = 125; // 1/8 % in thousandths

AnnualRate rateOf(std::int64_t thousandths) {
    AnnualRate rate;
    rate.setUnits(thousandths);
    return rate;
}

// Floor division: the eighth at or below `units`, also for negative sums.
std::int64_t eighthsBelow(std::int64_t units) {
    // Division truncates toward zero, so a negative remainder needs one more step down: -130 gives
    // -1 rest -5, hence -2, while -250 is exactly -2.
    const std::int64_t quotient = units / kEighth;
    return (units % kEighth < 0) ? quotient - 1 : quotient;
}

} // namespace

AnnualRate fullyIndexedRate(const AnnualRate& index, const AnnualRate& margin) {
    const std::int64_t sum = index.units() + margin.units();
    const std::int64_t below = eighthsBelow(sum);
    const std::int64_t rest = sum - below * kEighth; // 0 .. 124
    // Doubling the rest avoids a fractional half of 125: 6550 is 52 eighths rest 50, and 100 is
    // below 125, giving 6500; 6563 has rest 63, and 126 rounds up to 6625.
    return rateOf((rest * 2 >= kEighth ? below + 1 : below) * kEighth);
}

std::optional<std::string> invalidPlan(const AdjustableRatePlan& plan) {
    if (plan.fixedYears < 0) {
        return userText("Calculation",
                        "The fixed period of the adjustable rate must not be negative.");
    }
    // With an interval of 0 the loop in planRateChanges would never advance.
    if (plan.adjustmentMonths < 1) {
        return userText("Calculation", "The adjustable rate must adjust every 1 month or more.");
    }
    if (plan.margin.units() < 0) {
        return userText("Calculation", "The margin of the adjustable rate must not be negative.");
    }
    if (plan.firstCap.units() < 0 || plan.periodicCap.units() < 0 || plan.lifetimeCap.units() < 0) {
        return userText("Calculation", "The caps of the adjustable rate must not be negative.");
    }
    if (plan.floor && plan.floor->units() < 0) {
        return userText("Calculation", "The floor of the adjustable rate must not be negative.");
    }
    return std::nullopt;
}

RateChanges planRateChanges(const AdjustableRatePlan& plan, const AnnualRate& startRate,
                            int termYears, int periodsPerYear) {
    RateChanges changes;
    const std::int64_t termMonths = static_cast<std::int64_t>(termYears) * 12;
    const std::int64_t ceiling = startRate.units() + plan.lifetimeCap.units();
    const std::int64_t lowest =
        std::max<std::int64_t>((plan.floor ? *plan.floor : plan.margin).units(), 0);
    std::int64_t rate = startRate.units();
    int adjustment = 0;
    // An adjustment on the term's last month boundary is left out: 5/1 over 30 years runs from
    // month 60 to 348, 25 changes.
    for (std::int64_t month = static_cast<std::int64_t>(plan.fixedYears) * 12; month < termMonths;
         month += plan.adjustmentMonths) {
        ++adjustment;
        const std::int64_t cap = (adjustment == 1 ? plan.firstCap : plan.periodicCap).units();
        std::int64_t target = ceiling;
        if (plan.indexPath != IndexPath::WorstCase) {
            const std::int64_t moved =
                plan.indexPath == IndexPath::Moves ? adjustment * plan.indexMove.units() : 0;
            target = fullyIndexedRate(rateOf(plan.index.units() + moved), plan.margin).units();
        }
        // Needs a cap of 0 or more, since clamp requires ordered bounds. Worst case from 6000 with
        // caps 2000, 2000 and 5000: 8000, 10000, then 11000 at the ceiling.
        rate = std::clamp(target, rate - cap, rate + cap);
        // The lower limit is applied last, so it wins where it lies above the ceiling.
        rate = std::max(std::min(rate, ceiling), lowest);
        // Month m starts at payment 1 + ceil(m x S / 12).
        const std::int64_t periods = (month * periodsPerYear + 11) / 12;
        changes.push_back(
            {.period = static_cast<std::int32_t>(1 + periods), .date = 0, .rate = rateOf(rate)});
    }
    return changes;
}

} // namespace quillon
