// SPDX-License-Identifier: GPL-3.0-or-later
// Extra payments by rule: which payments each kind of rule covers on every pay cycle, what it
// adds, where the schedule's end stops it, how rules add up and how a growing amount rounds.
//
// The expected periods are not taken from the program's calendar: for the cycles that pay every
// 7 or 14 days they are counted here with std::chrono from the first payment's date, and for
// the others they are worked out by hand in the comment beside each case (monthly payments fall
// on the first of each month after the first payment, bi-monthly ones on the 1st and the 16th,
// bi-annual and annual ones every 6 and 12 months on the first payment's day). The growing
// amounts are worked out by hand to the cent: each year's amount is the previous year's times
// (1 + p / 100), rounded half up to the cent before the next year grows from it.
#include "fixtures/sample_loans.hpp"
#include "report/extra_payment_rules.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillon {
namespace {

using testing::acceptedLoan;
using testing::day;
using testing::dec;
using testing::LoanEntry;

PaymentPoint payment(int number) {
    return {.byDate = false, .number = number, .date = 0};
}

PaymentPoint on(int y, int m, int d) {
    return {.byDate = true, .number = 0, .date = day(y, m, d)};
}

ExtraPaymentRule oneTime(const char* amount, PaymentPoint at) {
    return {.kind = ExtraRuleKind::oneTime,
            .amount = dec(amount),
            .from = at,
            .to = std::nullopt,
            .month = 0,
            .growthPercent = Decimal()};
}

ExtraPaymentRule every(const char* amount, PaymentPoint from, std::optional<PaymentPoint> to) {
    return {.kind = ExtraRuleKind::everyPayment,
            .amount = dec(amount),
            .from = from,
            .to = to,
            .month = 0,
            .growthPercent = Decimal()};
}

ExtraPaymentRule yearly(const char* amount, int month, PaymentPoint from = payment(1),
                        std::optional<PaymentPoint> to = std::nullopt) {
    return {.kind = ExtraRuleKind::yearly,
            .amount = dec(amount),
            .from = from,
            .to = to,
            .month = month,
            .growthPercent = Decimal()};
}

ExtraPaymentRule growing(const char* amount, int month, const char* percent) {
    return {.kind = ExtraRuleKind::yearlyGrowing,
            .amount = dec(amount),
            .from = payment(1),
            .to = std::nullopt,
            .month = month,
            .growthPercent = dec(percent)};
}

// The periods a cycle of `days` days between payments pays first on or after each 1 December,
// counted with the standard calendar from the first payment, up to period `last`.
std::vector<int> firstPaymentsOfDecember(std::chrono::year_month_day first, int days, int last) {
    using namespace std::chrono;
    std::vector<int> periods;
    const sys_days start{first};
    for (int k = 1; k <= last; ++k) {
        const year_month_day paid{start + std::chrono::days{days * (k - 1)}};
        if (k == 1) {
            if (paid.month() == December) {
                periods.push_back(k);
            }
            continue;
        }
        const year_month_day before{start + std::chrono::days{days * (k - 2)}};
        // The 1 December between the previous payment (excluded) and this one (included).
        const year_month_day december{paid.year(), December, std::chrono::day{1}};
        const year_month_day lastDecember{paid.year() - years{1}, December, std::chrono::day{1}};
        const sys_days mark =
            sys_days{december} <= sys_days{paid} ? sys_days{december} : sys_days{lastDecember};
        if (mark > sys_days{before}) {
            periods.push_back(k);
        }
    }
    return periods;
}

struct Case {
    const char* name;
    LoanEntry loan;
    std::vector<ExtraPaymentRule> rules;
    int lastPeriod;
    // Period and the amount the rules add to it, in period order.
    std::vector<std::pair<int, const char*>> added;
};

LoanEntry loanOn(const char* cycle, DateNumber first) {
    return {.amount = "100000", .rate = "6", .term = 30, .cycle = cycle, .first = first};
}

std::vector<std::pair<int, const char*>> each(const std::vector<int>& periods, const char* amount) {
    std::vector<std::pair<int, const char*>> added;
    for (const int k : periods) {
        added.emplace_back(k, amount);
    }
    return added;
}

std::vector<Case> cases() {
    using namespace std::chrono;
    const LoanEntry monthlyMarch = loanOn("Monthly", day(2024, 3, 1));
    return {
        // Payments: 1 Mar 2024 = 1, 1 Jul = 5, 1 Aug = 6, 1 Dec 2024 = 10, 1 Jan 2025 = 11.
        {"one time, by number", monthlyMarch, {oneTime("500", payment(5))}, 359, {{5, "500"}}},
        {"one time, by date: the first payment on or after it",
         monthlyMarch,
         {oneTime("500", on(2024, 7, 15))},
         359,
         {{6, "500"}}},
        {"one time, on a payment's own date",
         monthlyMarch,
         {oneTime("500", on(2024, 7, 1))},
         359,
         {{5, "500"}}},
        {"every payment, numbers",
         monthlyMarch,
         {every("200", payment(3), payment(6))},
         359,
         {{3, "200"}, {4, "200"}, {5, "200"}, {6, "200"}}},
        {"every payment, dates: the last payment on or before the end",
         monthlyMarch,
         {every("200", on(2024, 12, 1), on(2025, 2, 28))},
         359,
         {{10, "200"}, {11, "200"}, {12, "200"}}},
        {"every payment to the end stops at the schedule's end",
         monthlyMarch,
         {every("75.5", on(2025, 1, 1), std::nullopt)},
         14,
         {{11, "75.5"}, {12, "75.5"}, {13, "75.5"}, {14, "75.5"}}},
        {"past the payoff nothing is added",
         monthlyMarch,
         {oneTime("500", payment(20)), every("10", payment(30), payment(40))},
         19,
         {}},
        // Decembers: 2024 = 10, 2025 = 22, 2026 = 34.
        {"every December, monthly",
         monthlyMarch,
         {yearly("1000", 12)},
         40,
         each({10, 22, 34}, "1000")},
        {"every December from a date and to a payment",
         monthlyMarch,
         {yearly("1000", 12, on(2025, 6, 1), payment(34))},
         359,
         each({22, 34}, "1000")},
        {"the anniversary, monthly",
         monthlyMarch,
         {yearly("1000", 0)},
         40,
         each({1, 13, 25, 37}, "1000")},
        {"every December, weekly",
         loanOn("Weekly", day(2024, 1, 5)),
         {yearly("100", 12)},
         200,
         each(firstPaymentsOfDecember(2024y / January / 5d, 7, 200), "100")},
        {"every December, bi-weekly",
         loanOn("Bi-Weekly", day(2024, 1, 5)),
         {yearly("100", 12)},
         100,
         each(firstPaymentsOfDecember(2024y / January / 5d, 14, 100), "100")},
        {"every December, bi-weekly of half payments",
         loanOn("Bi-Weekly: 1/2 monthly payment", day(2024, 2, 9)),
         {yearly("100", 12)},
         100,
         each(firstPaymentsOfDecember(2024y / February / 9d, 14, 100), "100")},
        // 5 Jan 2024 and every 14 days: 1 Mar = 5, 15 Mar, 29 Mar, 12 Apr, 26 Apr = 9, 10 May.
        {"every payment between two dates, bi-weekly",
         loanOn("Bi-Weekly", day(2024, 1, 5)),
         {every("40", on(2024, 3, 1), on(2024, 4, 30))},
         100,
         each({5, 6, 7, 8, 9}, "40")},
        // 10 Mar 2024 = 1, 10 Sep 2024 = 2.
        {"one time by date, bi-annual",
         loanOn("Bi-Annual", day(2024, 3, 10)),
         {oneTime("900", on(2024, 8, 1))},
         10,
         {{2, "900"}}},
        // 24 payments a loan year: periods 1, 25, 49.
        {"the anniversary, bi-monthly of half payments",
         loanOn("Bi-Monthly: 1/2 monthly payment", day(2024, 1, 1)),
         {yearly("100", 0)},
         60,
         each({1, 25, 49}, "100")},
        {"the anniversary, annual",
         loanOn("Annually", day(2024, 6, 1)),
         {yearly("100", 0)},
         3,
         each({1, 2, 3}, "100")},
        // 26 payments a loan year: periods 1, 27, 53.
        {"the anniversary, bi-weekly",
         loanOn("Bi-Weekly", day(2024, 1, 5)),
         {yearly("100", 0)},
         60,
         each({1, 27, 53}, "100")},
        // 1 Jan 2024 = 1, 16 Jan = 2, then two a month: 1 Dec 2024 = 23, 1 Dec 2025 = 47.
        {"every December, bi-monthly",
         loanOn("Bi-Monthly", day(2024, 1, 1)),
         {yearly("100", 12)},
         60,
         each({23, 47}, "100")},
        {"every December, bi-monthly of half payments",
         loanOn("Bi-Monthly: 1/2 monthly payment", day(2024, 1, 1)),
         {yearly("100", 12)},
         60,
         each({23, 47}, "100")},
        // 10 Mar 2024 = 1, 10 Sep = 2, 10 Mar 2025 = 3 (no payment in December: the first
        // after it), 10 Mar 2026 = 5.
        {"every December, bi-annual",
         loanOn("Bi-Annual", day(2024, 3, 10)),
         {yearly("100", 12)},
         6,
         each({3, 5}, "100")},
        // A September: 10 Sep 2024 = 2, 2025 = 4.
        {"every September, bi-annual",
         loanOn("Bi-Annual", day(2024, 3, 10)),
         {yearly("100", 9)},
         5,
         each({2, 4}, "100")},
        // 1 Jun 2024 = 1, then one a year: the first payment after 1 Dec 2024 is 1 Jun 2025 = 2.
        {"every December, annual",
         loanOn("Annually", day(2024, 6, 1)),
         {yearly("100", 12)},
         4,
         each({2, 3, 4}, "100")},
        {"every June, annual: the first payment itself",
         loanOn("Annually", day(2024, 6, 1)),
         {yearly("100", 6)},
         3,
         each({1, 2, 3}, "100")},
        // 3 %: 1000, 1030.00, 1060.90, 1092.727 -> 1092.73, 1125.5119 -> 1125.51.
        {"growing 3 % a year",
         monthlyMarch,
         {growing("1000", 12, "3")},
         58,
         {{10, "1000"}, {22, "1030"}, {34, "1060.90"}, {46, "1092.73"}, {58, "1125.51"}}},
        // 2.5 %: 100.10, 102.6025 -> 102.60, 105.165 -> 105.17 (half up), 107.79925 -> 107.80;
        // growing the unrounded amount would give 107.79 in the fourth year.
        {"growing rounds half up each year",
         monthlyMarch,
         {growing("100.10", 0, "2.5")},
         40,
         {{1, "100.10"}, {13, "102.60"}, {25, "105.17"}, {37, "107.80"}}},
        {"growing by 0 % is the plain yearly rule",
         monthlyMarch,
         {growing("100", 0, "0")},
         30,
         each({1, 13, 25}, "100")},
        // 3..6 get 100, 5 gets 50 more, 1 and 13 the anniversary's 25.
        {"overlapping rules add up",
         monthlyMarch,
         {every("100", payment(3), payment(6)), oneTime("50", payment(5)), yearly("25", 0)},
         20,
         {{1, "25"}, {3, "100"}, {4, "100"}, {5, "150"}, {6, "100"}, {13, "25"}}},
    };
}

TEST(ExtraPaymentRules, EachKindOnEveryCycleAddsToThePaymentsItCovers) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto loan = acceptedLoan(c.loan);
        const RulePlan plan = planExtraPayments(c.rules, loan.mov, c.lastPeriod);
        ASSERT_EQ(plan.refusal, "");
        ASSERT_EQ(plan.changes.size(), c.added.size());
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            const PaymentChange& change = plan.changes[i];
            const int period = c.added[i].first;
            SCOPED_TRACE("period " + std::to_string(period));
            EXPECT_EQ(change.period, period);
            EXPECT_EQ(change.before, loan.mov.pmtArray(period));
            EXPECT_EQ(change.after, loan.mov.pmtArray(period) + dec(c.added[i].second));
        }
    }
}

