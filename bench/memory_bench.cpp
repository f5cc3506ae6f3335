// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of the program's main window with a large portfolio, each figure from a process
// of its own: one process writes the portfolio, then for every measurement a fresh process
// starts the window on it offscreen (the list holding every loan, the first loan computed)
// and reports its peak resident memory and the heap it holds, so that nothing left from
// writing the file, or from an earlier measurement, is counted.
#include "bench_portfolios.hpp"
#include "tests/fixtures/program_harness.hpp"

#include <QAbstractItemModel>
#include <cstdio>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <sstream>

namespace {

using namespace quillon;
using namespace quillon::testing;

constexpr int kLoans = 100'000;

// A field of /proc/self/status in MiB.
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

double heapMiB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Runs this program again with `arguments` and returns what it printed.
std::string runAgain(const std::string& arguments) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    bench::check(pipe != nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    bench::check(::pclose(pipe) == 0);
    return out;
}

// The portfolio, written once per run by a process of its own.
const std::filesystem::path& portfolio() {
    static bench::ScratchFolder folder;
    static const std::filesystem::path path = [] {
        auto written = folder.path() / "live-100000.tvq";
        runAgain("--write-portfolio '" + written.string() + "'");
        return written;
    }();
    return path;
}

// In the fresh process: the window started on the portfolio, then its memory printed.
int openWindow(int argc, char** argv, const std::filesystem::path& source) {
    QApplication app(argc, argv);
    const double applicationMiB = statusMiB("VmRSS");
    ProgramHarness harness;
    std::filesystem::copy_file(source, harness.folder() / "Example.tvq");
    MainWindow& window = harness.start();
    bench::check(window.isVisible() && harness.controller().state().loans.size() == kLoans &&
                 harness.list().model()->rowCount() == kLoans);
    std::printf("%f %f %f %f\n", statusMiB("VmHWM"), statusMiB("VmRSS"), heapMiB(), applicationMiB);
    return 0;
}

void windowWith100000Loans(benchmark::State& state) {
    const std::string arguments = "--open-window '" + portfolio().string() + "'";
    double peak = 0.0;
    double resident = 0.0;
    double heap = 0.0;
    double application = 0.0;
    for (auto _ : state) {
        std::istringstream figures(runAgain(arguments));
        figures >> peak >> resident >> heap >> application;
        bench::check(!figures.fail());
    }
    state.counters["MiB_peak"] = peak;
    state.counters["MiB_resident"] = resident;
    state.counters["MiB_heap"] = heap;
    state.counters["MiB_application_only"] = application;
}

} // namespace

BENCHMARK(windowWith100000Loans)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// The benchmark, or one of the processes it starts.
int runProcess(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--write-portfolio") {
        bench::writeLivePortfolio(argv[2], kLoans);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--open-window") {
        const std::filesystem::path source = argv[2];
        int qtArgc = 1;
        return openWindow(qtArgc, argv, source);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

// A process that fails (the harness's folder not made, say) tells why and exits with a failure
// that the benchmark's check of the process stops on.
int main(int argc, char** argv) {
    try {
        return runProcess(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "memory_bench: %s\n", error.what());
        return 1;
    }
}
