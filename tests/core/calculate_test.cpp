// SPDX-License-Identifier: GPL-3.0-or-later
// The loan calculation: regular payments against closed-form annuities, how the schedule
// treats edited payments, the payoff date, the current period, and the refusals.
#include "core/calculate.hpp"
#include "core/schedule_pass.hpp"
#include "fixtures/loan_builder.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::fixedToday;
using testing::LoanEntry;

class Calculation : public ::testing::Test {
protected:
    CalcOutcome run(const LoanEntry& loan) {
        testing::fill(mov, loan);
        return calculate(mov, work, fixedToday());
    }
    CalcOutcome again() { return calculate(mov, work, fixedToday()); }

    LoanRecord mov;
    WorkingStorage work;
};

// Expected payments: the level payment of an ordinary annuity at the effective rate per
// period, (1 + rate / L x L / R)^(R / L) - 1, computed to 50 digits with Python's decimal
// module (ln/exp for the fractional powers) and rounded half up to the cent. For the
// half-payment cycles the monthly payment is halved (632.55 / 2 = 316.275 -> 316.28).
TEST_F(Calculation, RegularPaymentMatchesTheClosedFormAnnuity) {
    struct Case {
        LoanEntry loan;
        const char* payment;
        int noPayments;
        int periodsPerYear; // of the effective rate
        int compounding;
    };
    const Case cases[] = {
        {{.amount = "200000", .rate = "6.5", .term = 30}, "1264.14", 360, 12, 12},
        {{.amount = "200000", .rate = "6.5", .term = 30, .extra = "100"}, "1364.14", 360, 12, 12},
        {{.amount = "200004", .rate = "6.5", .term = 30, .cycle = "Weekly"},
         "291.12",
         1560,
         52,
         12},
        {{.amount = "300000", .rate = "6", .term = 30, .cycle = "Weekly", .compound = "Weekly"},
         "414.79",
         1560,
         52,
         52},
        {{.amount = "150000",
          .rate = "5.25",
          .term = 15,
          .cycle = "Bi-Weekly",
          .compound = "Same as Payment Cycle"},
         "556.10",
         390,
         26,
         26},
        {{.amount = "250000", .rate = "7", .term = 30, .cycle = "Annually", .compound = "Annually"},
         "20146.60",
         30,
         1,
         1},
        {{.amount = "80000", .rate = "4.125", .term = 10, .cycle = "Bi-Monthly"},
         "407.01",
         240,
         24,
         12},
        {{.amount = "100076", .rate = "6.5", .term = 30, .cycle = "Bi-Weekly: 1/2 monthly payment"},
         "316.28",
         780,
         26,
         12},
        {{.amount = "100076",
          .rate = "6.5",
          .term = 30,
          .cycle = "Bi-Monthly: 1/2 monthly payment"},
         "316.28",
         720,
         24,
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loan.cycle + " " + c.loan.amount + " at " + c.loan.rate);
        ASSERT_TRUE(run(c.loan).ok());
        EXPECT_EQ(work.payment.value(), dec(c.payment));
        EXPECT_EQ(mov.payment(), dec(c.payment));
        EXPECT_EQ(work.noPayments, c.noPayments);
        EXPECT_EQ(mov.payoffPeriod() <= c.noPayments, true);
        // The effective rate per scheduled period, from a long double evaluation.
        const long double nominal = std::stold(c.loan.rate) / 100.0L;
        const long double expected =
            std::pow(1.0L + nominal / c.compounding,
                     static_cast<long double>(c.compounding) / c.periodsPerYear) -
            1.0L;
        EXPECT_NEAR(work.interest, static_cast<double>(expected), 1e-15);
    }
}

