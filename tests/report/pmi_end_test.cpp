// SPDX-License-Identifier: GPL-3.0-or-later
// When PMI ends: the periods against the balance computed apart from the program (the annuity's
// closed form for plain monthly loans, the amortization table's rows for the others), at the
// boundaries of 78 % and 80 %, and what the end does to the total payment and the monthly
// outlay; without a home value nothing changes.
#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"
#include "report/loan_totals.hpp"
#include "report/pmi_end.hpp"
#include "report/schedule_rows.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

namespace quillon {
namespace {

using testing::acceptedLoan;
using testing::day;
using testing::dec;
using testing::LoanEntry;
using testing::SampleLoan;

HomeValue homeValue(const std::string& text) {
    HomeValue value;
    EXPECT_TRUE(value.store(dec(text)));
    return value;
}

HomeValue homeValueCents(std::int64_t cents) {
    HomeValue value;
    value.setUnits(cents);
    return value;
}

PmiEnd pmiOf(const SampleLoan& s, const HomeValue& value,
             const Clock& clock = testing::fixedToday()) {
    return pmiEnd(s.mov, *s.work, value, clock);
}

// The balance after each payment as the amortization table prints it, in cents; element k is
// the row of payment k, element 0 the loan amount. The table's last row is the final payment.
std::vector<std::int64_t> tableBalances(const SampleLoan& s) {
    LoanRecord mov = s.mov;
    auto work = std::make_unique<WorkingStorage>(*s.work);
    EXPECT_TRUE(amortizationTable(mov, *work, testing::fixedToday(), false).outcome.ok());
    std::vector<std::int64_t> balances{*s.mov.amount().toUnits(2)};
    for (const ScheduleRow& row : scheduleRows(mov, *work, false)) {
        balances.push_back(*row.remainingPrincipal.toUnits(2));
    }
    return balances;
}

// The first period before the final payment whose balance is at most `percent` of the value;
// -1 when there is none.
std::string monthText(DateNumber date) {
    std::string text = std::to_string(100 + month(date)).substr(1);
    text += '/';
    text += std::to_string(year(date));
    return text;
}

// Cents as the window shows an amount: thousands separated by commas.
std::string amountText(std::int64_t cents) {
    const std::string digits = std::to_string(cents / 100);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(digits[i]);
    }
    text.push_back('.');
    text.append(std::to_string(100 + cents % 100).substr(1));
    return text;
}

int firstAtMost(const std::vector<std::int64_t>& balances, std::int64_t valueCents,
                std::int64_t percent) {
    for (std::size_t k = 0; k + 1 < balances.size(); ++k) {
        if (balances[k] * 100 <= percent * valueCents) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The closed form of a monthly annuity at the monthly rate i: B_k = P (1+i)^k - A ((1+i)^k - 1)
// / i, in long double, rounded to the cent; A the payment rounded to the cent, and the payoff
// the first period whose opening balance is below A (its payment clears the loan).
std::vector<std::int64_t> closedFormBalances(long double amount, long double annualPercent,
                                             int years) {
    const long double i = annualPercent / 1200.0L;
    const int n = years * 12;
    const long double exact = amount * i / (1.0L - std::pow(1.0L + i, -n));
    const long double payment = std::round(exact * 100.0L) / 100.0L;
    std::vector<std::int64_t> balances;
    for (int k = 0; k < n; ++k) {
        const long double growth = std::pow(1.0L + i, k);
        const long double balance = amount * growth - payment * (growth - 1.0L) / i;
        // The payment of period k + 1 clears what is left: the schedule ends there.
        if (k >= 1 && payment > balance) {
            break;
        }
        balances.push_back(std::llround(balance * 100.0L));
    }
    balances.push_back(0);
    return balances;
}

TEST(PmiEnd, PlainMonthlyLoansEndWhereTheClosedFormBalanceReaches78And80Percent) {
    struct Case {
        const char* amount;
        const char* rate;
        int term;
        const char* home;
    };
    const Case cases[] = {
        {"200000", "6.5", 30, "250000"},     // 80 % at the start: cancellable at once
        {"200000", "6.5", 30, "180000"},     // home value below the loan amount
        {"350000", "7.25", 30, "380000"},    //
        {"150000", "4", 15, "170000"},       //
        {"95000", "3.125", 20, "100000.01"}, //
        {"400000", "9.875", 30, "410000"},   // high rate: the balance falls slowly at first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.rate + " home " + c.home);
        const SampleLoan s = acceptedLoan(LoanEntry{.amount = c.amount,
                                                    .rate = c.rate,
                                                    .term = c.term,
                                                    .first = day(2025, 2, 1),
                                                    .pmi = "93.75"});
        const auto balances = closedFormBalances(std::stold(c.amount), std::stold(c.rate), c.term);
        const std::int64_t value = *dec(c.home).toUnits(2);
        const int end = firstAtMost(balances, value, 78);
        const int cancel = firstAtMost(balances, value, 80);
        ASSERT_GT(end, 0);
        ASSERT_GE(cancel, 0);

        const PmiEnd pmi = pmiOf(s, homeValue(c.home));
        ASSERT_TRUE(pmi.applies);
        EXPECT_TRUE(pmi.automaticEnd.reached);
        EXPECT_EQ(pmi.automaticEnd.period, end);
        EXPECT_TRUE(pmi.cancellation.reached);
        EXPECT_EQ(pmi.cancellation.period, cancel);
        EXPECT_EQ(pmi.pmiPeriods, end);
        EXPECT_EQ(pmi.plainPmiPeriods, end);
        EXPECT_EQ(pmi.totalPmi.units(), 9375 * end);
        EXPECT_EQ(pmi.plainTotalPmi.units(), 9375 * end);
        EXPECT_EQ(pmi.pmiSaved.units(), 9375 * (end - cancel));
        // The first payment on 1 February 2025 and then the first of every month.
        const int monthIndex = 2025 * 12 + 1 + end - 1;
        EXPECT_EQ(month(pmi.automaticEnd.date), monthIndex % 12 + 1);
        EXPECT_EQ(year(pmi.automaticEnd.date), monthIndex / 12);
    }
}

// A balance of exactly 78 % (or 80 %) counts: the home value is made from a balance of the
// table that it divides exactly, and one cent less moves the end to the next period.
TEST(PmiEnd, ABalanceOfExactlyThePercentageCountsAndOneCentLessDoesNot) {
    const SampleLoan s = acceptedLoan(
        LoanEntry{.amount = "240000", .rate = "5.75", .first = day(2026, 1, 1), .pmi = "110"});
    const auto balances = tableBalances(s);
    for (const std::int64_t percent : {78, 80}) {
        SCOPED_TRACE(percent);
        // Balances from period 10 on that percent divides x 100 exactly: several in 360.
        int tried = 0;
        for (std::size_t k = 10; k + 1 < balances.size() && tried < 3; ++k) {
            if (balances[k] * 100 % percent != 0) {
                continue;
            }
            ++tried;
            SCOPED_TRACE(k);
            const std::int64_t value = balances[k] * 100 / percent;
            ASSERT_EQ(value * percent, balances[k] * 100);
            const PmiEnd exact = pmiOf(s, homeValueCents(value));
            const PmiEnd below = pmiOf(s, homeValueCents(value - 1));
            const PmiPeriod& atExact = percent == 78 ? exact.automaticEnd : exact.cancellation;
            const PmiPeriod& atBelow = percent == 78 ? below.automaticEnd : below.cancellation;
            EXPECT_EQ(atExact.period, static_cast<int>(k));
            EXPECT_EQ(atBelow.period, static_cast<int>(k) + 1);
        }
        EXPECT_EQ(tried, 3) << "the schedule had too few balances to try";
    }
}

TEST(PmiEnd, ALoanAtOrBelow78PercentFromTheStartCarriesNoPmi) {
    const SampleLoan s = acceptedLoan(LoanEntry{.amount = "156000",
                                                .first = day(2024, 3, 1),
                                                .pmi = "75",
                                                .taxes = "3600",
                                                .insurance = "50"});
    for (const char* home : {"200000", "250000"}) { // 78 % exactly, and well below
        SCOPED_TRACE(home);
        const PmiEnd pmi = pmiOf(s, homeValue(home));
        EXPECT_TRUE(pmi.automaticEnd.reached);
        EXPECT_EQ(pmi.automaticEnd.period, 0);
        EXPECT_EQ(pmi.automaticEnd.date, 0);
        EXPECT_EQ(pmi.cancellation.period, 0);
        EXPECT_EQ(pmi.pmiPeriods, 0);
        EXPECT_EQ(pmi.totalPmi.units(), 0);
        EXPECT_EQ(pmi.pmiSaved.units(), 0);
        EXPECT_TRUE(pmi.endedBeforeCurrentPeriod);
        EXPECT_EQ(pmiEndLine(s.mov, pmi),
                  "No PMI is due: the loan starts at or below 78 % of the home's value");
        // The total payment and the monthly outlay carry no PMI.
        EXPECT_EQ(shownTotalPayment(s.mov, *s.work, pmi).value(),
                  s.work->totalPayment.value() - dec("75"));
    }
    // One cent of value less and the loan starts above 78 %.
    const PmiEnd above = pmiOf(s, homeValue("199999.99"));
    EXPECT_EQ(above.automaticEnd.period, 1);
}

TEST(PmiEnd, ABalanceThatGetsThereOnlyByThePayoffDoesNotEndWithinTheTerm) {
    const SampleLoan s =
        acceptedLoan(LoanEntry{.amount = "200000", .first = day(2024, 1, 1), .pmi = "60"});
    const auto balances = tableBalances(s);
    const int beforeFinal = static_cast<int>(balances.size()) - 2;
    const std::int64_t lastBefore = balances[static_cast<std::size_t>(beforeFinal)];
    // 78 % of the value just below the balance before the final payment, with 80 % above it
    // (cancellable then) and below it (never).
    const std::int64_t neverAt78 = lastBefore * 100 / 78 - 1;
    const std::int64_t neverAt80 = lastBefore * 100 / 80 - 1;
    const std::string cancelMonth = monthText(paymentDate(s.mov, beforeFinal));
    struct Case {
        std::int64_t value;
        bool cancellable;
        std::string line;
    };
    for (const Case& c :
         {Case{neverAt78, true,
               "PMI does not end within the term; can be cancelled from " + cancelMonth},
          Case{neverAt80, false, "PMI does not end within the term"}}) {
        SCOPED_TRACE(c.value);
        const PmiEnd never = pmiOf(s, homeValueCents(c.value));
        EXPECT_FALSE(never.automaticEnd.reached);
        EXPECT_EQ(never.cancellation.reached, c.cancellable);
        EXPECT_EQ(never.pmiPeriods, s.mov.payoffPeriod());
        EXPECT_EQ(never.totalPmi.units(), 6000 * s.mov.payoffPeriod());
        EXPECT_EQ(never.pmiSaved.units(),
                  c.cancellable ? 6000 * (s.mov.payoffPeriod() - beforeFinal) : 0);
        EXPECT_FALSE(never.endedBeforeCurrentPeriod);
        EXPECT_EQ(pmiEndLine(s.mov, never), c.line);
        EXPECT_EQ(shownTotalPayment(s.mov, *s.work, never), s.work->totalPayment);
    }

    // A little more value and the balance before the final payment is the end.
    const PmiEnd last = pmiOf(s, homeValueCents(lastBefore * 100 / 78 + 1));
    EXPECT_TRUE(last.automaticEnd.reached);
    EXPECT_EQ(last.automaticEnd.period, beforeFinal);
}

TEST(PmiEnd, DoesNotApplyWithoutAHomeValueOrWithoutPmi) {
    const LoanEntry loan{.amount = "200000", .pmi = "80", .taxes = "2400", .insurance = "45"};
    LoanEntry noPmi = loan;
    noPmi.pmi = "0";
    const struct {
        LoanEntry loan;
        HomeValue value;
    } cases[] = {{loan, HomeValue()}, {noPmi, homeValue("250000")}, {noPmi, HomeValue()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loan.pmi);
        const SampleLoan s = acceptedLoan(c.loan);
        const PmiEnd pmi = pmiOf(s, c.value);
        EXPECT_FALSE(pmi.applies);
        EXPECT_FALSE(pmi.endedBeforeCurrentPeriod);
        EXPECT_EQ(pmi.totalPmi.units(), 0);
        EXPECT_EQ(pmiEndLine(s.mov, pmi), "");
        EXPECT_EQ(pmiSavedLine(pmi), "");
        EXPECT_EQ(shownTotalPayment(s.mov, *s.work, pmi), s.work->totalPayment);
    }
}

// Without a home value the totals are those of the loan as it always was: the PMI is in the
// monthly outlay for the whole loan, whatever the loan and however far it has run.
TEST(PmiEnd, WithoutAHomeValueTheTotalsAreUnchanged) {
    const LoanEntry loans[] = {
        {.amount = "187500",
         .rate = "6.375",
         .first = day(2001, 3, 15),
         .pmi = "80",
         .taxes = "2400",
         .insurance = "45"},
        {.amount = "187500",
         .rate = "6.375",
         .cycle = "Weekly",
         .extra = "20",
         .first = day(2001, 3, 15),
         .pmi = "80"},
        {.amount = "90000",
         .rate = "4",
         .term = 10,
         .cycle = "Bi-Weekly: 1/2 monthly payment",
         .first = day(2024, 6, 1),
         .pmi = "45.5",
         .taxes = "1200"},
    };
    for (const LoanEntry& loan : loans) {
        SCOPED_TRACE(loan.cycle);
        const SampleLoan s = acceptedLoan(loan);
        const LoanTotals before = loanTotals(s.mov, *s.work, testing::fixedToday());
        const LoanTotals none = loanTotals(s.mov, *s.work, testing::fixedToday(), HomeValue());
        ASSERT_TRUE(before.outcome.ok());
        EXPECT_EQ(none.monthlyOutlay, before.monthlyOutlay);
        EXPECT_EQ(none.schedule.totalInterest, before.schedule.totalInterest);
        EXPECT_EQ(none.schedule.totalPaid, before.schedule.totalPaid);
        EXPECT_EQ(none.plain.totalInterest, before.plain.totalInterest);
        EXPECT_EQ(none.interestSaved, before.interestSaved);
        EXPECT_FALSE(before.pmi.applies);
        // Payment x S / 12 + PMI + taxes / 12 + insurance, the PMI included.
        const Decimal outlay =
            s.work->payment.value() * Decimal::fromInteger(before.periodsPerYear) /
                Decimal::fromInteger(12) +
            s.mov.pmi() + s.mov.taxes() / Decimal::fromInteger(12) + s.mov.insurance();
        EXPECT_EQ(before.monthlyOutlay.value(), outlay.roundedTo(2));
        EXPECT_EQ(shownTotalPayment(s.mov, *s.work, before.pmi), s.work->totalPayment);
    }
}

// The PMI is a monthly amount: n periods of S a year carry PMI x 12 x n / S; the end is found in
// the table of the plain loan, whatever the cycle.
TEST(PmiEnd, OtherPayCyclesEndByTheirOwnTableAndCountThePmiByTheMonth) {
    for (const char* cycle : {"Weekly", "Bi-Weekly", "Bi-Weekly: 1/2 monthly payment",
                              "Bi-Monthly: 1/2 monthly payment", "Bi-Annual", "Annually"}) {
        SCOPED_TRACE(cycle);
        const SampleLoan s = acceptedLoan(LoanEntry{.amount = "300000",
                                                    .rate = "6.875",
                                                    .cycle = cycle,
                                                    .first = day(2025, 5, 1),
                                                    .pmi = "123.45"});
        const std::int64_t value = 33000000;
        const auto balances = tableBalances(s);
        const int end = firstAtMost(balances, value, 78);
        ASSERT_GT(end, 0);
        const PmiEnd pmi = pmiOf(s, homeValueCents(value));
        EXPECT_EQ(pmi.automaticEnd.period, end);
        EXPECT_EQ(pmi.cancellation.period, firstAtMost(balances, value, 80));
        EXPECT_EQ(pmi.automaticEnd.date, paymentDate(s.mov, end));
        const int perYear = scheduledPeriodsPerYear(s.mov);
        // 12345 cents x 12 x n / S, rounded half up in whole numbers.
        const std::int64_t twice = 2 * 12345LL * 12 * end / perYear;
        const std::int64_t cents = (twice + 1) / 2;
        EXPECT_EQ(pmi.totalPmi.units(), cents) << end << " of " << perYear;
    }
}

// Extra payments and edited periods bring the balance down sooner: the borrower may cancel
// earlier, but the lender's date stays that of the plain schedule.
TEST(PmiEnd, ExtraPaymentsMoveTheCancellationButNotTheAutomaticEnd) {
    const LoanEntry plainLoan{
        .amount = "320000", .rate = "6.25", .first = day(2025, 9, 1), .pmi = "140"};
    const HomeValue value = homeValue("355000");
    const SampleLoan plain = acceptedLoan(plainLoan);
    const PmiEnd plainPmi = pmiOf(plain, value);
    ASSERT_TRUE(plainPmi.automaticEnd.reached);

    LoanEntry withExtra = plainLoan;
    withExtra.extra = "400";
    SampleLoan extra = acceptedLoan(withExtra);
    // A lump sum in period 6 as well: edits survive a calculation with the same payment.
    ASSERT_TRUE(extra.mov.setPmtArray(6, dec("25000")));
    ASSERT_TRUE(calculate(extra.mov, *extra.work, testing::fixedToday()).ok());
    const auto balances = tableBalances(extra);
    ASSERT_LT(balances.size(), 300U) << "the extras shorten the loan";

    const PmiEnd pmi = pmiOf(extra, value);
    EXPECT_EQ(pmi.automaticEnd.period, plainPmi.automaticEnd.period);
    EXPECT_EQ(pmi.automaticEnd.date, plainPmi.automaticEnd.date);
    EXPECT_EQ(pmi.cancellation.period, firstAtMost(balances, value.units(), 80));
    EXPECT_LT(pmi.cancellation.period, plainPmi.cancellation.period);
    EXPECT_EQ(pmi.pmiSaved.units(), 14000 * (pmi.automaticEnd.period - pmi.cancellation.period));
    EXPECT_EQ(pmi.plainTotalPmi, plainPmi.totalPmi);
    EXPECT_EQ(pmiSavedLine(pmi), "Cancelling PMI from " + monthText(pmi.cancellation.date) +
                                     " saves " + amountText(pmi.pmiSaved.units()) +
                                     ": its payments from then to the automatic end");
}

// Paid off before the lender's date: the PMI ends with the loan, and cancelling saves the PMI
// up to that last payment.
TEST(PmiEnd, ALoanPaidOffBeforeTheAutomaticEndPaysPmiToItsLastPayment) {
    LoanEntry loan{.amount = "100000",
                   .rate = "7",
                   .term = 30,
                   .extra = "3000",
                   .first = day(2025, 1, 1),
                   .pmi = "50"};
    const SampleLoan s = acceptedLoan(loan);
    const HomeValue value = homeValue("101000");
    const PmiEnd pmi = pmiOf(s, value);
    ASSERT_TRUE(pmi.automaticEnd.reached);
    ASSERT_LT(s.mov.payoffPeriod(), pmi.automaticEnd.period);
    EXPECT_EQ(pmi.pmiPeriods, s.mov.payoffPeriod());
    EXPECT_EQ(pmi.totalPmi.units(), 5000 * s.mov.payoffPeriod());
    EXPECT_EQ(pmi.plainPmiPeriods, pmi.automaticEnd.period);
    EXPECT_EQ(pmi.pmiSaved.units(), 5000 * (s.mov.payoffPeriod() - pmi.cancellation.period));
    EXPECT_EQ(pmiEndLine(s.mov, pmi), "PMI ends with the loan's last payment, " +
                                          monthText(paymentDate(s.mov, s.mov.payoffPeriod())) +
                                          "; can be cancelled from " +
                                          monthText(pmi.cancellation.date));
    EXPECT_EQ(pmiSavedLine(pmi), "Cancelling PMI from " + monthText(pmi.cancellation.date) +
                                     " saves " + amountText(pmi.pmiSaved.units()) +
                                     ": its payments from then to the loan's last payment");
}

// Once the current period is past the automatic end the payments due carry no PMI: the total
// payment and the monthly outlay leave it out, and the line says so. Up to the end they carry it.
TEST(PmiEnd, PastTheAutomaticEndTheTotalPaymentAndTheOutlayLeaveThePmiOut) {
    const LoanEntry loan{.amount = "200000",
                         .rate = "6.5",
                         .first = day(2010, 1, 1),
                         .pmi = "95",
                         .taxes = "3000",
                         .insurance = "60"};
    const HomeValue value = homeValue("240000");
    const SampleLoan probe = acceptedLoan(loan);
    const int end = pmiOf(probe, value).automaticEnd.period;
    ASSERT_GT(end, 12);
    // MOV:ISBN is the period whose payment comes next: the end's payment is still due on the
    // day before it, and the next one is due once it is made.
    const DateNumber endDate = paymentDate(probe.mov, end);
    struct Case {
        DateNumber today;
        bool ended;
    };
    for (const Case c : {Case{endDate - 20, false}, Case{endDate + 20, true},
                         Case{day(2010, 2, 10), false}, Case{day(2039, 12, 31), true}}) {
        SCOPED_TRACE(c.today);
        const FixedClock clock(
            LocalDateTime{year(c.today), month(c.today), quillon::day(c.today), 12});
        const SampleLoan s = acceptedLoan(loan, clock);
        const LoanTotals totals = loanTotals(s.mov, *s.work, clock, value);
        const LoanTotals without = loanTotals(s.mov, *s.work, clock);
        ASSERT_TRUE(totals.outcome.ok());
        EXPECT_EQ(totals.pmi.endedBeforeCurrentPeriod, c.ended) << "current " << s.mov.todayIndex();
        EXPECT_EQ(s.mov.todayIndex() > end, c.ended);
        const Decimal pmiLeftOut = c.ended ? dec("95") : Decimal();
        EXPECT_EQ(totals.monthlyOutlay.value(), without.monthlyOutlay.value() - pmiLeftOut);
        EXPECT_EQ(shownTotalPayment(s.mov, *s.work, totals.pmi).value(),
                  s.work->totalPayment.value() - pmiLeftOut);
        const std::string line = pmiEndLine(s.mov, totals.pmi);
        if (c.ended) {
            EXPECT_EQ(line, "PMI ended " + monthText(endDate) +
                                " (78 % of the home's value); it is no longer in the total "
                                "payment");
        } else {
            EXPECT_EQ(line, "PMI ends " + monthText(endDate) +
                                " (78 % of the home's value); can be cancelled from " +
                                monthText(totals.pmi.cancellation.date));
        }
    }
}

TEST(PmiEnd, ALoanWithoutAFirstPaymentDateNamesThePayments) {
    const SampleLoan s =
        acceptedLoan(LoanEntry{.amount = "200000", .cycle = "Weekly", .first = 0, .pmi = "70"});
    const PmiEnd pmi = pmiOf(s, homeValue("240000"));
    ASSERT_TRUE(pmi.automaticEnd.reached);
    EXPECT_EQ(pmi.automaticEnd.date, 0);
    EXPECT_EQ(pmiEndLine(s.mov, pmi),
              "PMI ends with payment " + std::to_string(pmi.automaticEnd.period) +
                  " (78 % of the home's value); can be cancelled from payment " +
                  std::to_string(pmi.cancellation.period));
}

} // namespace
} // namespace quillon
