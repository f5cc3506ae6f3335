// SPDX-License-Identifier: GPL-3.0-or-later
// The loan calculation: from the working record's inputs (amount, term, rate, compounding, pay
// cycle, extra payment, first payment date, escrow items) to the regular payment, the schedule
// of every period, the payoff period and date, the principal owed today and the total payment.
//
// The edge cases, and how each is settled:
// - MOV:REVIEW 0 (compounding never resolved) is priced as monthly compounding (12); the
//   stored field is not changed.
// - An effective rate per period of 0 (rate 0 %) prices the payment as A / n + E.
// - A term of 0 years gives PAYMENT 0.00 and NOPAYMENTS 0, with no schedule pass.
// - More than 1560 periods, negative inputs, a first payment date that is not a date, and
//   figures too large for their fields are refused before any result is written.
// - The current-period index below 1 reads the loan amount, above 1560 reads 0.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// Computes the loan in `mov` into `mov` and `work`, in the order of its steps: pay cycle,
// effective rate, regular payment (and MOV:PAYMENT), NOPAYMENTS, MOV:PAYOFF, the reset of the
// payment table when the regular payment changed, the schedule pass over every period,
// OLDPAYOFF, PAYOFFDATE, MOV:ISBN, REMAINING_PRINCIPAL and TOTALPAYMENT. A refusal found
// before the schedule pass (limits, negative inputs, a payment or total too large) leaves
// everything as it was except the pay-cycle resolution; one found later (a final payment or
// remaining principal too large) leaves the schedule as computed.
// `rateChanges` are the loan's changes of rate (core/rate_steps.hpp says how they are read,
// core/rate_change_pass.hpp how they recast the payment); PAYMENT, MOV:PAYMENT and the total
// payment stay those of the loan's own rate. Without changes the loan is calculated as it
// always is. An invalid change is refused before anything is written.
CalcOutcome calculate(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                      const RateChanges& rateChanges = {});

// PAYOFFDATE = MOV:PAYOFF x 365 / S + MOV:VALUE, truncated: every period counts 365 / S days.
void findPayoffDate(const LoanRecord& mov, WorkingStorage& work);

// MOV:PMTARRAY[k] = PAYMENT for k = 1 .. NOPAYMENTS (at most 1560); later elements stay.
void fillNewPmtTable(LoanRecord& mov, const WorkingStorage& work);

} // namespace quillon