TEST_F(Calculation, TotalPaymentAddsTheMonthlyEscrow) {
    ASSERT_TRUE(run({.pmi = "50", .taxes = "2400", .insurance = "75.50"}).ok());
    EXPECT_EQ(work.totalPayment.value(), dec("1589.64")); // 1264.14 + 50 + 200 + 75.50
    // TAXES / 12 = 0.005 exactly: the total rounds half up.
    ASSERT_TRUE(run({.taxes = "0.06"}).ok());
    EXPECT_EQ(work.totalPayment.value(), dec("1264.15"));
    // The half-payment cycles add the full monthly escrow to the half payment.
    ASSERT_TRUE(
        run({.amount = "100076", .cycle = "Bi-Weekly: 1/2 monthly payment", .pmi = "10"}).ok());
    EXPECT_EQ(work.totalPayment.value(), dec("326.28"));
}

// The final payment is the balance at the start of its period, without that period's interest;
// the balance after it reads 0.
TEST_F(Calculation, ScheduleEndsWithTheBalanceAsFinalPayment) {
    ASSERT_TRUE(run({}).ok());
    EXPECT_EQ(mov.payoffPeriod(), 360);
    EXPECT_EQ(work.oldPayoff, 360);
    EXPECT_EQ(work.principalArray[1], 200000.0);
    const double last = work.principalArray[360];
    EXPECT_LT(last, 1264.14);
    EXPECT_EQ(mov.pmtArray(360), Decimal::fromReal(last).roundedTo(2));
    EXPECT_EQ(mov.pmtArray(359), dec("1264.14"));
    EXPECT_EQ(work.principalArray[361], 0.0);
    // Each balance follows from the one before, in floating point, with the payment's REAL.
    for (int k = 2; k <= 360; ++k) {
        ASSERT_EQ(work.principalArray[k], work.principalArray[k - 1] * (work.interest + 1.0) -
                                              mov.pmtArray(k - 1).toReal());
    }
}

// Rounded below the exact annuity, the weekly payment never catches the balance: no payoff
// period is found, the preset NOPAYMENTS stays and the last payment is the regular one.
TEST_F(Calculation, WeeklyPaymentRoundedBelowTheAnnuityNeverPaysOff) {
    ASSERT_TRUE(run({.amount = "200004", .cycle = "Weekly"}).ok());
    EXPECT_EQ(mov.payoffPeriod(), 1560);
    EXPECT_EQ(mov.pmtArray(1560), dec("291.12"));
    EXPECT_GT(work.principalArray[1560], 291.12);
}

TEST_F(Calculation, UnchangedPaymentKeepsEditsAndAChangedOneResetsThem) {
    ASSERT_TRUE(run({}).ok());
    ASSERT_TRUE(mov.setPmtArray(10, dec("20000")));
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.pmtArray(10), dec("20000"));
    const int earlyPayoff = mov.payoffPeriod();
    EXPECT_LT(earlyPayoff, 360);
    EXPECT_EQ(work.oldPayoff, earlyPayoff);
    EXPECT_EQ(mov.pmtArray(earlyPayoff + 1), Decimal());
    EXPECT_EQ(work.principalArray[earlyPayoff + 1], 0.0);
    // Running again changes nothing.
    const LoanRecord before = mov;
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov, before);
    // A new rate changes the payment: every edit is gone.
    ASSERT_TRUE(mov.setAnnualRate(dec("6.6")));
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.pmtArray(10), work.payment.value());
    EXPECT_EQ(mov.payoffPeriod(), 360);
}

