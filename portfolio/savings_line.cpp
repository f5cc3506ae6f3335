// SPDX-License-Identifier: GPL-3.0-or-later
// The savings line's wording.
#include "portfolio/savings_line.hpp"

#include "core/pictures.hpp"
#include "core/user_text.hpp"

namespace quillon {
namespace {

// Words the savings line from a loan's totals: one part for interest, one for time, joined by a
// translatable pattern. The sign of each figure picks the sentence, so the two parts can point in
// different directions. Without savings to show the line is empty.
std::string interestPart(const Decimal& saved) {
    if (saved.isNegative()) {
        // Negated because the wording already says "cost": -50.00 is shown as 50.00 more.
        return fillText(userText("SavingsLine", "Extra payments cost %1 more interest"),
                        {amountInText(-saved)});
    }
    return fillText(userText("SavingsLine", "Extra payments save %1 interest"),
                    {amountInText(saved)});
}

std::string timePart(std::int32_t paymentsSaved, int periodsPerYear) {
    if (paymentsSaved == 0) {
        return userText("SavingsLine", "paid off with as many payments");
    }
    return fillText(paymentsSaved > 0 ? userText("SavingsLine", "paid off %1 sooner")
                                      : userText("SavingsLine", "paid off %1 later"),
                    {paymentsAsDuration(paymentsSaved, periodsPerYear)});
}

} // namespace

std::string savingsLine(const LoanTotals& totals) {
    // Both checks come before `interestSaved.value()` is read below.
    if (!totals.outcome.ok() || !totals.hasSavings()) {
        return {};
    }
    return fillText(userText("SavingsLine", "%1; %2"),
                    {interestPart(totals.interestSaved.value()),
                     timePart(totals.paymentsSaved, totals.periodsPerYear)});
}

} // namespace quillon
