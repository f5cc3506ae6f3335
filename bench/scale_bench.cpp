// SPDX-License-Identifier: GPL-3.0-or-later
// The program at scale, each figure against the raw read of the same file in the same run
// (`cat FILE >/dev/null` as a process of its own): quillon-cli list on 10,000 and 100,000
// loans as whole processes; the main window started offscreen on them in a fresh process (the
// time from its start to a filled list, and its peak resident memory); and the opening of a
// portfolio whose 10,000 live loans each have three superseded versions, by the controller in
// this process and by the window in a fresh one. scripts/scale-table.sh prints the table.
//
// The portfolios are written in a folder of their own under the temporary folder (100,000
// loans are 1.47 GB) and removed at the end of the run. Each is opened for writing once
// before it is measured, as the program leaves a portfolio it has had open.
#include "bench_portfolios.hpp"
#include "doubles/recording_message_box.hpp"
#include "portfolio/portfolio_controller.hpp"
#include "tests/fixtures/program_harness.hpp"

#include <QAbstractItemModel>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace quillon;
using namespace quillon::testing;
using Clock = std::chrono::steady_clock;

constexpr int kSupersededVersions = 3;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `argv` with its standard output on /dev/null and waits for it: its wall time.
double runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    bench::check(posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) == 0);
    int status = 0;
    bench::check(::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0);
    const double seconds = secondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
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

bench::ScratchFolder& scratch() {
    static bench::ScratchFolder folder;
    return folder;
}

// A portfolio as the program leaves it after it had it open for writing once.
void openOnceForWriting(const std::filesystem::path& path) {
    RecordStore store;
    bench::check(store.open(path).ok());
    bench::check(store.close().ok());
}

const std::filesystem::path& livePortfolio(int loans) {
    static std::vector<std::pair<int, std::filesystem::path>> written;
    for (const auto& [size, path] : written) {
        if (size == loans) {
            return path;
        }
    }
    auto path = scratch().path() / ("live-" + std::to_string(loans) + ".tvq");
    bench::writeLivePortfolio(path, loans);
    openOnceForWriting(path);
    written.emplace_back(loans, std::move(path));
    return written.back().second;
}

// `loans` live loans, each saved three more times as the program saves (the stored version
// marked and the new one added, in one transaction per round), not yet purged.
const std::filesystem::path& unpurgedPortfolio(int loans) {
    static std::filesystem::path written;
    if (!written.empty()) {
        return written;
    }
    written = scratch().path() / ("unpurged-" + std::to_string(loans) + ".tvq");
    std::filesystem::copy_file(livePortfolio(loans), written);
    RecordStore store;
    bench::check(store.open(written).ok());
    std::vector<RecordPosition> live;
    LoanRecord record;
    bench::check(store.readNext(record).ok()); // the header
    while (store.readNext(record).ok()) {
        live.push_back(store.currentPosition());
    }
    for (int save = 0; save < kSupersededVersions; ++save) {
        bench::check(store.begin().ok());
        for (RecordPosition& position : live) {
            bench::check(store.read(position, record).ok());
            record.setDeleted(1);
            bench::check(store.rewrite(record).ok());
            record.setDeleted(0);
            position = store.add(record).position;
            bench::check(position != 0);
        }
        bench::check(store.commit().ok());
    }
    bench::check(store.close().ok());
    return written;
}

void BM_RawRead(benchmark::State& state, const std::filesystem::path& path) {
    for (auto _ : state) {
        state.SetIterationTime(runProcess({"/bin/cat", path.string()}));
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_RawReadLive(benchmark::State& state) {
    BM_RawRead(state, livePortfolio(static_cast<int>(state.range(0))));
}

void BM_RawReadUnpurged(benchmark::State& state) {
    BM_RawRead(state, unpurgedPortfolio(static_cast<int>(state.range(0))));
}

// The tool built with this benchmark, or the one QUILLON_CLI names (a build kept from before).
std::string cliPath() {
    const char* named = std::getenv("QUILLON_CLI");
    return named != nullptr && *named != '\0' ? named : QUILLON_CLI_PATH;
}

void BM_CliList(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(runProcess({cliPath(), "list", path.string()}));
    }
}

// Every loan calculated, one JSON line each, as a whole process on every core.
void BM_CliCalcAll(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(runProcess(
            {cliPath(), "calc", "--portfolio", path.string(), "--all", "--today", "2026-06-15"}));
    }
}

