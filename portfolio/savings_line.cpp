// SPDX-License-Identifier: GPL-3.0-or-later
// The savings line's wording.
#include "portfolio/savings_line.hpp"

#include "core/pictures.hpp"

namespace quillon {
namespace {

std::string interestPart(const Decimal& saved) {
    if (saved.isNegative()) {
        return "Extra payments cost " + amountInText(-saved) + " more interest";
    }
    return "Extra payments save " + amountInText(saved) + " interest";
}

std::string timePart(std::int32_t paymentsSaved, int periodsPerYear) {
    if (paymentsSaved == 0) {
        return "paid off with as many payments";
    }
    return "paid off " + paymentsAsDuration(paymentsSaved, periodsPerYear) +
           (paymentsSaved > 0 ? " sooner" : " later");
}

} // namespace

std::string savingsLine(const LoanTotals& totals) {
    if (!totals.outcome.ok() || !totals.hasSavings()) {
        return {};
    }
    return interestPart(totals.interestSaved.value()) + "; " +
           timePart(totals.paymentsSaved, totals.periodsPerYear);
}

} // namespace quillon
