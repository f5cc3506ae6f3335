// SPDX-License-Identifier: GPL-3.0-or-later
// One solve of a loan backwards, in process: the amount by bisection over cents, the rate over
// thousandths of a percent, the term over the whole years, for the payment and for the monthly
// outlay (whose every candidate also walks the loan's totals and plain schedule). The goal is
// at most 50 ms a solve.
#include "core/pay_cycle.hpp"
#include "report/loan_solver.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace quillon;

const FixedClock kToday(LocalDateTime{2024, 6, 15, 12});

void solve(benchmark::State& state, const char* cycle, SolvedFigure figure, BudgetKind kind,
           const char* budget) {
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    (void)mov->setAmount(*Decimal::parse("300000"));
    (void)mov->setAnnualRate(*Decimal::parse("6.5"));
    (void)mov->setPmi(*Decimal::parse("150"));
    (void)mov->setTaxes(*Decimal::parse("4800"));
    (void)mov->setInsurance(*Decimal::parse("100"));
    mov->setTermYears(30);
    mov->setPayCycle(cycle);
    mov->setFirstPaymentDate(date(7, 1, 2024, 2024));
    findPayCycle(*mov);
    findCompound(*mov);
    HomeValue home;
    (void)home.store(*Decimal::parse("400000"));
    const SolveRequest request{figure, kind, *Decimal::parse(budget), std::nullopt};
    for (auto _ : state) {
        const LoanSolution solution = solveLoan(*mov, *work, kToday, home, request);
        if (!solution.found) {
            throw std::runtime_error("the benchmark loan has no solution: " + solution.reason);
        }
        benchmark::DoNotOptimize(solution.figure);
    }
}

BENCHMARK_CAPTURE(solve, amountForPaymentMonthly, "Monthly", SolvedFigure::amount,
                  BudgetKind::payment, "2000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solve, amountForOutlayMonthly, "Monthly", SolvedFigure::amount,
                  BudgetKind::monthlyOutlay, "2500")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solve, amountForOutlayWeekly, "Weekly", SolvedFigure::amount,
                  BudgetKind::monthlyOutlay, "2500")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solve, rateForOutlayMonthly, "Monthly", SolvedFigure::rate,
                  BudgetKind::monthlyOutlay, "2800")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solve, termForOutlayMonthly, "Monthly", SolvedFigure::term,
                  BudgetKind::monthlyOutlay, "2500")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solve, termForOutlayWeekly, "Weekly", SolvedFigure::term,
                  BudgetKind::monthlyOutlay, "2500")
    ->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
