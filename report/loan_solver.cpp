// SPDX-License-Identifier: GPL-3.0-or-later
// Solving a loan backwards by bisection and by scanning the terms, every candidate calculated.
#include "report/loan_solver.hpp"

#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"
#include "core/pictures.hpp"
#include "core/schedule_pass.hpp"
#include "core/user_text.hpp"
#include "report/loan_totals.hpp"

#include <algorithm>
#include <functional>
#include <memory>

namespace quillon {
namespace {

// The largest amount MOV:LOCATION (and the home value) holds: 15 digits, 2 of them places.
constexpr std::int64_t kLargestAmountCents = 999'999'999'999'999;
// 0.001 % in the units of MOV:AUTHOR, which keeps 10 places.
constexpr std::int64_t kRateUnitsPerStep = 10'000'000;
// The largest rate MOV:AUTHOR holds in steps of 0.001 %: 99,999.999 %.
constexpr std::int64_t kLargestRateSteps = 99'999'999;

std::string figureName(BudgetKind kind) {
    return kind == BudgetKind::payment ? userText("Solving", "the payment")
                                       : userText("Solving", "the monthly outlay");
}

// What one candidate loan comes to: the budget's figure, or the calculation's refusal.
struct Candidate {
    std::optional<Decimal> figure;
    std::string refusal;
};

// Calculates candidates of one loan: each starts from the loan as given, with the solved figure
// put in, on scratch copies kept between candidates.
class CandidateLoans {
public:
    CandidateLoans(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                   BudgetKind kind)
        : base_(mov), baseWork_(std::make_unique<WorkingStorage>(work)),
          scratch_(std::make_unique<WorkingStorage>()), clock_(clock), kind_(kind) {}

    // The candidate that `change` makes of the loan, with `homeValue`; the calculated record
    // stays in loan() until the next candidate.
    Candidate evaluate(const std::function<void(LoanRecord&)>& change, const HomeValue& homeValue) {
        loan_ = base_;
        *scratch_ = *baseWork_;
        change(loan_);
        const CalcOutcome calculated = calculate(loan_, *scratch_, clock_);
        if (!calculated.ok()) {
            return {std::nullopt, calculated.reason()};
        }
        if (kind_ == BudgetKind::payment) {
            return {scratch_->payment.value(), {}};
        }
        const LoanTotals totals = calculatedLoanTotals(loan_, *scratch_, clock_, homeValue);
        if (!totals.outcome.ok()) {
            return {std::nullopt, totals.outcome.reason()};
        }
        return {totals.monthlyOutlay.value(), {}};
    }

    const LoanRecord& loan() const { return loan_; }
    const WorkingStorage& work() const { return *scratch_; }

private:
    const LoanRecord& base_;
    std::unique_ptr<WorkingStorage> baseWork_;
    std::unique_ptr<WorkingStorage> scratch_;
    LoanRecord loan_;
    const Clock& clock_;
    BudgetKind kind_;
};

// The largest x in [lowest, highest] for which `within` holds, given that it holds at lowest
// and, once it fails, fails for every larger x.
std::int64_t largestWithin(std::int64_t lowest, std::int64_t highest,
                           const std::function<bool(std::int64_t)>& within) {
    std::int64_t good = lowest;
    std::int64_t bad = highest + 1; // past the range: never calculated
    while (bad - good > 1) {
        const std::int64_t middle = good + (bad - good) / 2;
        if (within(middle)) {
            good = middle;
        } else {
            bad = middle;
        }
    }
    return good;
}

std::string aboveTheBudget(const std::string& lead, BudgetKind kind, const Decimal& figure,
                           const Decimal& budget) {
    return fillText(userText("Solving", "%1 %2 is %3, above %4."),
                    {lead, figureName(kind), amountInText(figure), amountInText(budget)});
}

// The number of payments in which `budget`, paid as every period's regular payment, pays off
// the loan that has just been calculated into `mov` and `work`.
std::optional<std::int32_t> paymentsPayingOff(LoanRecord mov, WorkingStorage work,
                                              const Decimal& budget) {
    StoredDecimal<11, 2> payment;
    if (!payment.store(budget)) {
        return std::nullopt;
    }
    work.payment = payment;
    const LoanRecord::PackedPayment packed = LoanRecord::packPayment(payment.units());
    for (int k = 1; k <= kMaxPeriods; ++k) {
        mov.setPmtArrayPacked(k, packed);
    }
    // Every period pays the budget: no payment is raised, and the pass marks the period whose
    // balance the budget covers.
    work.oldPayoff = 1;
    mov.setPayoffPeriod(0);
    std::fill(work.principalArray.begin(), work.principalArray.end(), 0.0);
    if (!schedulePass(mov, work, kMaxPeriods).ok() || mov.payoffPeriod() == 0) {
        return std::nullopt;
    }
    return mov.payoffPeriod();
}

struct Search {
    CandidateLoans& loans;
    const SolveRequest& request;
    const HomeValue& homeValue;

    bool within(const Candidate& candidate) const {
        return candidate.figure && *candidate.figure <= request.budget;
    }