TEST(ExtraPaymentRules, TheChangesStartFromThePaymentsAsTheyStandAndCarryTheirDates) {
    auto loan = acceptedLoan(loanOn("Monthly", day(2024, 3, 1)));
    ASSERT_TRUE(loan.mov.setPmtArray(10, dec("5000")));
    const RulePlan plan = planExtraPayments({yearly("1000", 12)}, loan.mov, 30);
    ASSERT_EQ(plan.changes.size(), 2U);
    EXPECT_EQ(plan.changes[0].before, dec("5000"));
    EXPECT_EQ(plan.changes[0].after, dec("6000"));
    EXPECT_EQ(plan.changes[0].date, day(2024, 12, 1));
    EXPECT_EQ(plan.changes[1].date, day(2025, 12, 1));
}

TEST(ExtraPaymentRules, RulesThatCannotBeAppliedAreRefusedWithTheirReason) {
    const auto dated = acceptedLoan(loanOn("Monthly", day(2024, 3, 1)));
    const auto undated = acceptedLoan(loanOn("Monthly", 0));
    struct Refused {
        const char* name;
        const LoanRecord& mov;
        ExtraPaymentRule rule;
        const char* refusal;
    };
    ExtraPaymentRule shrinking = growing("100", 0, "-100.5");
    for (const Refused& r : std::vector<Refused>{
             {"zero", dated.mov, oneTime("0", payment(3)),
              "The extra amount must be more than zero."},
             {"negative", dated.mov, every("-5", payment(3), std::nullopt),
              "The extra amount must be more than zero."},
             {"a date without a first payment date", undated.mov, oneTime("5", on(2024, 5, 1)),
              "The loan has no first payment date: give payment numbers, or the loan's "
              "anniversary."},
             {"a month without a first payment date", undated.mov, yearly("5", 12),
              "The loan has no first payment date: give payment numbers, or the loan's "
              "anniversary."},
             {"payment 0", dated.mov, oneTime("5", payment(0)), "Payment numbers start at 1."},
             {"ends before it starts", dated.mov, every("5", payment(9), payment(8)),
              "The extra payments end before they start."},
             {"shrinks by more than everything", dated.mov, shrinking,
              "An amount cannot shrink by more than 100 % a year."},
             {"too large for a payment", dated.mov, oneTime("999999999", payment(2)),
              "The payment of period 2 would be too large for a payment."},
         }) {
        SCOPED_TRACE(r.name);
        const RulePlan plan = planExtraPayments({r.rule}, r.mov, 359);
        EXPECT_EQ(plan.refusal, r.refusal);
        EXPECT_TRUE(plan.changes.empty());
    }
    // Without a date, payment numbers and the anniversary still work.
    const RulePlan byNumber = planExtraPayments({yearly("5", 0)}, undated.mov, 30);
    EXPECT_EQ(byNumber.refusal, "");
    EXPECT_EQ(byNumber.changes.size(), 3U);
}

} // namespace
} // namespace quillon
