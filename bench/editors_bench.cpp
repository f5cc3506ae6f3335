// SPDX-License-Identifier: GPL-3.0-or-later
// The largest payment table, the bi-weekly one with 780 cells, offscreen: opening it until it
// is shown and painted, and Calculate with the refresh of every cell and the repaint of the
// visible tab, as a user pressing Calculate again and again.
#include "core/calculate.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"
#include "editors/payment_table_window.hpp"
#include "tests/doubles/recording_message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace quillon;

namespace {

const FixedClock kToday(LocalDateTime{.year = 2024, .month = 6, .day = 15});

// A 30-year bi-weekly loan of 200,000 at 6.5 %, computed as the main window computes it.
struct BiWeeklyLoan {
    LoanRecord mov;
    std::unique_ptr<WorkingStorage> work = std::make_unique<WorkingStorage>();

    BiWeeklyLoan() {
        (void)mov.setAmount(Decimal::fromInteger(200000));
        (void)mov.setAnnualRate(Decimal::fromUnits(65, 1));
        mov.setTermYears(30);
        mov.setPayCycle("Bi-Weekly");
        mov.setFirstPaymentDate(date(3, 1, 2024, 2024));
        findPayCycle(mov);
        findCompound(mov);
        (void)calculate(mov, *work, kToday);
    }
};

void settle(QWidget& window) {
    window.repaint();
    QApplication::processEvents();
}

void openBiWeeklyTable(benchmark::State& state) {
    BiWeeklyLoan loan;
    testing::RecordingMessageBox messages;
    HelpViewer help;
    for (auto _ : state) {
        auto window = std::make_unique<PaymentTableWindow>(
            biWeeklyLayout(), loan.mov, *loan.work, PaymentTableServices{messages, help, kToday});
        window->show();
        settle(*window);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void calculateBiWeeklyTable(benchmark::State& state) {
    BiWeeklyLoan loan;
    testing::RecordingMessageBox messages;
    HelpViewer help;
    PaymentTableWindow window(biWeeklyLayout(), loan.mov, *loan.work,
                              PaymentTableServices{messages, help, kToday});
    window.show();
    settle(window);
    auto* calculateButton = window.form().control<QAbstractButton>("?CALCULATE");
    for (auto _ : state) {
        calculateButton->click();
        settle(window);
    }
    if (!messages.shown().empty()) {
        state.SkipWithError("the table refused its loan");
    }
}

} // namespace

BENCHMARK(openBiWeeklyTable)->Unit(benchmark::kMillisecond);
BENCHMARK(calculateBiWeeklyTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
