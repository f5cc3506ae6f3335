// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a portfolio without changing it, against reading the same file's bytes: the list of
// its live loans as quillon-cli list makes it (10,000 and 100,000 loans), and the read-only
// scan of every record underneath it. Each size's raw read runs in the same process, on the
// same file, so the ratio holds on a loaded machine too.
#include "bench_portfolios.hpp"
#include "portfolio/portfolio_listing.hpp"
#include "store/sqlite_handle.hpp"

namespace {

using namespace quillon;
using namespace quillon::bench;

void BM_RawRead(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = readBytes(path);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ReadOnlyScan(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    auto record = std::make_unique<LoanRecord>();
    for (auto _ : state) {
        RecordStore store;
        check(store.openReadOnly(path).ok());
        int records = 0;
        while (store.readNext(*record).ok()) {
            ++records;
        }
        check(records == state.range(0) + 1);
    }
}

// The page check an opening runs before any record is read, alone: its share of the scan.
void BM_PageCheck(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sqlite::Connection db;
        check(db.open(path.string(), SQLITE_OPEN_READONLY) == SQLITE_OK);
        mapAsTheStoreDoes(db, path);
        sqlite::Statement pages;
        check(pages.prepare(db, "PRAGMA quick_check(1)") == SQLITE_OK);
        check(pages.step() == SQLITE_ROW && pages.columnText(0) == "ok");
    }
}

void BM_ListPortfolio(benchmark::State& state) {
    const auto& path = livePortfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PortfolioListing listing = listPortfolio(path);
        check(listing.status.ok() && listing.loans.size() == state.range(0));
        benchmark::DoNotOptimize(listing.loans.entries().data());
    }
}

BENCHMARK(BM_RawRead)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOnlyScan)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCheck)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPortfolio)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(100'000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPortfolio)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
