// SPDX-License-Identifier: GPL-3.0-or-later
// The line under the payment of a loan whose rate changes: the payment after its next change,
// at that change's rate, and the highest regular payment with when it starts, such as "From
// 01/2030: 2,345.67 at 8.125 %; highest 2,611.02 from 01/2032". A loan without a first-payment
// date says the payment number ("from payment 85").
#pragma once

#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <string>

namespace quillon {

// For a loan `calculate` has just computed into `mov` and `work`: the next change is the first
// the schedule reaches after the current period, or the last it reached when every one lies
// behind. Empty when the schedule reaches no change (none given, or all past the payoff).
std::string rateChangeLine(const LoanRecord& mov, const WorkingStorage& work);

} // namespace quillon
