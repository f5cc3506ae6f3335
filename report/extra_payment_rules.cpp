// SPDX-License-Identifier: GPL-3.0-or-later
// Which periods an extra-payment rule covers, what it adds to each, and the payments that
// several rules together leave.
#include "report/extra_payment_rules.hpp"

#include "core/decimal_store.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"
#include "report/schedule_rows.hpp"

#include <algorithm>
#include <map>

namespace quillon {
namespace {

bool hasDate(DateNumber date) {
    return date >= kFirstDateNumber && date <= kLastDateNumber;
}

// The first of `month` in `year` (a year the date numbers reach).
DateNumber firstOfMonth(int month, int year) {
    return date(month, 1, year, year);
}

// The first period from `point` on, or lastPeriod + 1 when there is none up to lastPeriod.
int firstPeriodOf(const PaymentPoint& point, const LoanRecord& mov, int lastPeriod) {
    if (!point.byDate) {
        return std::max(point.number, 1);
    }
    for (int k = 1; k <= lastPeriod; ++k) {
        if (paymentDate(mov, k) >= point.date) {
            return k;
        }
    }
    return lastPeriod + 1;
}

// The last period up to `point`, or 0 when none is.
int lastPeriodOf(const PaymentPoint& point, const LoanRecord& mov, int lastPeriod) {
    if (!point.byDate) {
        return point.number;
    }
    int last = 0;
    for (int k = 1; k <= lastPeriod && paymentDate(mov, k) <= point.date; ++k) {
        last = k;
    }
    return last;
}

// Whether period k is a yearly rule's payment: the loan year's first payment for the
// anniversary; for a calendar month M, the first payment on or after the first of M, that is
// the one whose predecessor was paid before it (period 1 only when it falls in M itself).
bool isYearlyPayment(const LoanRecord& mov, int k, int month) {
    if (month == 0) {
        const int perYear = std::max(scheduledPeriodsPerYear(mov), 1);
        return (k - 1) % perYear == 0;
    }
    const DateNumber paid = paymentDate(mov, k);
    if (k == 1) {
        return quillon::month(paid) == month;
    }
    int y = year(paid);
    DateNumber start = firstOfMonth(month, y);
    if (start > paid) {
        --y;
        start = firstOfMonth(month, y);
    }
    return start > paymentDate(mov, k - 1);
}

// Decimal: next = previous x (1 + percent / 100), rounded half up to the cent.
Decimal grown(const Decimal& previous, const Decimal& percent) {
    const Decimal hundred = Decimal::fromInteger(100);
    return (previous * (Decimal::fromInteger(1) + percent / hundred)).roundedTo(2);
}

// The sentence that says why a rule cannot be applied, or empty.
std::string ruleRefusal(const ExtraPaymentRule& rule, const LoanRecord& mov) {
    if (rule.amount.isNegative() || rule.amount.isZero()) {
        return userText("ExtraPaymentsWindow", "The extra amount must be more than zero.");
    }
    const bool datesUsed = rule.from.byDate || (rule.to && rule.to->byDate) ||
                           (rule.kind != ExtraRuleKind::oneTime &&
                            rule.kind != ExtraRuleKind::everyPayment && rule.month != 0);
    if (datesUsed && !hasDate(mov.firstPaymentDate())) {
        return userText("ExtraPaymentsWindow",
                        "The loan has no first payment date: give payment numbers, or the loan's "
                        "anniversary.");
    }
    if ((rule.from.byDate && !hasDate(rule.from.date)) ||
        (rule.to && rule.to->byDate && !hasDate(rule.to->date))) {
        return userText("ExtraPaymentsWindow", "Give a date.");
    }
    if ((!rule.from.byDate && rule.from.number < 1) ||
        (rule.to && !rule.to->byDate && rule.to->number < 1)) {
        return userText("ExtraPaymentsWindow", "Payment numbers start at 1.");
    }
    if (rule.kind != ExtraRuleKind::oneTime && rule.to && rule.from.byDate == rule.to->byDate &&
        (rule.from.byDate ? rule.to->date < rule.from.date : rule.to->number < rule.from.number)) {
        return userText("ExtraPaymentsWindow", "The extra payments end before they start.");
    }
    if (rule.month < 0 || rule.month > 12) {
        return userText("ExtraPaymentsWindow", "Choose a month, or the loan's anniversary.");
    }
    if (rule.kind == ExtraRuleKind::yearlyGrowing &&
        rule.growthPercent < Decimal::fromInteger(-100)) {
        return userText("ExtraPaymentsWindow",
                        "An amount cannot shrink by more than 100 % a year.");
    }
    return {};
}

} // namespace

std::vector<RuleAmount> ruleAmounts(const ExtraPaymentRule& rule, const LoanRecord& mov,
                                    int lastPeriod) {
    std::vector<RuleAmount> covered;
    lastPeriod = std::min(lastPeriod, LoanRecord::kPeriods);
    const int first = firstPeriodOf(rule.from, mov, lastPeriod);
    if (rule.kind == ExtraRuleKind::oneTime) {
        if (first >= 1 && first <= lastPeriod) {
            covered.push_back({first, rule.amount});
        }
        return covered;
    }
    const int last =
        rule.to ? std::min(lastPeriodOf(*rule.to, mov, lastPeriod), lastPeriod) : lastPeriod;
    Decimal amount = rule.amount;
    for (int k = first; k <= last; ++k) {
        if (rule.kind == ExtraRuleKind::everyPayment) {
            covered.push_back({k, amount});
            continue;
        }
        if (!isYearlyPayment(mov, k, rule.month)) {
            continue;
        }
        if (rule.kind == ExtraRuleKind::yearlyGrowing && !covered.empty()) {
            amount = grown(amount, rule.growthPercent);
        }
        covered.push_back({k, amount});
    }
    return covered;
}

RulePlan planExtraPayments(const std::vector<ExtraPaymentRule>& rules, const LoanRecord& mov,
                           int lastPeriod) {
    RulePlan plan;
    std::map<int, Decimal> added;
    for (const ExtraPaymentRule& rule : rules) {
        if (std::string refusal = ruleRefusal(rule, mov); !refusal.empty()) {
            plan.refusal = std::move(refusal);
            return plan;
        }
        for (const RuleAmount& part : ruleAmounts(rule, mov, lastPeriod)) {
            added[part.period] = added[part.period] + part.amount;
        }
    }
    for (const auto& [period, amount] : added) {
        const Decimal before = mov.pmtArray(period);
        // Decimal, exact: both have two places. A payment is DECIMAL(11,2).
        const Decimal after = before + amount;
        if (StoredDecimal<11, 2> payment; !payment.store(after)) {
            plan.refusal = fillText(userText("ExtraPaymentsWindow",
                                             "The payment of period %1 would be too large for a "
                                             "payment."),
                                    {std::to_string(period)});
            plan.changes.clear();
            return plan;
        }
        plan.changes.push_back(
            {.period = period, .date = paymentDate(mov, period), .before = before, .after = after});
    }
    return plan;
}

} // namespace quillon
