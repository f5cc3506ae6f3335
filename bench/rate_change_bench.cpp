// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of a loan whose rate changes: a 30-year monthly loan with 25 changes (a 5/1 plan's
// adjustments) against the same loan without any. The goal is at most twice the time. A loan
// calculated again (shown, saved, edited) finds its rates priced and its payments recast by the
// calculation before; the first calculation in a working storage prices and recasts them all.
#include "core/adjustable_rate_plan.hpp"
#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace quillon;

const FixedClock kToday(LocalDateTime{2024, 6, 15, 12});

AnnualRate rate(const char* text) {
    AnnualRate value;
    (void)value.store(*Decimal::parse(text));
    return value;
}

// Index 4.5 rising by 0.25 at each adjustment: every one of the 25 changes moves the rate.
RateChanges fiveOneChanges() {
    const AdjustableRatePlan plan{.fixedYears = 5,
                                  .adjustmentMonths = 12,
                                  .index = rate("4.5"),
                                  .margin = rate("2.75"),
                                  .firstCap = rate("2"),
                                  .periodicCap = rate("2"),
                                  .lifetimeCap = rate("8"),
                                  .floor = std::nullopt,
                                  .indexPath = IndexPath::Moves,
                                  .indexMove = rate("0.25")};
    return planRateChanges(plan, rate("6.5"), 30, 12);
}

// The 5/1 plan at its worst (index 4.5, margin 2.75, caps 2/2/5 over 6.5 %): 8.5, 10.5, then
// 11.5 % for the other 23 adjustments, each recasting the payment.
RateChanges worstCaseChanges() {
    const AdjustableRatePlan plan{.fixedYears = 5,
                                  .adjustmentMonths = 12,
                                  .index = rate("4.5"),
                                  .margin = rate("2.75"),
                                  .firstCap = rate("2"),
                                  .periodicCap = rate("2"),
                                  .lifetimeCap = rate("5"),
                                  .floor = std::nullopt,
                                  .indexPath = IndexPath::WorstCase,
                                  .indexMove = AnnualRate()};
    return planRateChanges(plan, rate("6.5"), 30, 12);
}

struct Loan {
    std::unique_ptr<LoanRecord> mov = std::make_unique<LoanRecord>();
    std::unique_ptr<WorkingStorage> work = std::make_unique<WorkingStorage>();
    RateChanges changes;

    explicit Loan(RateChanges rateChanges) : changes(std::move(rateChanges)) {
        (void)mov->setAmount(*Decimal::parse("200000"));
        (void)mov->setAnnualRate(*Decimal::parse("6.5"));
        mov->setTermYears(30);
        mov->setPayCycle("Monthly");
        mov->setFirstPaymentDate(date(1, 1, 2000, 2000));
        findPayCycle(*mov);
        findCompound(*mov);
        if (!calculate(*mov, *work, kToday, changes).ok()) {
            throw std::runtime_error("the benchmark loan does not calculate");
        }
    }
};

// A loan shown again: its payment table is kept.
void calculateShown(benchmark::State& state, RateChanges changes) {
    Loan loan(std::move(changes));
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday, loan.changes));
    }
    state.counters["changes"] = static_cast<double>(loan.changes.size());
}

// A loan whose regular payment changed: the table is reset and every change recasts it again.
void calculateReset(benchmark::State& state, RateChanges changes) {
    Loan loan(std::move(changes));
    for (auto _ : state) {
        loan.mov->setPaymentUnits(0);
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday, loan.changes));
    }
    state.counters["changes"] = static_cast<double>(loan.changes.size());
}

// The first calculation of the loan in this working storage: nothing priced or recast before
// (a loan without changes has nothing to forget).
void calculateFirst(benchmark::State& state, RateChanges changes) {
    Loan loan(std::move(changes));
    for (auto _ : state) {
        loan.work->rateSteps.clear();
        loan.mov->setPaymentUnits(0);
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday, loan.changes));
    }
    state.counters["changes"] = static_cast<double>(loan.changes.size());
}

BENCHMARK_CAPTURE(calculateShown, without_changes, RateChanges());
BENCHMARK_CAPTURE(calculateShown, with_25_changes, fiveOneChanges());
BENCHMARK_CAPTURE(calculateReset, without_changes, RateChanges());
BENCHMARK_CAPTURE(calculateReset, with_25_changes, fiveOneChanges());
BENCHMARK_CAPTURE(calculateFirst, without_changes, RateChanges());
BENCHMARK_CAPTURE(calculateFirst, with_25_changes, fiveOneChanges());
BENCHMARK_CAPTURE(calculateFirst, with_25_worst_case_changes, worstCaseChanges());

} // namespace

BENCHMARK_MAIN();
