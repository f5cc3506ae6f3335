// SPDX-License-Identifier: GPL-3.0-or-later
// Solving for the amount, the term and the rate: every solution is checked by calculating the
// loan at the solution and one step beyond it, apart from the solver; plain monthly amounts
// also against the closed-form present value worked out here.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/loan_solver.hpp"
#include "report/loan_totals.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

using testing::dec;
using testing::LoanEntry;
using testing::onCycle;

struct Calculated {
    bool ok = false;
    Decimal payment;
    Decimal outlay;
};

// The loan of `figures` as the window calculates it: the Payment result and the Monthly outlay.
Calculated calculatedFigures(const LoanRecord& loan, const HomeValue& homeValue) {
    LoanRecord mov = loan;
    auto work = std::make_unique<WorkingStorage>();
    Calculated figures;
    if (!calculate(mov, *work, testing::fixedToday()).ok()) {
        return figures;
    }
    const LoanTotals totals = loanTotals(mov, *work, testing::fixedToday(), homeValue);
    figures.ok = totals.outcome.ok();
    figures.payment = work->payment.value();
    figures.outlay = totals.monthlyOutlay.value();
    return figures;
}

Decimal figureOf(const Calculated& figures, BudgetKind kind) {
    return kind == BudgetKind::payment ? figures.payment : figures.outlay;
}

LoanRecord recordOf(const LoanEntry& entry) {
    LoanRecord mov;
    testing::fill(mov, entry);
    return mov;
}

LoanSolution solve(const LoanRecord& mov, SolvedFigure figure, BudgetKind kind, const char* budget,
                   const HomeValue& homeValue = HomeValue(),
                   const std::optional<Decimal>& downPayment = std::nullopt) {
    auto work = std::make_unique<WorkingStorage>();
    return solveLoan(mov, *work, testing::fixedToday(), homeValue,
                     SolveRequest{figure, kind, dec(budget), downPayment});
}

HomeValue homeValueOf(const char* text) {
    HomeValue value;
    EXPECT_TRUE(value.store(dec(text)));
    return value;
}

const char* const kCycles[] = {"Monthly",
                               "Weekly",
                               "Bi-Weekly",
                               "Bi-Monthly",
                               "Bi-Annual",
                               "Annually",
                               "Bi-Monthly: 1/2 monthly payment",
                               "Bi-Weekly: 1/2 monthly payment"};

// A loan with escrow, an extra payment and a date, on every cycle: the budgets are chosen
// between the figures of two nearby loans, so each solution lies inside the range.
LoanEntry escrowedLoan(const char* cycle) {
    LoanEntry loan = onCycle(testing::goldenLoan(), cycle, "25");
    loan.taxes = "4800";
    loan.insurance = "100";
    loan.pmi = "0";
    return loan;
}

TEST(LoanSolver, TheAmountIsTheLargestWhoseFigureKeepsWithinTheBudgetOnEveryCycle) {
    for (const char* cycle : kCycles) {
        for (const BudgetKind kind : {BudgetKind::payment, BudgetKind::monthlyOutlay}) {
            SCOPED_TRACE(std::string(cycle) +
                         (kind == BudgetKind::payment ? " payment" : " outlay"));
            const LoanRecord loan = recordOf(escrowedLoan(cycle));
            // A budget a little above what the loan's own amount costs.
            const Decimal own = figureOf(calculatedFigures(loan, HomeValue()), kind);
            const Decimal budget = own + dec("17.29");
            const LoanSolution solution =
                solve(loan, SolvedFigure::amount, kind, budget.toString().c_str());
            ASSERT_TRUE(solution.found) << solution.reason;
            EXPECT_GT(solution.loan.amount(), loan.amount());
            // The solution keeps within the budget, one cent more does not.
            const Calculated at = calculatedFigures(solution.loan, HomeValue());
            ASSERT_TRUE(at.ok);
            EXPECT_LE(figureOf(at, kind), budget);
            EXPECT_EQ(figureOf(at, kind), solution.figure);
            LoanRecord oneCentMore = solution.loan;
            oneCentMore.setAmountUnits(solution.loan.amountUnits() + 1);
            const Calculated beyond = calculatedFigures(oneCentMore, HomeValue());
            ASSERT_TRUE(beyond.ok);
            EXPECT_GT(figureOf(beyond, kind), budget);
            ASSERT_TRUE(solution.figureOneStepOn);
            EXPECT_EQ(*solution.figureOneStepOn, figureOf(beyond, kind));
        }
    }
}

