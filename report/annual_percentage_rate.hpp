// SPDX-License-Identifier: GPL-3.0-or-later
// The annual percentage rate of a loan with its costs, by the actuarial method: the rate per
// period at which the loan's payments, each discounted over the periods up to it, come to the
// amount financed (the loan amount less the prepaid finance charges: points and the closing
// costs that count as finance charges), times the periods a year.
//
// How it is found, one place for all of it:
// - The payments are those the loan obliges, as its payment is priced: the regular payment of
//   every scheduled period (PAYMENT without the extra payment, or the payment a rate change
//   recast it to from its period on), each in whole cents, the first one period after the money
//   is advanced. What a borrower chooses to pay ahead (the extra payment, typed payments) is no
//   cost of the loan. The schedule's final payment is not taken as it stands: it collects no
//   interest of its own period, a saving of the schedule, not a term of the loan, that would put
//   the APR of a loan without costs below its rate (by 0.007 % for 30 annual payments at 10 %).
// - Floating point: the cents become doubles, the present value at a rate i per period is
//   p1 v + p2 v^2 + ... + pn v^n with v = 1 / (1 + i), summed from the last payment back. It
//   falls as i grows, so i is found by bisection, stopped when the bracket is below 1e-15 per
//   period: an error below 1e-10 % a year, far under the 0.0005 % the figure is rounded at.
// - Decimal at the end: i x periods a year x 100 taken into decimal (Decimal::fromReal, 15
//   significant digits) and rounded half up to 3 places, as the rate entry keeps a rate.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

// The rate per period at which `paymentCents` (payment k due k periods after the advance),
// discounted, equal `amountFinanced`; none when no rate does (no payment, nothing financed).
std::optional<double> actuarialRatePerPeriod(const std::vector<std::int64_t>& paymentCents,
                                             const Decimal& amountFinanced);

// A rate per period as an annual rate in percent: rate x periods a year x 100, 3 places.
Decimal annualRateOfPeriodRate(double ratePerPeriod, int periodsPerYear);

struct AnnualPercentageRate {
    // Refused, with a sentence, when the loan does not calculate or nothing is financed.
    CalcOutcome outcome = CalcOutcome::done();
    // The amount less the prepaid finance charges.
    Decimal amountFinanced;
    // Percent, 3 places.
    Decimal apr;
};

// The regular payment of period k of a calculated loan: PAYMENT, or the payment the last rate
// change applied at or before k recast it to.
Decimal regularPaymentOfPeriod(const WorkingStorage& work, std::int32_t k);

// The APR of the loan in `mov` with `prepaidFinanceCharges` paid out of its amount, calculated
// on copies: nothing of the arguments changes.
AnnualPercentageRate annualPercentageRate(const LoanRecord& mov, const WorkingStorage& work,
                                          const Clock& clock, const Decimal& prepaidFinanceCharges,
                                          const RateChanges& rateChanges = {});

} // namespace quillon