// Payments below the regular one stay before the previous payoff period and are raised from it
// on; so removing a lump sum restores the periods the lump had cleared.
TEST_F(Calculation, PreviousPayoffPeriodDecidesWhichLowPaymentsStay) {
    ASSERT_TRUE(run({}).ok());
    const Decimal regularFinal = mov.pmtArray(360);
    ASSERT_TRUE(mov.setPmtArray(10, dec("20000")));
    ASSERT_TRUE(again().ok());
    const int oldPayoff = work.oldPayoff;
    ASSERT_LT(oldPayoff, 300);

    ASSERT_TRUE(mov.setPmtArray(10, dec("1264.14")));
    ASSERT_TRUE(mov.setPmtArray(oldPayoff - 50, dec("100")));
    ASSERT_TRUE(mov.setPmtArray(oldPayoff + 5, dec("100")));
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.pmtArray(oldPayoff - 50), dec("100"));    // before: stays
    EXPECT_EQ(mov.pmtArray(oldPayoff + 5), dec("1264.14")); // from it on: raised
    EXPECT_EQ(mov.pmtArray(oldPayoff), dec("1264.14"));     // the old final payment too
    // The one lowered payment leaves a balance the regular payments do not clear by period 360.
    EXPECT_EQ(mov.payoffPeriod(), 360);
    EXPECT_EQ(mov.pmtArray(360), dec("1264.14"));
    // Without that edit the schedule is the original one again.
    ASSERT_TRUE(mov.setPmtArray(oldPayoff - 50, dec("1264.14")));
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.payoffPeriod(), 360);
    EXPECT_EQ(mov.pmtArray(360), regularFinal);
}

// A lump sum larger than the balance plus interest: the next period pays off with a negative
// final payment, and every later period is cleared.
TEST_F(Calculation, LumpSumBeyondTheBalanceGivesANegativeFinalPayment) {
    ASSERT_TRUE(run({}).ok());
    ASSERT_TRUE(mov.setPmtArray(5, dec("400000")));
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.payoffPeriod(), 6);
    EXPECT_LT(work.principalArray[6], -190000.0);
    EXPECT_EQ(mov.pmtArray(6), Decimal::fromReal(work.principalArray[6]).roundedTo(2));
    for (int k = 7; k <= 360; ++k) {
        ASSERT_EQ(mov.pmtArray(k), Decimal()) << k;
        ASSERT_EQ(work.principalArray[k], 0.0) << k;
    }
}

TEST_F(Calculation, OnePeriodRunsNoPass) {
    ASSERT_TRUE(
        run({.amount = "1000", .rate = "5", .term = 1, .cycle = "Annually", .compound = "Annually"})
            .ok());
    EXPECT_EQ(work.noPayments, 1);
    EXPECT_EQ(mov.payoffPeriod(), 1);
    EXPECT_EQ(work.payment.value(), dec("1050"));
    EXPECT_EQ(work.principalArray[2], 0.0);
}

TEST_F(Calculation, PayoffDateCountsPeriodsOf365OverSDays) {
    struct Case {
        LoanEntry loan;
        int payoff;
        int days;
    };
    // 30 years are 10950 days in every cycle: a week short of the calendar anniversary.
    const Case cases[] = {
        {{}, 360, 10950},
        {{.cycle = "Weekly", .compound = "Weekly"}, 1560, 10950},
        {{.cycle = "Bi-Weekly"}, 780, 10950},
        {{.cycle = "Bi-Monthly: 1/2 monthly payment"}, 720, 10950},
        {{.term = 1}, 12, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loan.cycle);
        ASSERT_TRUE(run(c.loan).ok());
        // Bi-weekly half payments pay off early; the date follows the payoff period.
        EXPECT_EQ(work.payoffDate,
                  mov.payoffPeriod() * 365 / scheduledPeriodsPerYear(mov) + mov.firstPaymentDate());
        if (mov.payoffPeriod() == c.payoff) {
            EXPECT_EQ(work.payoffDate, mov.firstPaymentDate() + c.days);
        }
    }
    ASSERT_TRUE(run({}).ok());
    EXPECT_EQ(work.payoffDate, day(2029, 12, 24));
    mov.setPayoffPeriod(1);
    findPayoffDate(mov, work);
    EXPECT_EQ(work.payoffDate, mov.firstPaymentDate() + 30); // 365 / 12 = 30.41, truncated
}