TEST(LoanSolver, TheRateIsTheHighestToAThousandthWhoseFigureKeepsWithinTheBudget) {
    for (const char* cycle : kCycles) {
        for (const BudgetKind kind : {BudgetKind::payment, BudgetKind::monthlyOutlay}) {
            SCOPED_TRACE(std::string(cycle) +
                         (kind == BudgetKind::payment ? " payment" : " outlay"));
            const LoanRecord loan = recordOf(escrowedLoan(cycle));
            const Decimal budget = figureOf(calculatedFigures(loan, HomeValue()), kind) + dec("40");
            const LoanSolution solution =
                solve(loan, SolvedFigure::rate, kind, budget.toString().c_str());
            ASSERT_TRUE(solution.found) << solution.reason;
            EXPECT_GT(solution.loan.annualRate(), loan.annualRate());
            // A whole number of thousandths of a percent.
            EXPECT_EQ(solution.loan.annualRateUnits() % 10'000'000, 0);
            const Calculated at = calculatedFigures(solution.loan, HomeValue());
            EXPECT_LE(figureOf(at, kind), budget);
            LoanRecord higher = solution.loan;
            higher.setAnnualRateUnits(solution.loan.annualRateUnits() + 10'000'000);
            EXPECT_GT(figureOf(calculatedFigures(higher, HomeValue()), kind), budget);
        }
    }
}

TEST(LoanSolver, TheTermIsTheShortestWholeYearWithinTheBudget) {
    for (const char* cycle : kCycles) {
        for (const BudgetKind kind : {BudgetKind::payment, BudgetKind::monthlyOutlay}) {
            SCOPED_TRACE(std::string(cycle) +
                         (kind == BudgetKind::payment ? " payment" : " outlay"));
            LoanEntry entry = escrowedLoan(cycle);
            entry.term = 20;
            const LoanRecord loan = recordOf(entry);
            // Between what 20 and 21 years cost: 21 years is the answer.
            LoanRecord longer = loan;
            longer.setTermYears(21);
            const Decimal at20 = figureOf(calculatedFigures(loan, HomeValue()), kind);
            const Decimal at21 = figureOf(calculatedFigures(longer, HomeValue()), kind);
            ASSERT_LT(at21, at20);
            const LoanSolution solution =
                solve(loan, SolvedFigure::term, kind, at21.toString().c_str());
            ASSERT_TRUE(solution.found) << solution.reason;
            EXPECT_EQ(solution.loan.termYears(), 21);
            EXPECT_EQ(solution.figure, at21);
            ASSERT_TRUE(solution.figureOneStepOn);
            EXPECT_EQ(*solution.figureOneStepOn, at20);
        }
    }
}

// The budget paid as the regular payment: counted here by walking the balance as the schedule
// does (interest at the period rate, the payment taken off) until the budget covers it.
TEST(LoanSolver, TheTermSolutionSaysInHowManyPaymentsTheBudgetItselfPaysTheLoanOff) {
    const LoanRecord loan = recordOf({.amount = "100000", .rate = "6", .term = 10});
    const LoanSolution solution = solve(loan, SolvedFigure::term, BudgetKind::payment, "1000");
    ASSERT_TRUE(solution.found) << solution.reason;
    // 1,000 a month at 0.5 % a month: 100000 x 0.005 / (1 - 1.005^-n) <= 1000 first for n
    // of 139 months (ln 2 / ln 1.005 = 138.98), so 12 years.
    EXPECT_EQ(solution.loan.termYears(), 12);
    double balance = 100000.0;
    int payments = 0;
    const double rate = 0.06 / 12;
    while (true) {
        ++payments;
        if (1000.0 > balance) {
            break;
        }
        balance = balance * (1 + rate) - 1000.0;
    }
    ASSERT_TRUE(solution.paymentsAtBudget);
    EXPECT_EQ(*solution.paymentsAtBudget, payments);
    EXPECT_EQ(payments, 139); // 138 full payments and the balance left
}

