// SPDX-License-Identifier: GPL-3.0-or-later
// The wording of the line that says what the extra payments save or cost.
#include "portfolio/savings_line.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Builds the totals both tests start from, setting just the three fields they vary. The outcome
// stays as constructed, which the first test relies on to get a line and the second replaces with
// a refusal. The saved interest must be text that parses as a decimal.
LoanTotals totalsWith(const char* interestSaved, std::int32_t paymentsSaved, int periodsPerYear) {
    LoanTotals totals;
    [[maybe_unused]] const bool fits = totals.interestSaved.store(*Decimal::parse(interestSaved));
    totals.paymentsSaved = paymentsSaved;
    totals.periodsPerYear = periodsPerYear;
    return totals;
}

TEST(SavingsLine, SaysWhatIsSavedOrCostAndHowMuchSoonerOrLater) {
    // A negative amount reads as a cost and a negative count as later. 27 payments at 12 a year
    // make 2 years 3 months; 1 payment at 26 a year is two weeks, too short to count in months.
    const struct {
        const char* saved;
        std::int32_t payments;
        int perYear;
        const char* line;
    } cases[] = {
        {"12345.67", 27, 12,
         "Extra payments save 12,345.67 interest; paid off 2 years 3 months sooner"},
        {"-1234.56", -5, 52, "Extra payments cost 1,234.56 more interest; paid off 5 weeks later"},
        {"0.42", 0, 26, "Extra payments save 0.42 interest; paid off with as many payments"},
        {"10.00", 1, 26, "Extra payments save 10.00 interest; paid off less than a month sooner"},
        {"0", 0, 12, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savingsLine(totalsWith(c.saved, c.payments, c.perYear)), c.line) << c.saved;
    }
}

TEST(SavingsLine, ARefusedLoanHasNone) {
    // These figures would give a line if the loan were accepted, so the empty text comes from the
    // refusal alone.
    LoanTotals totals = totalsWith("100", 3, 12);
    totals.outcome = CalcOutcome::refused("The loan cannot be calculated.");
    EXPECT_EQ(savingsLine(totals), "");
}

} // namespace
} // namespace quillon
