// SPDX-License-Identifier: GPL-3.0-or-later
// The payment calendar: the date and the number of every payment, for the columns of the
// amortization table.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <cstdint>

namespace quillon {

// DATEARRAY[1] = MOV:VALUE; when MOV:LENGTH is 12, DATEARRAY[k] for k = 2 .. NOPAYMENTS is the
// first day of each following month (the day of the first payment is not carried over; other
// elements keep their contents otherwise). PAYARRAY[k] = k for k = 1 .. 1560. Uses NOPAYMENTS
// as the previous calculation left it (at most 1560 elements are written). The clock completes
// two-digit years: without a first payment date the months count on from January of the
// window's year for 00.
void figureDates(const LoanRecord& mov, WorkingStorage& work, const Clock& clock);

// The date payment k (from 1) falls due, for a loan with a first payment date (0 without one):
// - "Monthly": the calendar's date, the first payment date and then the first day of each
//   following month;
// - every other cycle, the two half-payment cycles included (whose calendar counts months, not
//   their periods): the first payment date + (k - 1) x 365 / S days, truncated, S being the
//   scheduled periods per year; leap days are not counted, as for the paid-off date.
// 0 as well for a payment that would fall after 31 December 9999.
DateNumber paymentDueDate(const LoanRecord& mov, std::int32_t k, const Clock& clock);

// The payment whose due date (paymentDueDate) is the first on or after `onOrAfter`: 1 for any
// date up to the first payment's. Needs a first payment date.
std::int32_t firstPeriodOnOrAfter(const LoanRecord& mov, DateNumber onOrAfter);

} // namespace quillon