    // The solution at the candidate just evaluated.
    LoanSolution solutionAt(const Candidate& candidate, const HomeValue& solvedHomeValue) const {
        LoanSolution solution;
        solution.found = true;
        solution.loan = loans.loan();
        solution.homeValue = solvedHomeValue;
        solution.figure = *candidate.figure;
        return solution;
    }

    static LoanSolution none(std::string reason) {
        LoanSolution solution;
        solution.reason = std::move(reason);
        return solution;
    }

    // The solution at the largest step in [lowest, highest] whose candidate keeps within the
    // budget; `candidateAt` calculates the loan at a step, `homeValueAt` its home value there.
    // None, with `leadWhenNone` leading the sentence, when even the lowest step does not fit.
    LoanSolution
    largestWithinBudget(std::int64_t lowest, std::int64_t highest, const std::string& leadWhenNone,
                        const std::function<Candidate(std::int64_t)>& candidateAt,
                        const std::function<HomeValue(std::int64_t)>& homeValueAt) const {
        const Candidate least = candidateAt(lowest);
        if (!within(least)) {
            return none(least.figure ? aboveTheBudget(leadWhenNone, request.kind, *least.figure,
                                                      request.budget)
                                     : least.refusal);
        }
        const std::int64_t step = largestWithin(lowest, highest, [&](std::int64_t candidate) {
            return within(candidateAt(candidate));
        });
        std::optional<Decimal> beyond;
        if (step < highest) {
            beyond = candidateAt(step + 1).figure;
        }
        // Calculated last, so that the loan kept is the solution's.
        LoanSolution solution = solutionAt(candidateAt(step), homeValueAt(step));
        solution.figureOneStepOn = beyond;
        return solution;
    }

    LoanSolution amount() const {
        return largestWithinBudget(
            0, kLargestAmountCents, userText("Solving", "Even with no loan"),
            [&](std::int64_t cents) {
                return loans.evaluate([cents](LoanRecord& mov) { mov.setAmountUnits(cents); },
                                      homeValue);
            },
            [&](std::int64_t) { return homeValue; });
    }

    LoanSolution homePrice(const Decimal& downPayment) const {
        HomeValue down;
        if (!down.store(downPayment) || down.units() < 0) {
            return none(userText("Solving", "The down payment must be an amount of 0 or more."));
        }
        const std::int64_t downCents = down.units();
        const auto priceOf = [](std::int64_t priceCents) {
            HomeValue price;
            price.setUnits(priceCents);
            return price;
        };
        LoanSolution solution = largestWithinBudget(
            downCents, kLargestAmountCents, userText("Solving", "Even with no loan"),
            [&](std::int64_t priceCents) {
                return loans.evaluate(
                    [priceCents, downCents](LoanRecord& mov) {
                        mov.setAmountUnits(priceCents - downCents);
                    },
                    priceOf(priceCents));
            },
            priceOf);
        if (solution.found) {
            solution.homePrice = solution.homeValue.value();
        }
        return solution;
    }

    LoanSolution rate() const {
        return largestWithinBudget(
            0, kLargestRateSteps, userText("Solving", "Even at 0 %"),
            [&](std::int64_t steps) {
                return loans.evaluate(
                    [steps](LoanRecord& mov) { mov.setAnnualRateUnits(steps * kRateUnitsPerStep); },
                    homeValue);
            },
            [&](std::int64_t) { return homeValue; });
    }

    LoanSolution term(const LoanRecord& mov) const {
        LoanRecord resolved = mov;
        findPayCycle(resolved);
        const int longest = kMaxPeriods / scheduledPeriodsPerYear(resolved);
        const auto withTerm = [](int years) {
            return
                [years](LoanRecord& loan) { loan.setTermYears(static_cast<std::int16_t>(years)); };
        };
        Candidate last;
        std::optional<Decimal> shorter;
        for (int years = 1; years <= longest; ++years) {
            const Candidate candidate = loans.evaluate(withTerm(years), homeValue);
            if (within(candidate)) {
                LoanSolution solution = solutionAt(candidate, homeValue);
                solution.figureOneStepOn = shorter;
                if (request.kind == BudgetKind::payment) {
                    solution.paymentsAtBudget =
                        paymentsPayingOff(loans.loan(), loans.work(), request.budget);
                }
                return solution;
            }
            shorter = candidate.figure;
            last = candidate;
        }
        return none(last.figure
                        ? aboveTheBudget(longest == 1
                                             ? userText("Solving", "Even over 1 year")
                                             : fillText(userText("Solving", "Even over %1 years"),
                                                        {std::to_string(longest)}),
                                         request.kind, *last.figure, request.budget)
                        : last.refusal);
    }
};

} // namespace

LoanSolution solveLoan(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                       const HomeValue& homeValue, const SolveRequest& request) {
    CandidateLoans loans(mov, work, clock, request.kind);
    const Search search{loans, request, homeValue};
    switch (request.figure) {
    case SolvedFigure::amount:
        return request.downPayment ? search.homePrice(*request.downPayment) : search.amount();
    case SolvedFigure::rate:
        return search.rate();
    case SolvedFigure::term:
        return search.term(mov);
    }
    return Search::none(userText("Solving", "Nothing to solve for."));
}

} // namespace quillon
