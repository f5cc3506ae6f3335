// SPDX-License-Identifier: GPL-3.0-or-later
// Loans whose rate changes, against a recomputation of their own written out below: a short
// schedule in long double that prices each rate as (1 + R / 100 / c)^(c / S) - 1, recasts the
// payment at each change over the periods left and pays what the user typed where they typed.
#include "core/calculate.hpp"
#include "core/payment_calendar.hpp"
#include "core/rate_steps.hpp"
#include "core/schedule_pass.hpp"
#include "fixtures/loan_builder.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillon {
namespace {

using testing::day;
using testing::dec;

// ---- The recomputation -------------------------------------------------------------------

long long toCents(long double value) {
    // llround takes halves away from zero, so 12.345 held exactly would give 1235. Both sides of
    // the balance comparison go through this one rounding.
    return std::llround(value * 100.0L);
}

// The recomputation's inputs. Two frequencies are kept apart because a half cycle prices its
// payment monthly but pays more often: half bi-weekly has scheduled 26 and pricedPerYear 12. For
// the other cycles termsOf must leave the two equal, since the term's length is then counted in
// pricedPerYear while interest runs on scheduled.
struct Terms {
    long double amount = 0;
    long double percent = 0; // the loan's own annual rate
    int years = 0;
    int scheduled = 12;     // S: periods a year
    int pricedPerYear = 12; // the payment's pricing periods a year (12 for the half cycles)
    int compounding = 12;
    long double extra = 0;
    bool half = false;
    std::map<int, long double> changes;  // period -> new annual rate
    std::map<int, long long> typedCents; // period -> payment the user typed
};

// Periods count from 1 while both vectors start at 0, so period k sits at index k - 1. The vectors
// run to the full term, with zeros after the payoff.
struct Schedule {
    std::vector<long long> paidCents; // [k - 1]
    std::vector<long double> owed;    // [k - 1]: principal at the start of period k
    int payoff = 0;
};

// Converts a nominal annual rate, compounded `compounding` times a year, to the rate of one
// period. At 6 percent compounded monthly, 12 periods give 1.005^1 - 1 = 0.005 and 26 periods give
// 1.005^(12/26) - 1, about 0.0023046.
long double perPeriod(long double percent, int compounding, int periods) {
    return std::pow(1.0L + percent / 100.0L / compounding,
                    static_cast<long double>(compounding) / periods) -
           1.0L;
}

// The level payment of `owed` over `periods` of the payment's pricing, to the cent, halved
// (half up) for the half cycles.
long long levelCents(const Terms& t, long double percent, long double owed, long double periods) {
    const long double i = perPeriod(percent, t.compounding, t.pricedPerYear);
    // At rate 0 the annuity formula would be 0 / 0, so the balance is split evenly: 36000 over 36
    // periods is 1000 each.
    const long double level =
        i == 0 ? owed / periods : owed * i / (1.0L - std::pow(1.0L + i, -periods));
    // The extra joins the level payment before rounding and halving, so a half cycle pays half of
    // the extra each time. An odd 126415 cents becomes (126415 + 1) / 2 = 63208.
    const long long cents = toCents(level + t.extra);
    return t.half ? (cents + 1) / 2 : cents;
}

// Walks the whole term one period at a time: apply a change due now, settle what is paid, record
// the period, then add interest and subtract the payment. The recast has to come before the
// payment is chosen, because the new rate already governs the change's own period.
Schedule recompute(const Terms& t) {
    // A half cycle counts its real payments, 30 * 26 = 780 for half bi-weekly, although its level
    // payment is priced over 30 * 12 = 360 months.
    const int n = t.half ? t.years * t.scheduled : t.years * t.pricedPerYear;
    Schedule s;
    long long regular = levelCents(t, t.percent, t.amount, t.years * t.pricedPerYear);
    long double i = perPeriod(t.percent, t.compounding, t.scheduled);
    long double owed = t.amount;
    bool over = false;
    // Stands if no closing payment is met before the term runs out.
    s.payoff = n;
    for (int k = 1; k <= n; ++k) {
        const auto change = t.changes.find(k);
        // When the regular payment already exceeds the balance, this period closes the loan and a
        // change falling on it is not applied. Period 1 is exempt, so a change there recasts the
        // loan from its start.
        const bool endsHere = k > 1 && regular / 100.0L > owed;
        if (change != t.changes.end() && !over && !endsHere && owed > 0) {
            // The recast prices the balance rounded to the cent, while the running balance keeps
            // its fractions. Pricing the unrounded value could move the new payment by a cent.
            const long double amount = static_cast<long double>(toCents(owed)) / 100.0L;
            // Counts the change's own period, then converts to pricing periods. Monthly at 61 of
            // 360 leaves 300 * 12 / 12 = 300; half bi-weekly at 131 of 780 leaves 650 * 12 / 26 =
            // 300.
            const long double left = static_cast<long double>(n - k + 1) * t.pricedPerYear /
                                     static_cast<long double>(t.scheduled);
            regular = levelCents(t, change->second, amount, left);
            i = perPeriod(change->second, t.compounding, t.scheduled);
        }
        long long paid = regular;
        // Tested again rather than reusing endsHere, because the recast may have just replaced the
        // regular payment. This branch comes before the typed one, so a payment typed for the
        // closing period or later is ignored.
        if (k > 1 && regular / 100.0L > owed) {
            paid = over ? 0 : toCents(owed);
            if (!over) {
                s.payoff = k;
            }
            over = true;
        } else if (const auto typed = t.typedCents.find(k); typed != t.typedCents.end()) {
            paid = typed->second;
        }
        // After the closing payment the balance is recorded as 0, whatever remainder the running
        // value still carries.
        s.owed.push_back(over && paid == 0 ? 0 : owed);
        s.paidCents.push_back(paid);
        // Interest accrues on the full opening balance before the payment comes off, so a typed 0
        // makes the debt grow by one period's interest.
        owed = owed * (1.0L + i) - static_cast<long double>(paid) / 100.0L;
    }
    return s;
}

// ---- The loans ---------------------------------------------------------------------------

struct Case {
    const char* name;
    testing::LoanEntry loan;
    RateChanges changes;
    // Keyed by period from 1, in cents. An empty map makes calculated() run the calculation once
    // instead of twice.
    std::map<int, long long> typedCents;
};

// Builds a change given by payment number. Date 0 stands for no date; a test wanting a change by
// date passes period 0 and sets the date afterwards.
RateChange at(int period, const char* rate) {
    RateChange change{.period = period, .date = 0, .rate = {}};
    [[maybe_unused]] const bool fits = change.rate.store(dec(rate));
    return change;
}

// Takes amounts and rates from the case but the frequencies from the record, so `mov` must already
// be filled from the same loan. Those frequencies are therefore taken as given here, not checked
// by the recomputation.
Terms termsOf(const Case& c, const LoanRecord& mov) {
    Terms t;
    t.amount = std::stold(c.loan.amount);
    t.percent = std::stold(c.loan.rate);
    t.years = c.loan.term;
    // The half cycles need their real payment count here, since for them paymentsPerYear() yields
    // the pricing frequency.
    t.scheduled = mov.biweek() == 1 ? 26 : mov.bimonth() == 1 ? 24 : mov.paymentsPerYear();
    t.pricedPerYear = mov.paymentsPerYear();
    t.compounding = mov.compoundsPerYear();
    t.extra = std::stold(c.loan.extra);
    t.half = mov.biweek() == 1 || mov.bimonth() == 1;
    for (const RateChange& change : c.changes) {
        // Assignment lets a later entry for the same period replace an earlier one, and the map
        // makes list order otherwise irrelevant: 9 at 37, 5 at 13, 7.125 at 37 becomes 5 at 13 and
        // 7.125 at 37.
        t.changes[change.period] = std::stold(change.rate.value().toString());
    }
    t.typedCents = c.typedCents;
    return t;
}

// Calculated as showing the loan does, then with the typed payments put in as an editor leaves
// them and calculated again.
struct Calculated {
    std::unique_ptr<LoanRecord> mov = std::make_unique<LoanRecord>();
    std::unique_ptr<WorkingStorage> work = std::make_unique<WorkingStorage>();
};

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions need a function returning
// void. A failed calculation is reported and the caller's comparisons still run.
Calculated calculated(const Case& c) {
    Calculated out;
    testing::fill(*out.mov, c.loan);
    EXPECT_TRUE(calculate(*out.mov, *out.work, testing::fixedToday(), c.changes).ok()) << c.name;
    // Carries the first run's payoff into the working storage before any typed payment changes the
    // schedule.
    out.work->oldPayoff = out.mov->payoffPeriod();
    if (!c.typedCents.empty()) {
        for (const auto& [k, cents] : c.typedCents) {
            out.mov->setPmtArrayUnits(k, cents);
        }
        // Runs on the same record and working storage, so the table it reads holds the first run's
        // regular payments with the typed ones among them.
        EXPECT_TRUE(calculate(*out.mov, *out.work, testing::fixedToday(), c.changes).ok())
            << c.name;
    }
    return out;
}

// Compares one case in full: length, payoff, then each payment and opening balance. A failed
// ASSERT leaves just this helper, so the calling test goes on to its next case, and the trace
// names the one that failed.
void expectRecomputed(const Case& c) {
    SCOPED_TRACE(c.name);
    const Calculated got = calculated(c);
    const Schedule want = recompute(termsOf(c, *got.mov));
    // Must hold before the loop, which indexes the recomputed vectors by the calculated payment
    // count.
    ASSERT_EQ(got.work->noPayments, static_cast<int>(want.paidCents.size()));
    EXPECT_EQ(got.mov->payoffPeriod(), want.payoff);
    for (int k = 1; k <= got.work->noPayments; ++k) {
        ASSERT_EQ(got.mov->pmtArrayUnits(k), want.paidCents[static_cast<std::size_t>(k - 1)])
            << "payment " << k;
        // Balances are compared to the cent, as the two sides may differ in the last bits of their
        // floating point.
        ASSERT_EQ(toCents(got.work->principalArray[k]),
                  toCents(want.owed[static_cast<std::size_t>(k - 1)]))
            << "owed at " << k;
    }
}

// Fixes the first payment at 1 January 2025 and sets PMI, taxes and insurance to zero, so the
// schedules compared are principal, interest and extra.
testing::LoanEntry loan(const char* amount, const char* rate, int term, const char* cycle,
                        const char* extra = "0") {
    return {.amount = amount,
            .rate = rate,
            .term = term,
            .cycle = cycle,
            .compound = "",
            .extra = extra,
            .first = day(2025, 1, 1),
            .pmi = "0",
            .taxes = "0",
            .insurance = "0",
            .title = ""};
}

TEST(RateChanges, EveryPayCycleRecastsAtTheChangeAsTheRecomputationDoes) {
    // Many changes sit at the start of a loan year: monthly 61 follows 5 * 12 payments, bi-weekly
    // 131 follows 5 * 26, weekly 105 follows 2 * 52. Weekly 400 falls inside a year.
    const Case cases[] = {
        {"monthly", loan("300000", "6", 30, "Monthly"), {at(61, "8")}, {}},
        {"weekly", loan("150000", "5.25", 15, "Weekly"), {at(105, "6.125"), at(400, "4")}, {}},
        {"bi-weekly", loan("150000", "5.25", 15, "Bi-Weekly"), {at(131, "7.5")}, {}},
        {"bi-monthly", loan("150000", "5.25", 15, "Bi-Monthly"), {at(49, "3.875")}, {}},
        {"bi-annual", loan("80000", "7", 10, "Bi-Annual"), {at(5, "9")}, {}},
        {"annual", loan("80000", "7", 10, "Annually"), {at(4, "5.5")}, {}},
        {"half bi-weekly",
         loan("200000", "6.5", 30, "Bi-Weekly: 1/2 monthly payment"),
         {at(131, "8.25")},
         {}},
        {"half bi-monthly",
         loan("200000", "6.5", 30, "Bi-Monthly: 1/2 monthly payment"),
         {at(121, "5"), at(241, "7.75")},
         {}},
    };
    for (const Case& c : cases) {
        expectRecomputed(c);
    }
}

TEST(RateChanges, EdgesOfTheScheduleAndOfTheList) {
    // At period 120 the balance is already below the regular payment (about 1104 against 1110.21),
    // so the closing payment wins and the 9 percent is never applied. Period 500 of a 120-payment
    // loan is never reached. The rate 0 pair covers the even split both before and after a change.
    const Case cases[] = {
        {"first period", loan("100000", "6", 10, "Monthly"), {at(1, "7")}, {}},
        {"last period", loan("100000", "6", 10, "Monthly"), {at(120, "9")}, {}},
        {"with an extra payment", loan("100000", "6", 10, "Monthly", "250"), {at(25, "8")}, {}},
        {"two on one period: the later counts",
         loan("100000", "6", 10, "Monthly"),
         {at(37, "9"), at(13, "5"), at(37, "7.125")},
         {}},
        {"beyond the payoff", loan("100000", "6", 10, "Monthly", "1500"), {at(100, "12")}, {}},
        {"beyond the term", loan("100000", "6", 10, "Monthly"), {at(500, "12")}, {}},
        {"from rate 0", loan("36000", "0", 3, "Monthly"), {at(13, "6")}, {}},
        {"to rate 0", loan("36000", "6", 3, "Monthly"), {at(13, "0")}, {}},
        {"one rate again and again, as a plan at its cap",
         loan("100000", "6", 10, "Monthly"),
         {at(13, "8"), at(25, "9.5"), at(37, "9.5"), at(49, "9.5")},
         {}},
    };
    for (const Case& c : cases) {
        expectRecomputed(c);
    }
}

TEST(RateChanges, TypedPaymentsStayAndTheRecastFollowsALumpSum) {
    // Amounts are cents, so 5000000 is 50,000.00. A lump sum before the change lowers the balance
    // that is recast; one after it leaves the regular payment alone and shortens the loan. A
    // payment typed at 61 replaces that period's payment, but the recast still sets those from 62
    // on. The payment skipped at 70 is spread over the periods left by the second change at 121.
    const Case cases[] = {
        {"lump sum before the change",
         loan("300000", "6", 30, "Monthly"),
         {at(61, "8")},
         {{30, 5000000}}},
        {"lump sum after the change",
         loan("300000", "6", 30, "Monthly"),
         {at(61, "8")},
         {{100, 2500000}}},
        {"payment typed at the change's own period",
         loan("300000", "6", 30, "Monthly"),
         {at(61, "8")},
         {{61, 300000}}},
        {"a skipped payment after the change",
         loan("300000", "6", 30, "Monthly"),
         {at(61, "8"), at(121, "9")},
         {{70, 0}}},
    };
    for (const Case& c : cases) {
        expectRecomputed(c);
    }
}

TEST(RateChanges, ABeyondThePayoffChangeLeavesEveryFigureOfTheLoanWithout) {
    const Case without{"without", loan("100000", "6", 10, "Monthly", "1500"), {}, {}};
    const Case beyond{"beyond", loan("100000", "6", 10, "Monthly", "1500"), {at(100, "12")}, {}};
    const Calculated a = calculated(without);
    const Calculated b = calculated(beyond);
    // Guards the premise: if the loan ran to period 100 or later, the change would take effect and
    // the equalities below would mean nothing.
    ASSERT_LT(a.mov->payoffPeriod(), 100);
    EXPECT_EQ(b.mov->payoffPeriod(), a.mov->payoffPeriod());
    for (int k = 1; k <= a.work->noPayments; ++k) {
        ASSERT_EQ(b.mov->pmtArrayUnits(k), a.mov->pmtArrayUnits(k)) << k;
        // Compared without rounding, so an unapplied change may not disturb even the last bit of a
        // balance.
        ASSERT_EQ(b.work->principalArray[k], a.work->principalArray[k]) << k;
    }
    // The change is still listed as a step but marked as not applied, and its 12 percent must not
    // count towards the highest regular payment.
    ASSERT_EQ(b.work->rateSteps.size(), 1u);
    EXPECT_FALSE(b.work->rateSteps[0].applied);
    EXPECT_EQ(highestRegularPayment(*b.work).payment, a.work->payment);
}

// A change edited (here its rate) while the table still holds the payments the old one recast:
// those are regular payments, not typed ones, and take the new recast.
TEST(RateChanges, ChangingAChangeReplacesThePaymentsItRecast) {
    Case c{"edited", loan("300000", "6", 30, "Monthly"), {at(61, "8")}, {{100, 2500000}}};
    Calculated got = calculated(c);
    c.changes = {at(61, "9")};
    // The same record and storage are used again on purpose: payments 61 onwards still hold the 8
    // percent recast, and must give way to the 9 percent one while the 25,000.00 typed at 100
    // stays.
    ASSERT_TRUE(calculate(*got.mov, *got.work, testing::fixedToday(), c.changes).ok());
    const Schedule want = recompute(termsOf(c, *got.mov));
    for (int k = 1; k <= got.work->noPayments; ++k) {
        ASSERT_EQ(got.mov->pmtArrayUnits(k), want.paidCents[static_cast<std::size_t>(k - 1)]) << k;
    }
    // And without any change the loan is again the loan of its own rate.
    auto plain = std::make_unique<LoanRecord>();
    auto plainWork = std::make_unique<WorkingStorage>();
    testing::fill(*plain, c.loan);
    ASSERT_TRUE(calculate(*plain, *plainWork, testing::fixedToday()).ok());
    // The working payment belongs to the loan's own rate, so a change at 61 leaves it equal to
    // that of a loan without changes.
    EXPECT_EQ(got.work->payment, plainWork->payment);
}

// An editor's pass after a lump sum typed before the change recasts the change again.
TEST(RateChanges, TheEditorsPassRecastsAfterATypedLumpSum) {
    const Case c{"editor", loan("300000", "6", 30, "Monthly"), {at(61, "8")}, {}};
    Calculated got = calculated(c);
    got.mov->setPmtArrayUnits(30, 5000000);
    // Goes through schedulePass alone, without a new calculate(), so the recast at 61 has to come
    // from what the first calculation left in the storage. 360 is the loan's full 30 * 12
    // payments.
    ASSERT_TRUE(schedulePass(*got.mov, *got.work, 360).ok());
    // The typed payment is added to a copy for the recomputation; the calculated side already
    // received it directly in its table.
    Case typed = c;
    typed.typedCents = {{30, 5000000}};
    const Schedule want = recompute(termsOf(typed, *got.mov));
    for (int k = 1; k <= got.work->noPayments; ++k) {
        ASSERT_EQ(got.mov->pmtArrayUnits(k), want.paidCents[static_cast<std::size_t>(k - 1)]) << k;
    }
}

// Pins both sides of each boundary: a date equal to a due date takes that payment, one day later
// takes the next. Half bi-weekly shows the spacing is 365 / 26 days, not 14: payment 27 falls 26 *
// 365 / 26 = 365 days on, at 1 January 2026, where steps of 14 would reach day 364 and give 28.
TEST(RateChanges, ADateTakesThePaymentDueFirstOnOrAfterIt) {
    LoanRecord mov;
    struct DateCase {
        const char* cycle;
        DateNumber first;
        DateNumber onOrAfter;
        std::int32_t period;
    };
    // Monthly: 15 Jan 2025, then 1 Feb, 1 Mar, ... 365 / 26 days = 14.04 for bi-weekly.
    const DateCase cases[] = {
        {"Monthly", day(2025, 1, 15), day(2020, 6, 1), 1},
        {"Monthly", day(2025, 1, 15), day(2025, 1, 15), 1},
        {"Monthly", day(2025, 1, 15), day(2025, 1, 16), 2},
        {"Monthly", day(2025, 1, 15), day(2025, 2, 1), 2},
        {"Monthly", day(2025, 1, 15), day(2025, 2, 2), 3},
        {"Monthly", day(2025, 1, 15), day(2030, 1, 1), 61},
        {"Bi-Weekly", day(2025, 1, 1), day(2025, 1, 15), 2}, // due 2025-01-15 (day 14)
        {"Bi-Weekly", day(2025, 1, 1), day(2025, 1, 16), 3}, // next: day 28
        {"Bi-Weekly: 1/2 monthly payment", day(2025, 1, 1), day(2026, 1, 1), 27},
        {"Weekly", day(2025, 1, 1), day(2025, 1, 2), 2},
        {"Annually", day(2025, 1, 1), day(2026, 1, 1), 2},
        {"Annually", day(2025, 1, 1), day(2026, 1, 2), 3},
    };
    for (const DateCase& c : cases) {
        testing::fill(mov, {.cycle = c.cycle, .first = c.first});
        const std::int32_t period = firstPeriodOnOrAfter(mov, c.onOrAfter);
        EXPECT_EQ(period, c.period) << c.cycle << " " << c.onOrAfter;
        // The period's due date is on or after the date, the one before it is not.
        EXPECT_GE(paymentDueDate(mov, period, testing::fixedToday()), c.onOrAfter);
        // Period 1 has no payment before it, which is also the answer when the date lies ahead of
        // the whole schedule, as 2020 does.
        if (period > 1) {
            EXPECT_LT(paymentDueDate(mov, period - 1, testing::fixedToday()), c.onOrAfter);
        }
    }
}

TEST(RateChanges, AChangeByDateIsTheChangeAtItsPayment) {
    auto a = std::make_unique<Calculated>();
    auto b = std::make_unique<Calculated>();
    testing::fill(*a->mov, loan("300000", "6", 30, "Monthly"));
    testing::fill(*b->mov, loan("300000", "6", 30, "Monthly"));
    RateChange byDate = at(0, "8");
    // With payments on the first of the month from January 2025, payment 60 is due 1 December 2029
    // and payment 61 on 1 January 2030, so 20 December must resolve to 61.
    byDate.date = day(2029, 12, 20);
    ASSERT_TRUE(calculate(*a->mov, *a->work, testing::fixedToday(), {byDate}).ok());
    ASSERT_TRUE(calculate(*b->mov, *b->work, testing::fixedToday(), {at(61, "8")}).ok());
    for (int k = 1; k <= 360; ++k) {
        ASSERT_EQ(a->mov->pmtArrayUnits(k), b->mov->pmtArrayUnits(k)) << k;
    }
}

TEST(RateChanges, ChangesNoLoanCanHaveAreRefusedBeforeAnythingIsWritten) {
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    RateChange negative = at(5, "1");
    // Set directly in units, giving a rate one unit below zero.
    negative.rate.setUnits(-1);
    // Valid in itself; it is refused because its row sets the first payment date to 0, leaving
    // nothing to count periods from.
    RateChange byDateWithoutFirst = at(0, "5");
    byDateWithoutFirst.date = day(2030, 1, 1);
    const struct {
        RateChanges changes;
        DateNumber first;
        const char* reason;
    } cases[] = {
        {{negative}, day(2025, 1, 1), "The rate of a rate change must not be negative."},
        {{at(0, "5")},
         day(2025, 1, 1),
         "A rate change needs the payment number or the date it starts at."},
        {{at(-3, "5")},
         day(2025, 1, 1),
         "The payment number of a rate change must not be negative."},
        {{byDateWithoutFirst},
         0,
         "A rate change given by date needs the date of the first payment."},
    };
    for (const auto& c : cases) {
        testing::fill(*mov, {.first = c.first});
        // A marker written after the fill, so calculate() is the one call that could change it
        // before the check. If it survives, the refusal came before the payment was stored.
        mov->setPaymentUnits(4242);
        const CalcOutcome outcome = calculate(*mov, *work, testing::fixedToday(), c.changes);
        EXPECT_EQ(outcome.reason(), c.reason);
        EXPECT_EQ(mov->paymentUnits(), 4242);
        // The storage is shared by the four cases and none of them succeeds, so a step found here
        // was written by a refused calculation.
        EXPECT_TRUE(work->rateSteps.empty());
    }
}

} // namespace
} // namespace quillon
