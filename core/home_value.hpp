// SPDX-License-Identifier: GPL-3.0-or-later
// The home's original value: an input of a loan that its 13,769-byte record has no room for, so
// the portfolio keeps it beside the record. Same digits as the loan amount (MOV:LOCATION).
#pragma once

#include "core/decimal_store.hpp"

namespace quillon {

using HomeValue = StoredDecimal<15, 2>;

// Blank and 0 both mean "not given": the loan then has no PMI end.
inline bool isGiven(const HomeValue& homeValue) {
    return homeValue.units() > 0;
}

} // namespace quillon
