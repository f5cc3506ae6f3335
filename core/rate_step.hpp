// SPDX-License-Identifier: GPL-3.0-or-later
// A rate change as the calculation applies it: the period it starts at, the rate priced for the
// loan's compounding, and the regular payment the schedule pass recast there.
#pragma once

#include "core/rate_change.hpp"

#include <cstdint>

namespace quillon {

struct RateStep {
    // Scheduled period the new rate starts at, 1 .. 1560.
    std::int32_t period = 0;
    AnnualRate rate;
    // Effective rate per scheduled period (REAL), as INTEREST is priced.
    double interest = 0.0;
    // Effective rate per period of the payment's pricing: `interest` but for the two
    // half-payment cycles, whose payment is priced monthly and then halved.
    double pricingInterest = 0.0;
    // What the two rates were priced for: scheduled periods, pricing periods and compounding
    // periods a year. The same rate priced for the same loan prices the same, so a calculation
    // takes the figures of an earlier one's step rather than pricing them again.
    int scheduledPerYear = 0;
    int pricedPerYear = 0;
    int compoundsPerYear = 0;
    // The regular payment from `period` on (cents), as the most recent pass recast it; 0 when
    // the pass has not reached it.
    std::int64_t paymentUnits = 0;
    // What the payment was recast from: the principal owed, the periods left and the extra
    // payment (cents). A pass that finds the same three recasts to the same payment and takes
    // it (recastFrom set) instead of pricing it again.
    bool recastFrom = false;
    double recastOwed = 0.0;
    std::int32_t recastLeft = 0;
    std::int64_t recastExtraUnits = 0;
    // Whether the most recent pass recast the payment here: false for a change the loan did not
    // reach running (paid off before its period, or at it by the payment before it).
    bool applied = false;
};

} // namespace quillon
