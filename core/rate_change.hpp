// SPDX-License-Identifier: GPL-3.0-or-later
// A change of a loan's annual rate: from a payment on, the loan runs at a new rate. A loan's
// rate changes are an input its 13,769-byte record has no room for, so they travel beside the
// record, as the home value does; a loan without changes is the empty list.
#pragma once

#include "core/date_number.hpp"
#include "core/decimal_store.hpp"

#include <cstdint>
#include <vector>

namespace quillon {

// Annual rate in percent with 3 places, as the rate entry takes it.
using AnnualRate = StoredDecimal<7, 3>;

struct RateChange {
    // The payment number the new rate starts at (1 is the first payment), or 0 when `date`
    // says when.
    std::int32_t period = 0;
    // The effective date, read when `period` is 0: the change takes the first payment due on
    // or after it (see firstPeriodOnOrAfter in core/payment_calendar.hpp).
    DateNumber date = 0;
    AnnualRate rate;

    bool operator==(const RateChange&) const = default;
};

// In the order the user gave them: of two changes on one period the later one counts.
using RateChanges = std::vector<RateChange>;

// A loan without changes, for a reference that defaults to none.
inline const RateChanges kNoRateChanges;

} // namespace quillon