// For a plain monthly loan the solved amount is the present value of the budget over the
// term, short of what the payment's rounding to the cent allows.
TEST(LoanSolver, APlainMonthlyAmountIsThePresentValueOfTheBudget) {
    struct Case {
        const char* rate;
        int term;
        const char* budget;
    } cases[] = {
        {"6.5", 30, "2000"}, {"3.25", 15, "1234.56"}, {"0", 10, "500"}, {"12", 5, "99.99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const LoanRecord loan = recordOf({.amount = "1000", .rate = c.rate, .term = c.term});
        const LoanSolution solution =
            solve(loan, SolvedFigure::amount, BudgetKind::payment, c.budget);
        ASSERT_TRUE(solution.found);
        const double i = std::stod(c.rate) / 1200.0;
        const int n = c.term * 12;
        const double budget = std::stod(c.budget);
        const double pv = i == 0 ? budget * n : budget * (1 - std::pow(1 + i, -n)) / i;
        // The payment rounds to the cent: amounts up to half a cent of payment apart share it.
        const double slack = i == 0 ? 0.005 * n : 0.005 * (1 - std::pow(1 + i, -n)) / i;
        EXPECT_NEAR(solution.loan.amount().toReal(), pv, slack + 0.01);
    }
    // "2,000 a month, 6.5 %, 30 years, monthly".
    const LoanRecord loan = recordOf({.amount = "1000", .rate = "6.5", .term = 30});
    const LoanSolution solution = solve(loan, SolvedFigure::amount, BudgetKind::payment, "2000");
    EXPECT_EQ(solution.figure, dec("2000"));
    ASSERT_TRUE(solution.figureOneStepOn);
    EXPECT_EQ(*solution.figureOneStepOn, dec("2000.01"));
}

TEST(LoanSolver, SaysInWordsWhenNoFigureKeepsWithinTheBudget) {
    const LoanRecord loan = recordOf(
        {.amount = "300000", .rate = "7", .term = 30, .taxes = "4800", .insurance = "100"});
    struct Case {
        SolvedFigure figure;
        BudgetKind kind;
        const char* budget;
        const char* reason;
    } cases[] = {
        // 300,000 over 30 years at 0 %: 833.33 a month.
        {SolvedFigure::rate, BudgetKind::payment, "800",
         "Even at 0 % the payment is 833.33, above 800.00."},
        // Taxes 400 a month and insurance 100: no loan at all fits 450.
        {SolvedFigure::amount, BudgetKind::monthlyOutlay, "450",
         "Even with no loan the monthly outlay is 500.00, above 450.00."},
        // The longest monthly term is 130 years: 300000 x i / (1 - (1 + i)^-1560) with
        // i = 0.07 / 12 is 1,750.20, the interest and a little more.
        {SolvedFigure::term, BudgetKind::payment, "1000",
         "Even over 130 years the payment is 1,750.20, above 1,000.00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const LoanSolution solution = solve(loan, c.figure, c.kind, c.budget);
        EXPECT_FALSE(solution.found);
        EXPECT_EQ(solution.reason, c.reason);
    }
}

// With a home value the outlay carries the PMI only while the loan needs it: an amount of at
// most 78 % of the value starts without it.
TEST(LoanSolver, ABudgetThatCrossesThePmiThresholdTakesTheAmountWithoutPmi) {
    // 6 % over 30 years, monthly, first payment after today: 300,000 x 78 % = 234,000 is the
    // largest amount without PMI.
    LoanEntry entry{.amount = "200000",
                    .rate = "6",
                    .term = 30,
                    .first = testing::day(2024, 7, 1),
                    .pmi = "150"};
    const LoanRecord loan = recordOf(entry);
    const HomeValue home = homeValueOf("300000");
    LoanRecord atThreshold = loan;
    atThreshold.setAmountUnits(23'400'000);
    const Calculated without = calculatedFigures(atThreshold, home);
    LoanRecord pastIt = atThreshold;
    pastIt.setAmountUnits(23'400'001);
    const Calculated with = calculatedFigures(pastIt, home);
    ASSERT_TRUE(without.ok && with.ok);
    // One cent more of loan brings the PMI in.
    EXPECT_EQ(with.outlay - without.outlay, dec("150"));
    // A budget between the two: the amount stops at the threshold.
    const Decimal budget = without.outlay + dec("100");
    const LoanSolution solution = solve(loan, SolvedFigure::amount, BudgetKind::monthlyOutlay,
                                        budget.toString().c_str(), home);
    ASSERT_TRUE(solution.found) << solution.reason;
    EXPECT_EQ(solution.loan.amount(), dec("234000"));
    EXPECT_EQ(solution.figure, without.outlay);
}

// "A 2,500 monthly outlay with 4,800 taxes, 100 insurance, 150 PMI and a 20 % down payment":
// the price P whose loan P - 0.2 P ... is the largest, the down payment fixed at 20 % of the
// price found, checked by calculating that price and one cent more.
TEST(LoanSolver, ADownPaymentSolvesForThePriceOfTheHome) {
    const LoanEntry entry{.amount = "0",
                          .rate = "6.5",
                          .term = 30,
                          .first = testing::day(2024, 7, 1),
                          .pmi = "150",
                          .taxes = "4800",
                          .insurance = "100"};
    const LoanRecord loan = recordOf(entry);
    const Decimal down = dec("60000");
    const LoanSolution solution =
        solve(loan, SolvedFigure::amount, BudgetKind::monthlyOutlay, "2500", HomeValue(), down);
    ASSERT_TRUE(solution.found) << solution.reason;
    ASSERT_TRUE(solution.homePrice);
    const Decimal price = *solution.homePrice;
    EXPECT_EQ(solution.loan.amount(), price - down);
    EXPECT_EQ(solution.homeValue.value(), price);
    const auto outlayAt = [&](const Decimal& p) {
        LoanRecord mov = loan;
        EXPECT_TRUE(mov.setAmount(p - down));
        HomeValue home;
        EXPECT_TRUE(home.store(p));
        return calculatedFigures(mov, home).outlay;
    };
    EXPECT_LE(outlayAt(price), dec("2500"));
    EXPECT_GT(outlayAt(price + dec("0.01")), dec("2500"));
    // 2,500 less 400 taxes, 100 insurance and the PMI of 150 (60,000 down leaves a loan of
    // some 83 % of the price, above 78 %) leaves 1,850 for the payment, which at 6.5 % over
    // 30 years repays the present value of 1,850 a month.
    const double i = 0.065 / 12;
    const double annuity = (1 - std::pow(1 + i, -360)) / i;
    EXPECT_NEAR(price.toReal(), 1850.0 * annuity + 60'000.0, 0.005 * annuity + 0.01);
    EXPECT_GT((price - down).toReal(), 0.78 * price.toReal());
}

} // namespace
} // namespace quillon
