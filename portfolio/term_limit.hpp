// SPDX-License-Identifier: GPL-3.0-or-later
// The longest term a loan can have: its schedule holds at most 1560 payments, so a term is
// refused when its years times the pay cycle's payments per year would need more.
#pragma once

#include "core/loan_record.hpp"

#include <cstdint>
#include <string>

namespace quillon {

// Empty when a term of `years` fits the schedule of `mov`'s pay cycle (resolved as the
// calculation will resolve it; `mov` itself is not changed); otherwise a sentence for the user
// saying how many payments the term needs and how many fit.
std::string termRefusal(std::int64_t years, const LoanRecord& mov);

} // namespace quillon
