// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with a large portfolio, from the program's window being built to its main window
// shown, active and filled (the list holding every loan, the first loan computed), offscreen;
// and the memory the process holds with 100,000 loans listed.
#include "bench_portfolios.hpp"
#include "tests/fixtures/program_harness.hpp"

#include <QAbstractItemModel>
#include <fstream>

namespace {

using namespace quillon;
using namespace quillon::testing;

// The process's resident memory and its peak so far, in MiB.
double statusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0.0;
}

void startUpWithLoans(benchmark::State& state) {
    const int loans = static_cast<int>(state.range(0));
    const auto& source = bench::livePortfolio(loans);
    ProgramHarness harness;
    // Without a remembered portfolio the start opens Example.tvq in the working folder.
    std::filesystem::copy_file(source, harness.folder() / "Example.tvq");
    const double before = statusMiB("VmRSS");
    for (auto _ : state) {
        MainWindow& window = harness.start();
        const int listed = harness.controller().state().loans.size();
        bench::check(listed == loans && window.isVisible() &&
                     harness.list().model()->rowCount() == loans);
        state.PauseTiming();
        state.counters["MiB_with_window"] = statusMiB("VmRSS");
        harness.stop();
        state.ResumeTiming();
    }
    state.counters["MiB_before_window"] = before;
    state.counters["MiB_peak"] = statusMiB("VmHWM");
}

} // namespace

BENCHMARK(startUpWithLoans)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpWithLoans)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
