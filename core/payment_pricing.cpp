// SPDX-License-Identifier: GPL-3.0-or-later
// Rate and payment pricing.
#include "core/payment_pricing.hpp"

#include <cmath>

namespace quillon {

// Prices a loan: effectiveRate turns the annual percentage into a rate per period, which
// levelPayment takes as a fraction to find the payment. The compounding count comes from
// compoundingPerYear, where 0 becomes 12 because effectiveRate divides by it.
int compoundingPerYear(const LoanRecord& mov) {
    return mov.compoundsPerYear() == 0 ? 12 : mov.compoundsPerYear();
}

double compoundingExponent(int periods, int review) {
    return (Decimal::fromInteger(review) / Decimal::fromInteger(periods)).toReal();
}

double effectiveRate(const Decimal& annualRate, int periods, int review, double exponent) {
    const double r =
        (annualRate / Decimal::fromInteger(periods) / Decimal::fromInteger(100)).toReal();
    // At 6 percent with 12 periods and 2 compounding periods, r is 0.005 and the exponent 1/6, so
    // the result is 1.03 to the power 1/6 less 1, about 0.00494.
    return std::pow(r * static_cast<double>(periods) / static_cast<double>(review) + 1.0,
                    exponent) -
           1.0;
}

double effectiveRate(const Decimal& annualRate, int periods, int review) {
    return effectiveRate(annualRate, periods, review, compoundingExponent(periods, review));
}

std::optional<StoredDecimal<11, 2>> levelPayment(double amount, double interest, double periods,
                                                 double extra) {
    double regular = 0.0;
    // At interest 0, g would be 1 and the formula below 0 / 0, so the amount is split evenly
    // instead.
    if (interest == 0.0) {
        regular = amount / periods + extra;
    } else {
        const double g = std::pow(interest + 1.0, -periods);
        regular = amount * interest / (1.0 - g) + extra;
    }
    StoredDecimal<11, 2> payment;
    if (!std::isfinite(regular) || !payment.storeReal(regular)) {
        return std::nullopt;
    }
    return payment;
}

StoredDecimal<11, 2> halved(const StoredDecimal<11, 2>& payment) {
    StoredDecimal<11, 2> half;
    // Half a stored payment always fits.
    [[maybe_unused]] const bool fits = half.store(payment.value() / Decimal::fromInteger(2));
    return half;
}

} // namespace quillon
