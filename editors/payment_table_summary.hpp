// SPDX-License-Identifier: GPL-3.0-or-later
// The summary above a payment table's grid: when the schedule as the table last calculated it
// is paid off, in how many payments, its total interest, and what its extra payments and edited
// periods save against the loan's plain schedule. The figures are those the loan will show once
// the table is saved: the loan is calculated again on copies, as showing it does.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <string>

namespace quillon {

struct PaymentTableSummary {
    std::string payoff;   // "Paid off: Mar 1, 2050"
    std::string payments; // "Payments: 360"
    std::string interest; // "Total interest: 255,088.98"
    std::string savings;  // the savings line, or that nothing is saved; a refusal's reason
};

// The summary of the loan in `mov` and `work` with its `rateChanges`; nothing of either changes.
PaymentTableSummary paymentTableSummary(const LoanRecord& mov, const WorkingStorage& work,
                                        const Clock& clock, const RateChanges& rateChanges);

} // namespace quillon
