// SPDX-License-Identifier: GPL-3.0-or-later
// Solving a loan backwards: from a budget to the largest amount (or home price), the shortest
// term or the highest rate that keeps within it, the loan's other inputs as entered.
//
// How a solution is found and checked, one place for all of it:
// - The figure a budget is compared with is the program's own: the Payment result (PAYMENT:
//   extra payment included, halved for the half-payment cycles) or the Monthly outlay (the
//   totals' figure: PMI left out once the current period is past the PMI's automatic end, so
//   with a home value a loan small enough carries no PMI). Each candidate is calculated by the
//   calculation itself on copies; nothing is approximated by a formula of its own.
// - "Within the budget" is figure <= budget, compared in decimal to the cent.
// - The amount is searched in cents, the rate in steps of 0.001 %, both by bisection: the
//   payment and the outlay never fall as the amount or the rate grows. The term is the first
//   whole year from 1 up that keeps within the budget (the outlay's PMI may come and go with
//   the term, so no order is assumed for it).
// - A candidate the calculation refuses (a payment too large for its field) is outside the
//   budget.
// - Every solution carries the figure at the solution and at the next step beyond it (one
//   cent more, 0.001 % more, one year shorter), so that a reader sees the boundary.
#pragma once

#include "core/clock.hpp"
#include "core/decimal.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

enum class SolvedFigure { amount, term, rate };

enum class BudgetKind {
    // The Payment result.
    payment,
    // The Monthly outlay: payments, PMI while due, taxes and insurance.
    monthlyOutlay,
};

struct SolveRequest {
    SolvedFigure figure = SolvedFigure::amount;
    BudgetKind kind = BudgetKind::payment;
    // The budget, to the cent.
    Decimal budget;
    // With the amount solved for: a down payment turns the search into one for the home's
    // price, whose loan is the price less the down payment and whose home value is the price.
    std::optional<Decimal> downPayment;
};

struct LoanSolution {
    // False when no figure keeps within the budget; `reason` then says why in a sentence.
    bool found = false;
    std::string reason;
    // The loan at the solution, calculated, with its home value: the record with the solved
    // figure put in, as typing it would.
    LoanRecord loan;
    HomeValue homeValue;
    // The budget's figure (payment or outlay) at the solution.
    Decimal figure;
    // The same figure one step beyond the solution; none where there is no step (the largest
    // amount the field holds, a term of one year) or the calculation refuses it.
    std::optional<Decimal> figureOneStepOn;
    // The home's price, when the amount was solved with a down payment.
    std::optional<Decimal> homePrice;
    // With the term solved for a payment budget: the number of payments in which the budget
    // itself, paid as the regular payment, pays the loan off; none when it never does within
    // the payments a loan may have.
    std::optional<std::int32_t> paymentsAtBudget;
};

// Solves `request` for the loan in `mov` (its other inputs as entered; its pay cycle and
// compounding as resolved) on copies: nothing of the arguments changes. Refuses, with the
// calculation's own sentence, a loan that cannot be calculated whatever the solved figure.
LoanSolution solveLoan(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                       const HomeValue& homeValue, const SolveRequest& request);

} // namespace quillon
