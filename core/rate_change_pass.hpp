// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule pass of a loan whose rate changes: the walk of schedule_pass.hpp with the rate
// and the regular payment of each period taken from the steps in WorkingStorage::rateSteps.
//
// At the period of a step the loan still runs at (not paid off before it, and not paid off
// there by the regular payment before it), the rest of the loan is recast:
//   A = PRINCIPALARRAY[k] stored to the cent, as a loan amount is held;
//   left = NOPAYMENTS - k + 1 scheduled periods, priced as left x 12 / S months (decimal, then
//   REAL) for the two half-payment cycles, whose payment is priced monthly;
//   the payment = level payment of A over left at the step's pricing rate + E, stored to the
//   cent, and halved (half up) for the half-payment cycles: the first payment's formula;
//   that period's interest and every later one's use the step's rate.
// A step the loan does not reach running, or at which nothing is owed, changes nothing.
//
// A period carries the regular payment in effect unless the user typed another: its table entry
// is replaced by the regular payment when it holds PAYMENT, a payment an earlier pass recast
// (RateStep::paymentUnits, WorkingStorage::formerStepPayments), or, from OLDPAYOFF on, less
// than the regular payment. Any other entry, a lump sum, stays. The payoff test and the final
// payment are as in the pass without changes, against the regular payment in effect.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/loan_record.hpp"
#include "core/unpacked_payments.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// Expects work.rateSteps not to be empty; lastPeriod as for schedulePass. Period 1's payment is
// written only when a step starts there. Refuses a recast payment that does not fit its field.
CalcOutcome rateChangePass(LoanRecord& mov, UnpackedPayments& payments, WorkingStorage& work,
                           int lastPeriod);

} // namespace quillon
