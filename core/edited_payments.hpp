// SPDX-License-Identifier: GPL-3.0-or-later
// What a payment editor hands back when the user keeps its edits: the amount paid in each period
// (MOV:PMTARRAY, as its packed bytes, so that nothing of the record changes that the editor did
// not change) and the period of the final payment (MOV:PAYOFF) as the editor's last
// calculation left them. The payoff period travels with the payments because the next
// calculation keeps an edited payment only from the previous payoff period on.
#pragma once

#include "core/loan_record.hpp"
#include "core/period_array.hpp"

#include <cstdint>

namespace quillon {

struct EditedPayments {
    PeriodArray<LoanRecord::PackedPayment, LoanRecord::kPeriods> payments;
    std::int32_t payoffPeriod = 0;
};

// The payments and payoff period of `mov`.
EditedPayments editedPaymentsOf(const LoanRecord& mov);

// Puts `edited` into `mov`; every other field stays.
void keepEditedPayments(LoanRecord& mov, const EditedPayments& edited);

} // namespace quillon
