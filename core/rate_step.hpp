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
    // The regular payment from `period` on (cents), as the most recent pass recast it; 0 when
    // the pass has not reached it.
    std::int64_t paymentUnits = 0;
    // Whether the most recent pass recast the payment here: false for a change the loan did not
    // reach running (paid off before its period, or at it by the payment before it).
    bool applied = false;
};

} // namespace quillon
