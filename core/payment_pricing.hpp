// SPDX-License-Identifier: GPL-3.0-or-later
// Pricing a rate and a level payment: the effective rate per period for the loan's compounding
// and the annuity payment that repays an amount over a number of periods. The calculation
// prices the loan's first payment with them, and the schedule pass every payment a rate change
// recasts, so both come out computed and rounded the same way.
#pragma once

#include "core/decimal.hpp"
#include "core/decimal_store.hpp"
#include "core/loan_record.hpp"

#include <optional>
#include <string>

namespace quillon {

// Compounding periods per year the rate is priced with: MOV:REVIEW, or monthly (12) for a
// record whose compounding was never resolved (0).
int compoundingPerYear(const LoanRecord& mov);

// Effective rate per period for `periods` periods a year and `review` compounding periods:
//   r = annualRate / periods / 100 and t = review / periods (decimal, then REAL),
//   power(r x periods / review + 1.0, t) - 1.0 (floating).
double effectiveRate(const Decimal& annualRate, int periods, int review);

// t = review / periods (decimal, then REAL), which every rate of one loan shares.
double compoundingExponent(int periods, int review);

// effectiveRate with t = compoundingExponent(periods, review) given: the same figure.
double effectiveRate(const Decimal& annualRate, int periods, int review, double exponent);

// Level payment (floating, stored to the cent):
//   amount x interest / (1.0 - power(interest + 1.0, -periods)) + extra,
// or amount / periods + extra when interest is 0; the operations in that order. Empty when it
// does not fit DECIMAL(11,2) (or is no finite figure).
std::optional<StoredDecimal<11, 2>> levelPayment(double amount, double interest, double periods,
                                                 double extra);

// Decimal: payment / 2, stored to the cent (half up), for the half-payment cycles.
StoredDecimal<11, 2> halved(const StoredDecimal<11, 2>& payment);

} // namespace quillon
