// The savings line's wording.
#include "app/savings_line.hpp"

#include "core/pictures.hpp"

namespace quillon {
namespace {

// An amount as the window's results show it, without their padding.
std::string amount(const Decimal& value) {
    std::string text = formatDecimal(value, "n15.2");
    const std::size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces is caught first, since substr would throw on npos.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string interestPart(const Decimal& saved) {
    // A saving of -120 is worded as a cost of 120; zero counts as a saving.
    if (saved.isNegative()) {
        return "Extra payments cost " + amount(-saved) + " more interest";
    }
    return "Extra payments save " + amount(saved) + " interest";
}

std::string timePart(std::int32_t paymentsSaved, int periodsPerYear) {
    if (paymentsSaved == 0) {
        return "paid off with as many payments";
    }
    // The sign picks the word: 24 payments saved reads "sooner", -3 reads "later".
    return "paid off " + paymentsAsDuration(paymentsSaved, periodsPerYear) +
           (paymentsSaved > 0 ? " sooner" : " later");
}

} // namespace

std::string savingsLine(const LoanTotals& totals) {
    // Both tests must come before interestSaved.value() is read; an empty line means there is
    // nothing to tell.
    if (!totals.outcome.ok() || !totals.hasSavings()) {
        return {};
    }
    return interestPart(totals.interestSaved.value()) + "; " +
           timePart(totals.paymentsSaved, totals.periodsPerYear);
}

} // namespace quillon
