// SPDX-License-Identifier: GPL-3.0-or-later
// The payment calendar: the date and the number of every payment, for the columns of the
// amortization table.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// DATEARRAY[1] = MOV:VALUE; when MOV:LENGTH is 12, DATEARRAY[k] for k = 2 .. NOPAYMENTS is the
// first day of each following month (the day of the first payment is not carried over; other
// elements keep their contents otherwise). PAYARRAY[k] = k for k = 1 .. 1560. Uses NOPAYMENTS
// as the previous calculation left it (at most 1560 elements are written). The clock completes
// two-digit years: without a first payment date the months count on from January of the
// window's year for 00.
void figureDates(const LoanRecord& mov, WorkingStorage& work, const Clock& clock);

} // namespace quillon