// The window in a fresh process: seconds from its start to a filled list, peak MiB.
void BM_WindowStart(benchmark::State& state, const std::filesystem::path& path, int loans) {
    double peak = 0.0;
    for (auto _ : state) {
        std::istringstream figures(
            runAgain("--open-window '" + path.string() + "' " + std::to_string(loans)));
        double seconds = 0.0;
        figures >> seconds >> peak;
        bench::check(!figures.fail());
        state.SetIterationTime(seconds);
    }
    state.counters["MiB_peak"] = peak;
}

void BM_WindowStartLive(benchmark::State& state) {
    const int loans = static_cast<int>(state.range(0));
    BM_WindowStart(state, livePortfolio(loans), loans);
}

void BM_WindowStartUnpurged(benchmark::State& state) {
    const int loans = static_cast<int>(state.range(0));
    BM_WindowStart(state, unpurgedPortfolio(loans), loans);
}

class SilentView final : public PortfolioView {
public:
    void listChanged() override {}
    void choiceChanged(int) override {}
    void setReadOnly(bool) override {}
    void setAddCopyEnabled(bool) override {}
    void setSaveEnabled(bool) override {}
    void setLoanCommandsEnabled(bool) override {}
    void focusList() override {}
    void focusTitle() override {}
    void redrawLoanFields() override {}
    void showResults() override {}
    void setCaption(const std::string&) override {}
    void placeControls() override {}
    void showAddHint() override {}
};

// The controller's opening (purge, list, the first loan shown) in this process, on a copy.
void BM_OpenWithPurge(benchmark::State& state) {
    const int loans = static_cast<int>(state.range(0));
    const auto& original = unpurgedPortfolio(loans);
    const auto copy = scratch().path() / "purged-copy.tvq";
    // The controller remembers what it opened and keeps backups: in folders of the run's own,
    // never the user's profile and data.
    const TemporaryConfigHome profile;
    const TemporaryDataHome data;
    for (auto _ : state) {
        std::filesystem::copy_file(original, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        const FixedClock clock(LocalDateTime{2026, 6, 15, 10, 30, 0, 0});
        RecordingMessageBox messages;
        SilentView view;
        PortfolioController controller(clock, messages, view);
        const auto start = Clock::now();
        controller.openPortfolio(copy.string());
        state.SetIterationTime(secondsSince(start));
        // A file of this size is beyond the backups' limit: the opening says so, and purges.
        const auto& shown = messages.shown();
        bench::check(controller.state().loans.size() == loans &&
                     (shown.empty() || (shown.size() == 1 && shown[0].title == "No Backup Kept")));
        controller.closePortfolio();
    }
}

// Raw reads first and last around each size, so that a change of load shows.
BENCHMARK(BM_RawReadLive)
    ->Arg(10'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliList)->Arg(10'000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliCalcAll)
    ->Arg(10'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStartLive)
    ->Arg(10'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadUnpurged)
    ->Arg(10'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithPurge)
    ->Arg(10'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStartUnpurged)
    ->Arg(10'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadLive)
    ->Arg(100'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliList)->Arg(100'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStartLive)
    ->Arg(100'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// In the fresh process: the window started on a copy of the portfolio, then the seconds to its
// filled list and its peak resident memory printed.
int openWindow(int argc, char** argv, const std::filesystem::path& source, int loans) {
    QApplication app(argc, argv);
    ProgramHarness harness;
    std::filesystem::copy_file(source, harness.folder() / "Example.tvq");
    const auto start = Clock::now();
    MainWindow& window = harness.start();
    bench::check(window.isVisible() && harness.controller().state().loans.size() == loans &&
                 harness.list().model()->rowCount() == loans);
    const double seconds = secondsSince(start);
    std::ifstream status("/proc/self/status");
    std::string line;
    double peakMiB = 0.0;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            peakMiB = std::stod(line.substr(6)) / 1024.0;
        }
    }
    std::printf("%f %f\n", seconds, peakMiB);
    return 0;
}

int run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--open-window") {
        int qtArgc = 1;
        return openWindow(qtArgc, argv, argv[2], std::stoi(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scale_bench: %s\n", error.what());
        return 1;
    }
}
