// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the loan calculation and of the amortization table, against a floor: the same
// schedule walked in plain doubles with no decimal work at all. The calculation's goal is to stay
// within 20 times the floor of the same number of periods.
#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"
#include "report/amort_writer.hpp"
#include "report/amortization.hpp"
#include "report/report_pass.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace quillon;

const FixedClock kToday(LocalDateTime{2024, 6, 15, 12});

struct Loan {
    std::unique_ptr<LoanRecord> mov = std::make_unique<LoanRecord>();
    std::unique_ptr<WorkingStorage> work = std::make_unique<WorkingStorage>();

    explicit Loan(const char* cycle, std::int16_t years = 30) {
        (void)mov->setAmount(*Decimal::parse("200000"));
        (void)mov->setAnnualRate(*Decimal::parse("6.5"));
        mov->setTermYears(years);
        mov->setPayCycle(cycle);
        mov->setFirstPaymentDate(date(1, 1, 2000, 2000));
        findPayCycle(*mov);
        findCompound(*mov);
        if (!calculate(*mov, *work, kToday).ok()) {
            throw std::runtime_error("the benchmark loan does not calculate");
        }
    }
};

// A loan shown again: the regular payment is unchanged, the payment table is kept.
void calculateShown(benchmark::State& state, const char* cycle) {
    Loan loan(cycle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday));
    }
    state.counters["periods"] = loan.work->noPayments;
}

// A loan whose regular payment changed: every payment of the table is reset as well.
void calculateChanged(benchmark::State& state, const char* cycle) {
    Loan loan(cycle);
    for (auto _ : state) {
        loan.mov->setPaymentUnits(0);
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday));
    }
    state.counters["periods"] = loan.work->noPayments;
}

// A loan whose regular payment changed, for a count of periods other than the cycle's own.
void calculateChangedOver(benchmark::State& state, const char* cycle, std::int16_t years) {
    Loan loan(cycle, years);
    for (auto _ : state) {
        loan.mov->setPaymentUnits(0);
        benchmark::DoNotOptimize(calculate(*loan.mov, *loan.work, kToday));
    }
    state.counters["periods"] = loan.work->noPayments;
}

void BM_CalculateMonthly120PaymentChanged(benchmark::State& state) {
    calculateChangedOver(state, "Monthly", 10);
}
BENCHMARK(BM_CalculateMonthly120PaymentChanged);

void BM_CalculateMonthly360(benchmark::State& state) {
    calculateShown(state, "Monthly");
}
BENCHMARK(BM_CalculateMonthly360);
void BM_CalculateMonthly360PaymentChanged(benchmark::State& state) {
    calculateChanged(state, "Monthly");
}
BENCHMARK(BM_CalculateMonthly360PaymentChanged);
void BM_CalculateWeekly1560(benchmark::State& state) {
    calculateShown(state, "Weekly");
}
BENCHMARK(BM_CalculateWeekly1560);
void BM_CalculateWeekly1560PaymentChanged(benchmark::State& state) {
    calculateChanged(state, "Weekly");
}
BENCHMARK(BM_CalculateWeekly1560PaymentChanged);

// The floor: the schedule pass's arithmetic and tests over plain doubles.
void plainSchedule(benchmark::State& state, int periods, double interest, double payment) {
    std::vector<double> principal(static_cast<std::size_t>(periods) + 2, 0.0);
    std::vector<double> paid(static_cast<std::size_t>(periods) + 1, payment);
    for (auto _ : state) {
        bool done = false;
        int payoff = periods;
        principal[1] = 200000.0;
        const double growth = interest + 1.0;
        for (int k = 2; k <= periods; ++k) {
            const auto i = static_cast<std::size_t>(k);
            principal[i] = principal[i - 1] * growth - paid[i - 1];
            if (payment > principal[i]) {
                if (!done) {
                    done = true;
                    payoff = k;
                    paid[i] = principal[i];
                } else {
                    paid[i] = 0.0;
                    principal[i] = 0.0;
                }
            } else if (paid[i] < payment) {
                paid[i] = payment;
            }
        }
        benchmark::DoNotOptimize(payoff);
        benchmark::DoNotOptimize(principal.data());
        benchmark::ClobberMemory();
    }
    state.counters["periods"] = periods;
}

void BM_PlainDoubleFloor120(benchmark::State& state) {
    Loan loan("Monthly", 10);
    plainSchedule(state, 120, loan.work->interest, loan.work->payment.toReal());
}
BENCHMARK(BM_PlainDoubleFloor120);
void BM_PlainDoubleFloor360(benchmark::State& state) {
    Loan loan("Monthly");
    plainSchedule(state, 360, loan.work->interest, loan.work->payment.toReal());
}
BENCHMARK(BM_PlainDoubleFloor360);
void BM_PlainDoubleFloor1560(benchmark::State& state) {
    Loan loan("Weekly");
    plainSchedule(state, 1560, loan.work->interest, loan.work->payment.toReal());
}
BENCHMARK(BM_PlainDoubleFloor1560);

// The report for 1560 periods: report pass, year sums and the lines of the table.
void BM_ReportWriterWeekly1560(benchmark::State& state) {
    Loan loan("Weekly");
    for (auto _ : state) {
        benchmark::DoNotOptimize(reportPass(*loan.mov, *loan.work));
        yearSums(*loan.mov, *loan.work);
        benchmark::DoNotOptimize(amortLines(*loan.mov, *loan.work, false));
    }
}
BENCHMARK(BM_ReportWriterWeekly1560)->Unit(benchmark::kMicrosecond);

// The whole amortization command up to the file, for the monthly loan.
void BM_AmortizationTableMonthly360(benchmark::State& state) {
    Loan loan("Monthly");
    for (auto _ : state) {
        benchmark::DoNotOptimize(amortizationTable(*loan.mov, *loan.work, kToday, false));
    }
}
BENCHMARK(BM_AmortizationTableMonthly360)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