// MOV:ISBN = (today - first) x S / 365 + 2, truncated toward zero; the remaining loan is the
// balance at that index, the loan amount before period 1, 0 after period 1560.
TEST_F(Calculation, CurrentPeriodAndRemainingLoan) {
    const DateNumber today = day(2024, 6, 15);
    struct Case {
        const char* label;
        LoanEntry loan;
        int index;
        bool fullAmount;
        bool zero;
    };
    const Case cases[] = {
        {"first payment today", {.first = today}, 2, false, false},
        {"10 days ahead: 1.67", {.first = today + 10}, 1, true, false},
        {"20 days ahead: 1.34", {.first = today + 20}, 1, true, false},
        {"40 days ahead: 0.68", {.first = today + 40}, 0, true, false},
        {"100 days ahead: -1.29", {.first = today + 100}, -1, true, false},
        {"since 1 January 2000", {.first = day(2000, 1, 1)}, 295, false, false},
        {"weekly since 1 January 2000",
         {.cycle = "Weekly", .first = day(2000, 1, 1)},
         1274,
         false,
         false},
        {"paid off by today", {.term = 15, .first = day(2000, 1, 1)}, 295, false, true},
        {"no first payment date", {.first = 0}, 0, false, true},
        {"weekly since 1960", {.cycle = "Weekly", .first = day(1960, 1, 1)}, 3355, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(run(c.loan).ok());
        if (c.loan.first != 0) {
            EXPECT_EQ(mov.todayIndex(), c.index);
        } else {
            EXPECT_GT(mov.todayIndex(), 1560);
        }
        if (c.fullAmount) {
            EXPECT_EQ(work.remainingPrincipal.value(), dec(c.loan.amount));
        } else if (c.zero) {
            EXPECT_EQ(work.remainingPrincipal.value(), Decimal());
        } else {
            EXPECT_EQ(work.remainingPrincipal.value(),
                      Decimal::fromReal(work.principalArray[c.index]).roundedTo(3));
            EXPECT_GT(work.remainingPrincipal.value(), Decimal());
        }
    }
}

// The balance after 293 payments of 1264.14 (period 295 starts after payment 294), from the
// closed form B(k) = A (1+i)^k - P ((1+i)^k - 1) / i in long double.
TEST_F(Calculation, RemainingLoanMatchesTheClosedFormBalance) {
    ASSERT_TRUE(run({}).ok());
    ASSERT_EQ(mov.todayIndex(), 295);
    const long double i = 0.065L / 12.0L;
    const long double growth = std::pow(1.0L + i, 294.0L);
    const long double balance = 200000.0L * growth - 1264.14L * (growth - 1.0L) / i;
    EXPECT_NEAR(std::stod(work.remainingPrincipal.value().toString()), static_cast<double>(balance),
                0.002);
}

TEST_F(Calculation, UnresolvedCompoundingIsPricedMonthly) {
    ASSERT_TRUE(run({.cycle = "Weekly"}).ok());
    const auto payment = work.payment.units();
    const double interest = work.interest;
    mov.setCompoundsPerYear(0);
    mov.setPaymentUnits(0);
    ASSERT_TRUE(again().ok());
    EXPECT_EQ(mov.compoundsPerYear(), 0);
    EXPECT_EQ(work.payment.units(), payment);
    EXPECT_EQ(work.interest, interest);
}

TEST_F(Calculation, RateZeroSplitsTheAmountEvenly) {
    ASSERT_TRUE(run({.amount = "120000", .rate = "0"}).ok());
    EXPECT_EQ(work.interest, 0.0);
    EXPECT_EQ(work.payment.value(), dec("333.33"));
    // 360 x 333.33 falls 1.20 short: the schedule runs to its end with regular payments.
    EXPECT_EQ(mov.payoffPeriod(), 360);
    EXPECT_NEAR(work.principalArray[360], 334.53, 1e-6); // 120000 - 359 x 333.33

    ASSERT_TRUE(run({.amount = "120000", .rate = "0", .extra = "100"}).ok());
    EXPECT_EQ(work.payment.value(), dec("433.33"));
    EXPECT_EQ(mov.payoffPeriod(), 277); // 120000 - 276 x 433.33 = 400.92
    EXPECT_EQ(mov.pmtArray(277), dec("400.92"));

    ASSERT_TRUE(
        run({.amount = "120000", .rate = "0", .cycle = "Bi-Weekly: 1/2 monthly payment"}).ok());
    EXPECT_EQ(work.payment.value(), dec("166.67")); // 333.333... -> 333.33, halved half up
}

TEST_F(Calculation, TermZeroHasNoPayments) {
    ASSERT_TRUE(run({.term = 0, .pmi = "25"}).ok());
    EXPECT_EQ(work.payment.value(), Decimal());
    EXPECT_EQ(work.noPayments, 0);
    EXPECT_EQ(mov.payoffPeriod(), 0);
    EXPECT_EQ(work.oldPayoff, 0);
    EXPECT_EQ(work.payoffDate, mov.firstPaymentDate());
    EXPECT_EQ(work.principalArray[1], 200000.0);
    EXPECT_EQ(work.principalArray[2], 0.0);
    EXPECT_EQ(work.totalPayment.value(), dec("25"));
}

TEST_F(Calculation, PeriodLimit) {
    struct Case {
        LoanEntry loan;
        int periods; // 0: refused
        const char* refusal;
    };
    const Case cases[] = {
        {{.term = 30, .cycle = "Weekly"}, 1560, ""},
        {{.term = 31, .cycle = "Weekly"},
         0,
         "The term needs 1612 payments; at most 1560 payments are possible."},
        {{.amount = "1000", .term = 1560, .cycle = "Annually"}, 1560, ""},
        {{.term = 1561, .cycle = "Annually"},
         0,
         "The term needs 1561 payments; at most 1560 payments are possible."},
        {{.term = 65, .cycle = "Bi-Monthly: 1/2 monthly payment"}, 1560, ""},
        {{.term = 61, .cycle = "Bi-Weekly: 1/2 monthly payment"},
         0,
         "The term needs 1586 payments; at most 1560 payments are possible."},
        {{.term = 32767, .cycle = "Weekly"},
         0,
         "The term needs 1703884 payments; at most 1560 payments are possible."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loan.term) + " years " + c.loan.cycle);
        const CalcOutcome outcome = run(c.loan);
        if (c.periods > 0) {
            ASSERT_TRUE(outcome.ok()) << outcome.reason();
            EXPECT_EQ(work.noPayments, c.periods);
        } else {
            EXPECT_EQ(outcome.reason(), c.refusal);
        }
    }
}

