// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a loan for the longest schedule (52 payments a year for 30 years, 1560
// periods): the charts window from the loan to its first painting, offscreen; and four 30-year
// loans of different cycles put side by side with their balances, as the compare window does.
#include "charts/charts_window.hpp"
#include "charts/loan_charts.hpp"
#include "report/loan_comparison.hpp"
#include "tests/doubles/recording_message_box.hpp"
#include "tests/fixtures/report_folder.hpp"
#include "tests/fixtures/sample_loans.hpp"
#include "ui/report_printer.hpp"

#include <QApplication>
#include <QChartView>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace quillon;
using namespace quillon::testing;

namespace {

void chartsWindowOpenedAndPainted(benchmark::State& state) {
    ReportFolder folder;
    const Clock& clock = fixedToday();
    SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Weekly"}, clock);
    RecordingMessageBox messages;
    PdfFileTarget printer(QStringLiteral("unused.pdf"));
    qsizetype points = 0;
    for (auto _ : state) {
        const LoanChartSeries series = loanChartSeries(loan.mov, *loan.work, clock);
        ChartsWindow window(series, ChartsWindowSettings{messages, printer}, nullptr);
        window.show();
        // grab() paints the window and the chart in front as the screen would.
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        points = static_cast<qsizetype>(series.balance.size());
    }
    if (points != 1561) {
        state.SkipWithError("the balance is not the 1560-payment schedule");
    }
    state.counters["points"] = static_cast<double>(points);
}

void compareFourThirtyYearLoans(benchmark::State& state) {
    const Clock& clock = fixedToday();
    std::vector<SampleLoan> loans;
    loans.push_back(shownLoan({.amount = "250000", .rate = "6.5", .term = 30}, clock));
    loans.push_back(
        shownLoan({.amount = "250000", .rate = "6.5", .term = 30, .extra = "200"}, clock));
    loans.push_back(shownLoan(
        {.amount = "250000", .rate = "6.5", .term = 30, .cycle = "Bi-Weekly: 1/2 monthly payment"},
        clock));
    loans.push_back(
        shownLoan({.amount = "250000", .rate = "6.25", .term = 30, .cycle = "Weekly"}, clock));
    for (auto _ : state) {
        std::vector<ComparedLoan> compared;
        std::vector<LoanChartSeries> balances;
        for (const SampleLoan& loan : loans) {
            compared.push_back(compareFigures(loan.mov, *loan.work, clock));
            balances.push_back(loanChartSeries(loan.mov, *loan.work, clock));
        }
        setDifferences(compared);
        const std::unique_ptr<QChart> chart = balancesChart(balances);
        benchmark::DoNotOptimize(chart.get());
    }
}

} // namespace

BENCHMARK(chartsWindowOpenedAndPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(compareFourThirtyYearLoans)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
