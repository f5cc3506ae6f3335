// SPDX-License-Identifier: GPL-3.0-or-later
// Refinancing a loan: a new loan that pays off what the loan still owes on a date, set against
// going on with the old one from that date, with its costs.
//
// How the figures are found, one place for all of it:
// - The old loan is the loan as its amortization table shows it, lump sums, extra payments,
//   typed payments and rate changes included. Its payments dated on or before the refinance
//   date are made by the old loan; the new loan's amount starts from the table's Remaining
//   Principal after the last of them (the loan amount when none is), to the cent.
// - The new amount is that principal plus the cash out plus, when financed, the costs. Points
//   are a percent of the new amount: financed, the new amount is the principal, the cash out
//   and the closing costs divided by (1 - points / 100), rounded half up to the cent, and the
//   points are what that adds. Decimal throughout.
// - The new loan is the old one's escrow items (PMI, taxes, insurance) with the new rate,
//   term, pay cycle and compounding, no extra payment and no typed payment; its first payment
//   is one period after the refinance date as the table counts periods (the first day of the
//   next month for the monthly cycles).
// - Each loan's payments from the date on are its table's payments, each to the cent. The
//   interest from the date is what those payments pay beyond the principal they repay (the
//   final payment collects no interest of its own period, so this is the interest paid, not
//   the table's Total Interest). The total paid from the date adds the costs paid in cash to
//   the new loan's payments; costs financed are inside its payments already.
// - The monthly outlay is the regular payment x periods a year / 12 plus the escrow items
//   (PMI as entered, taxes / 12, insurance), the same items for both loans, to the cent.
// - Break-even: at each of the new loan's payments, the old loan's payments dated up to it
//   less the new loan's; the first payment at which that saving reaches the costs paid in cash
//   is the break-even. Only payments dated within the old loan's last payment count: past it
//   the old loan costs nothing more, so a saving not reached by then is never reached.
// - The APR of each loan: report/annual_percentage_rate.hpp; the new loan's prepaid finance
//   charges are the points and, when marked so, the closing costs; the old loan's are none.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct RefinanceTerms {
    // The day the new loan pays off the old one.
    DateNumber date = 0;
    // The new loan: annual rate in percent, term in years, pay cycle and compounding as the
    // main window's lists word them.
    Decimal annualRate;
    std::int32_t termYears = 30;
    std::string payCycle = "Monthly";
    std::string compounding = "Monthly";
    // Closing costs, an amount; points, a percent of the new amount.
    Decimal closingCosts;
    Decimal pointsPercent;
    // Whether the closing costs are finance charges (counted in the APR) as the points are.
    bool closingCostsAreFinanceCharges = true;
    // Whether the costs are added to the new loan rather than paid in cash.
    bool costsFinanced = false;
    // Cash taken out, added to the new amount.
    Decimal cashOut;
};

// One loan from the refinance date on.
struct LoanFromDate {
    // The regular payment in force after the date (recast by a rate change, if any), and the
    // monthly outlay it makes with the escrow items.
    Decimal payment;
    Decimal monthlyOutlay;
    // Its payments after the date, their interest, and what they cost with the costs paid in
    // cash (the new loan's).
    std::int32_t payments = 0;
    Decimal interest;
    Decimal totalPaid;
    // The date of the last payment, and the periods a year the payments fall at.
    DateNumber payoffDate = 0;
    int periodsPerYear = 12;
    // Annual percentage rate, 3 places; none with the reason when it has none.
    std::optional<Decimal> apr;
    std::string aprRefused;
};

struct BreakEven {
    // The new loan's payment at which the saving first covers the costs paid in cash (from 1),
    // its date and the saving then.
    std::int32_t payment = 0;
    DateNumber date = 0;
    Decimal saved;
};

// The cost of each loan paid from the refinance date up to and including `date`: the new
// loan's starts at its costs paid in cash.
struct CumulativeCost {
    DateNumber date = 0;
    Decimal oldLoan;
    Decimal newLoan;
};

struct Refinance {
    CalcOutcome outcome = CalcOutcome::done();
    DateNumber date = 0;
    // Old payments dated on or before the date, and the principal the table owes after them.
    std::int32_t oldPaymentsMade = 0;
    Decimal owed;
    // The costs: points as an amount, closing costs, what is paid in cash and what financed.
    Decimal points;
    Decimal closingCosts;
    Decimal costsInCash;
    Decimal costsFinanced;
    Decimal cashOut;
    Decimal newAmount;
    // The new amount less the prepaid finance charges.
    Decimal amountFinanced;
    LoanFromDate oldLoan;
    LoanFromDate newLoan;
    // None: never within the old loan's remaining payments.
    std::optional<BreakEven> breakEven;
    // At the date itself, then at every date either loan pays, in date order.
    std::vector<CumulativeCost> cumulativeCost;
    // The new loan, calculated: name it and store it to keep it.
    LoanRecord newLoanRecord;
};

// The refinance of the loan in `mov` (its inputs as shown; `work` as showing it left it) on
// `terms`, calculated on copies: nothing of the arguments changes. Refused with a sentence for
// the user when the terms cannot make a loan or the old loan has nothing left on the date.
Refinance refinanceLoan(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                        const RefinanceTerms& terms, const RateChanges& rateChanges = {});

// The date a refinance is proposed for: the loan's first payment dated after today, today when
// none is (or the loan has no first payment date or does not calculate).
DateNumber proposedRefinanceDate(const LoanRecord& mov, const WorkingStorage& work,
                                 const Clock& clock, const RateChanges& rateChanges = {});

// "<name> refinanced <date>", the date as ISO, the name cut so that the whole fits the
// loan name's 150 characters.
std::string refinancedLoanName(std::string_view name, DateNumber date);

} // namespace quillon
