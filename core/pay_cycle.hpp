// SPDX-License-Identifier: GPL-3.0-or-later
// Pay cycle and compounding resolution: the texts the user picks on the main window turned into
// the numbers the calculation works with (payments per year, the half-payment flags, the
// compounding periods per year).
#pragma once

#include "core/loan_record.hpp"

namespace quillon {

// Sets MOV:LENGTH, MOV:BIWEEK and MOV:BIMONTH from MOV:PAYCYCLE (exact, case-sensitive match;
// trailing blanks ignored, leading blanks count). A text that matches no cycle, a blank one
// included, becomes "Monthly" with 12 payments a year.
void findPayCycle(LoanRecord& mov);

// Sets MOV:REVIEW from MOV:COMPOUND; "Same as Payment Cycle" takes the current MOV:LENGTH.
// Anything unrecognised, a blank text included, means monthly (12). MOV:COMPOUND is unchanged.
void findCompound(LoanRecord& mov);

// True when MOV:COMPOUND reads "Same as Payment Cycle": MOV:REVIEW then follows MOV:LENGTH and
// must be resolved again whenever the pay cycle is.
bool compoundFollowsPayCycle(const LoanRecord& mov);

// Scheduled periods per year: MOV:LENGTH, or 26 / 24 for the two half-payment cycles.
int scheduledPeriodsPerYear(const LoanRecord& mov);

} // namespace quillon
