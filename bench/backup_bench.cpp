// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the copy an opening keeps before its purge: the open store copies its file into the
// backup folder, synced, and prunes that portfolio's older copies, for portfolios of live loans
// from 100 to 4,000 (the last about 60 MB, near the 64 MiB limit). Each run after the tenth
// also removes the oldest copy, as the program's openings do.
#include "bench_portfolios.hpp"
#include "store/portfolio_backups.hpp"
#include "store/record_store.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

using quillon::BackupResult;
using quillon::RecordStore;
using quillon::bench::check;
using quillon::bench::ScratchFolder;

void BM_KeepBackupBeforePurge(benchmark::State& state) {
    const int loans = static_cast<int>(state.range(0));
    const std::filesystem::path& portfolio = quillon::bench::livePortfolio(loans);
    ScratchFolder dataHome;
    ::setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    RecordStore store;
    check(store.open(portfolio).ok());
    quillon::LocalDateTime when = quillon::bench::benchClock().now();
    for (auto _ : state) {
        ++when.second; // a name of its own, as a later opening's
        const BackupResult kept = store.keepBackup(portfolio, when);
        check(kept.kind == BackupResult::Kind::Kept);
        benchmark::DoNotOptimize(kept);
    }
    check(store.close().ok());
    check(quillon::backupsOf(portfolio).size() <= quillon::kBackupsKept);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(portfolio)) / 1e6;
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace

BENCHMARK(BM_KeepBackupBeforePurge)->Arg(100)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepBackupBeforePurge)->Arg(1000)->Iterations(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepBackupBeforePurge)->Arg(4000)->Iterations(12)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
