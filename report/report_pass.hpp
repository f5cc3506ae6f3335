// SPDX-License-Identifier: GPL-3.0-or-later
// The report's walk of the schedule: the schedule pass once more, recording the interest of
// every period, and the payments and interest summed by loan year.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// Clears PRINCIPALARRAY and the yearly sums, runs the schedule pass over 1 .. NOPAYMENTS (which
// may change MOV:PMTARRAY and MOV:PAYOFF as in the calculation, but neither presets MOV:PAYOFF
// nor copies it to OLDPAYOFF), and records PMTINTERESTARRAY[k] = PRINCIPALARRAY[k] x INTEREST
// (the rate of period k once a rate change has applied)
// (REAL, stored to 5 places) with TOTALINTEREST, their sum rounded to the cent after every
// addition. Period 1's interest is recorded even when there are no periods. Refuses when a
// figure does not fit its field.
CalcOutcome reportPass(LoanRecord& mov, WorkingStorage& work);

// YEARPRINCIPAL[y] and YEARINTEREST[y] for every loan year y = 1 .. MOV:CATEGORY: the
// payments and the interest of periods (y-1) x p + 1 .. y x p, p = NOPAYMENTS / MOV:CATEGORY,
// each sum rounded to the cent after every addition.
void yearSums(const LoanRecord& mov, WorkingStorage& work);

} // namespace quillon
