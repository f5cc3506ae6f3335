// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule pass: the period-by-period walk of balances and payments that the calculation,
// the report and the payment editors share, each with its own last period.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/loan_record.hpp"
#include "core/unpacked_payments.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// Sets PRINCIPALARRAY[1] = MOV:LOCATION, then for k = 2 .. lastPeriod:
//   PRINCIPALARRAY[k] = PRINCIPALARRAY[k-1] x (INTEREST + 1) - MOV:PMTARRAY[k-1]   (REAL)
//   when PAYMENT > PRINCIPALARRAY[k] (REAL): the first such period is the payoff period
//     (MOV:PAYOFF = k, MOV:PMTARRAY[k] = PRINCIPALARRAY[k] to the cent: the balance
//     itself, without that period's interest); every later one gets payment 0 and balance 0.0;
//   otherwise, from OLDPAYOFF on, a payment below PAYMENT is raised to PAYMENT.
// Reads PAYMENT, INTEREST and OLDPAYOFF; leaves OLDPAYOFF and the elements of PRINCIPALARRAY
// above lastPeriod as they are (clearing them, and copying MOV:PAYOFF to OLDPAYOFF, is the
// caller's part). MOV:PAYOFF changes only when a payoff period is found.
// lastPeriod is at most 1560 (a larger one is taken as 1560); nothing runs below 2.
// Refuses when the final payment does not fit its field or the balance grows beyond every
// finite figure; the arrays then hold what the pass computed.
// A loan whose rate changes (work.rateSteps not empty) is walked by rateChangePass
// (core/rate_change_pass.hpp) instead.
CalcOutcome schedulePass(LoanRecord& mov, WorkingStorage& work, int lastPeriod);

// The same pass over a payment table already unpacked, which must reach lastPeriod (taken as
// at most 1560); the table is not packed back into the record here.
CalcOutcome schedulePass(LoanRecord& mov, UnpackedPayments& payments, WorkingStorage& work,
                         int lastPeriod);

} // namespace quillon
