// SPDX-License-Identifier: GPL-3.0-or-later
// Loans side by side: each loan's figures as `quillon-cli calc` computes them, and for every
// loan after the first what it costs and how long it runs against the first.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"
#include "report/loan_totals.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// What a loan is and what it costs. The loan's own fields are there for a refused loan too;
// the computed figures only when the calculation is done.
struct LoanFigures {
    std::string name;
    Decimal amount;
    // Annual rate in percent, as stored (10 places).
    Decimal rate;
    int term = 0;
    // The pay cycle and the compounding as stored, without trailing blanks.
    std::string payCycle;
    std::string compounding;
    Decimal extraPayment;

    Decimal payment;
    Decimal monthlyOutlay;
    // Periods that carry a payment: the payoff period.
    std::int32_t noPayments = 0;
    // Scheduled periods per year of the pay cycle (12, 52, 26, 24, 2 or 1).
    int periodsPerYear = 12;
    // The date of the schedule's last payment, the one its amortization table and CSV end on;
    // 0 without a first payment date.
    DateNumber paidOff = 0;
    Decimal totalInterest;
    Decimal totalPaid;
    // Whether the loan's rate changes within its schedule; then the highest rate it runs at
    // (the loan's own or a change's) and its highest regular payment (highestRegularPayment,
    // core/rate_steps.hpp) with the payment it starts at and that payment's date (0 without a
    // first payment date). For a loan whose rate never changes: its rate, its payment, from 1.
    bool rateChanges = false;
    Decimal highestRate;
    Decimal highestPayment;
    std::int32_t highestPaymentPeriod = 1;
    DateNumber highestPaymentDate = 0;
};

// This loan less the first: positive when it costs more, needs more payments or ends later.
struct LoanDifference {
    Decimal totalInterest;
    Decimal totalPaid;
    Decimal monthlyOutlay;
    // The difference in the number of payments; none when the two pay cycles have not the same
    // number of payments a year, whose counts do not compare.
    std::optional<std::int32_t> payments;
    // The difference in the time the payments take, payments / periods a year, in whole months
    // (truncated toward zero), and its sign: -1 shorter, 0 just as long, 1 longer (a difference
    // of less than a month has 0 months and a sign).
    std::int32_t payoffMonths = 0;
    int payoffTimeSign = 0;
    // Days between the paid-off dates; none when either loan has no date.
    std::optional<std::int32_t> payoffDays;
};

struct ComparedLoan {
    CalcOutcome outcome = CalcOutcome::done();
    LoanFigures figures;
    // For every loan after the first when both it and the first are calculated.
    std::optional<LoanDifference> againstFirst;
};

// The loan in `mov` (as stored, OLDPAYOFF from its payoff period, as showing it does) with its
// rate changes, calculated and totalled on copies, its PMI ending by `homeValue`; neither
// argument changes. Refused with the calculation's own sentence.
ComparedLoan compareFigures(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                            const HomeValue& homeValue = HomeValue(),
                            const RateChanges& rateChanges = {});

// The same from a loan that `calculate` has just computed into `calculated` and `work` (with its
// rate changes, whose steps `work` holds), with the totals of that calculation
// (calculatedLoanTotals): nothing is calculated again. Refused with the totals' sentence when
// they are.
ComparedLoan comparedCalculatedLoan(const LoanRecord& calculated, const WorkingStorage& work,
                                    const LoanTotals& totals);

// Fills in every loan's difference against the first.
void setDifferences(std::vector<ComparedLoan>& loans);

// The stored rate without the trailing zeros of its ten places, nor a point when nothing
// follows it: "6.375", "7".
std::string storedRateText(const Decimal& rate);

// A date number less another as calendar time: whole years and months and the days left,
// "2 years 3 months", "11 days", "the same day". The magnitude only.
std::string calendarSpan(DateNumber from, DateNumber to);

// A number of months (its magnitude) as years and months: "2 years 3 months", "1 month", "15
// years"; "0 months" for 0.
std::string monthsAsYears(std::int64_t months);

} // namespace quillon
