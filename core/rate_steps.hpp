// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's rate changes turned into the steps the schedule pass applies: each change's period,
// its rate priced for the loan's compounding, in period order.
//
// How the changes are read:
// - A change given by date takes the payment due first on or after that date
//   (firstPeriodOnOrAfter, core/payment_calendar.hpp); by payment number, that payment.
// - Of two changes on one period the later in the list counts; the others are applied in
//   period order, whatever their order in the list.
// - A change after the last scheduled period is kept as a step the pass never reaches.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/rate_step.hpp"
#include "core/working_storage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The problem with a change no loan can have (no payment number or date, a negative payment
// number or rate, a date that is no date, a date without a first payment date); empty when
// every change can be applied.
std::optional<std::string> invalidRateChange(const LoanRecord& mov, const RateChanges& changes);

// The steps of `changes` for the loan in `mov`, whose pay cycle is resolved: sorted by period,
// one per period, each rate priced as the calculation prices the loan's own (the periods a year
// and the compounding); a rate `earlier` steps priced for the same periods and compounding is
// taken from them. Refused when a rate cannot be priced. Expects invalidRateChange to have
// found nothing.
std::optional<std::string> rateStepsOf(const LoanRecord& mov, const RateChanges& changes,
                                       const std::vector<RateStep>& earlier,
                                       std::vector<RateStep>& steps);

// The effective rate of period k as the most recent pass applied it: that of the last step
// applied at or before k, else INTEREST.
double periodInterest(const WorkingStorage& work, std::int32_t k);

// The regular payment in effect at period k as the most recent pass left it: that recast by
// the last step applied at or before k, else PAYMENT. What the period actually carries (a
// typed payment, the final payment) is MOV:PMTARRAY.
StoredDecimal<11, 2> periodRegularPayment(const WorkingStorage& work, std::int32_t k);

// The annual rate in percent of period k as the most recent pass applied it: that of the last
// step applied at or before k (3 places), else the loan's own rate as stored (10 places).
Decimal periodAnnualRate(const LoanRecord& mov, const WorkingStorage& work, std::int32_t k);

// The highest regular payment of the schedule the most recent pass left and the period it
// starts at: PAYMENT from period 1 unless an applied step recast it higher (the first of equal
// payments counts). Typed payments and the final payment are not regular payments.
struct HighestPayment {
    StoredDecimal<11, 2> payment;
    std::int32_t period = 1;
};
HighestPayment highestRegularPayment(const WorkingStorage& work);

} // namespace quillon