// A refusal before the schedule pass leaves the results and the payment table as they were.
TEST_F(Calculation, RefusalChangesNoResult) {
    ASSERT_TRUE(run({}).ok());
    const WorkingStorage before = work;
    const Decimal payment = mov.payment();
    mov.setTermYears(31);
    mov.setPayCycle("Weekly");
    ASSERT_FALSE(again().ok());
    EXPECT_EQ(work.payment, before.payment);
    EXPECT_EQ(work.noPayments, before.noPayments);
    EXPECT_EQ(work.interest, before.interest);
    EXPECT_EQ(work.oldPayoff, before.oldPayoff);
    EXPECT_EQ(work.remainingPrincipal, before.remainingPrincipal);
    EXPECT_EQ(work.principalArray[100], before.principalArray[100]);
    EXPECT_EQ(mov.payment(), payment);
    EXPECT_EQ(mov.pmtArray(1), payment);
    EXPECT_EQ(mov.payoffPeriod(), 360);
}

TEST_F(Calculation, AbsurdInputsAreRefused) {
    struct Case {
        const char* label;
        void (*change)(LoanRecord&);
        const char* refusal;
    };
    const Case cases[] = {
        {"negative term", [](LoanRecord& m) { m.setTermYears(-30); },
         "The term must not be negative."},
        {"negative amount", [](LoanRecord& m) { (void)m.setAmount(Decimal::fromInteger(-1)); },
         "The loan amount must not be negative."},
        {"negative rate", [](LoanRecord& m) { (void)m.setAnnualRate(Decimal::fromInteger(-6)); },
         "The interest rate must not be negative."},
        {"negative extra", [](LoanRecord& m) { (void)m.setExtraPayment(Decimal::fromInteger(-1)); },
         "The extra payment must not be negative."},
        {"negative PMI", [](LoanRecord& m) { (void)m.setPmi(Decimal::fromInteger(-1)); },
         "The monthly PMI must not be negative."},
        {"negative taxes", [](LoanRecord& m) { (void)m.setTaxes(Decimal::fromInteger(-1)); },
         "The annual taxes must not be negative."},
        {"negative insurance",
         [](LoanRecord& m) { (void)m.setInsurance(Decimal::fromInteger(-1)); },
         "The monthly insurance must not be negative."},
        {"negative compounding", [](LoanRecord& m) { m.setCompoundsPerYear(-12); },
         "The compounding of this loan is not valid; choose it again."},
        {"first payment not a date", [](LoanRecord& m) { m.setFirstPaymentDate(-7); },
         "The date of the first payment is not a valid date."},
        {"first payment after 9999",
         [](LoanRecord& m) { m.setFirstPaymentDate(kLastDateNumber + 1); },
         "The date of the first payment is not a valid date."},
        // (1 + 99999.99 % / 32767)^32767 overflows a double.
        {"rate per period beyond a double",
         [](LoanRecord& m) {
             (void)m.setAnnualRate(testing::dec("99999.99"));
             m.setPayCycle("Annually");
             m.setCompoundsPerYear(32767);
         },
         "The interest rate per period cannot be computed for this loan."},
        {"payment beyond 9 digits",
         [](LoanRecord& m) { (void)m.setAmount(testing::dec("9999999999999.99")); },
         "The regular payment is too large: at most 9 digits before the decimal point."},
        {"total payment beyond 9 digits",
         [](LoanRecord& m) {
             (void)m.setAmount(testing::dec("150000000000"));
             (void)m.setPmi(testing::dec("100000000"));
         },
         "The total payment is too large: at most 9 digits before the decimal point."},
        {"remaining loan beyond 12 digits",
         [](LoanRecord& m) {
             (void)m.setAmount(testing::dec("1200000000000"));
             (void)m.setAnnualRate(Decimal());
             m.setTermYears(1560);
             m.setPayCycle("Annually");
             m.setFirstPaymentDate(testing::day(2030, 1, 1));
         },
         "The remaining loan is too large: at most 12 digits before the decimal point."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::fill(mov, {});
        c.change(mov);
        EXPECT_EQ(again().reason(), c.refusal);
    }
}

// At 1000 % a year the final payment's own interest (10.00, not below the payment of 10.00)
// keeps the schedule going after the payoff period, and the balance grows 11-fold a year until
// no double holds it: refused instead of showing infinite figures.
TEST_F(Calculation, UnboundedBalanceIsRefused) {
    EXPECT_EQ(run({.amount = "1",
                   .rate = "1000",
                   .term = 1000,
                   .cycle = "Annually",
                   .compound = "Annually"})
                  .reason(),
              "The balance of the loan grows beyond any figure the program can hold.");
}

TEST_F(Calculation, FillNewPmtTableLeavesLaterElements) {
    mov.setPmtArrayUnits(11, 777);
    work.payment.setUnits(126414);
    work.noPayments = 10;
    fillNewPmtTable(mov, work);
    EXPECT_EQ(mov.pmtArrayUnits(1), 126414);
    EXPECT_EQ(mov.pmtArrayUnits(10), 126414);
    EXPECT_EQ(mov.pmtArrayUnits(11), 777);
}

} // namespace
} // namespace quillon
