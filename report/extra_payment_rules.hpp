// SPDX-License-Identifier: GPL-3.0-or-later
// Extra payments by rule: "1,000 on payment 12", "200 more every payment from 2027 on", "1,000
// every December", "1,000 every December, 3 % more each year". A rule says which periods of a
// schedule it covers and how much it adds to each; the payment editors add those amounts to
// the payments in their table as if the user had typed them.
//
// All amounts are decimal (exact); nothing here is floating point. The dates of the periods
// are those of the schedule's table (paymentDate).
#pragma once

#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quillon {

enum class ExtraRuleKind {
    oneTime,       // the amount once, on one payment
    everyPayment,  // the amount on every payment from the start to the end
    yearly,        // the amount once a year
    yearlyGrowing, // the amount once a year, growing by a percent each year
};

// A payment a rule starts or ends at: by its number, or by a date. From a date, a rule starts
// with the first payment dated on or after it and ends with the last payment dated on or
// before it; a one-time amount on a date lands on the first payment on or after it.
struct PaymentPoint {
    bool byDate = false;
    int number = 0;      // 1 .. : the payment's period
    DateNumber date = 0; // when byDate
};

struct ExtraPaymentRule {
    ExtraRuleKind kind = ExtraRuleKind::oneTime;
    // Added to each payment covered; more than zero.
    Decimal amount;
    // The one-time payment; where the other kinds begin.
    PaymentPoint from;
    // Where the repeating kinds end (the payment included); none: to the end of the schedule.
    std::optional<PaymentPoint> to;
    // The yearly kinds: 1 .. 12, the payment of that calendar month each year (for a cycle
    // with no payment in that month, the first one after the month begins); 0, the loan's
    // anniversary: the first payment of every loan year (periods 1, 1 + S, 1 + 2S, ...).
    int month = 0;
    // yearlyGrowing: the percent the amount grows by from one year's payment to the next.
    Decimal growthPercent;
};

// One payment a rule (or several) changes.
struct PaymentChange {
    int period = 0;
    DateNumber date = 0; // 0 without a first payment date
    Decimal before;
    Decimal after;
};

struct RulePlan {
    // Empty when the rules can be applied; otherwise the sentence that says why not, and no
    // changes.
    std::string refusal;
    // In period order, one entry per period changed.
    std::vector<PaymentChange> changes;
};

// The periods and amounts one rule covers among periods 1 .. lastPeriod (the schedule's end as
// the table knows it: periods beyond it get nothing), as (period, amount) in period order.
// yearlyGrowing: the first covered payment gets `amount`; each later one gets the one before
// it x (1 + growthPercent / 100), rounded half up to the cent, year after year (so each
// year's amount is a whole number of cents and the next grows from it, as a borrower who
// raises a payment by 3 % each year would write it).
struct RuleAmount {
    int period = 0;
    Decimal amount;
};
std::vector<RuleAmount> ruleAmounts(const ExtraPaymentRule& rule, const LoanRecord& mov,
                                    int lastPeriod);

// What applying `rules` to the payments of `mov` gives: every period covered by one or more of
// them, its payment now and that payment plus the sum of the rules' amounts for it. Refused
// when a rule is not one to apply (an amount of zero or less, a growth below -100 %, a date
// without the loan having a first payment date, a start after the end) or a new payment does
// not fit a payment's field.
RulePlan planExtraPayments(const std::vector<ExtraPaymentRule>& rules, const LoanRecord& mov,
                           int lastPeriod);

} // namespace quillon
