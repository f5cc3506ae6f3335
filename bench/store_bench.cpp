// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of opening a portfolio: open, the purge (read every record in physical order, delete
// the marked ones in one transaction, commit) and the read of the first live loan, for
// portfolios whose live loans each have three superseded versions. Also reports the file's
// size after the purge against what its records need, and the raw read of the same file before
// its purge, the baseline measured in the same run. The same opening of a version-2 portfolio,
// where every version of every loan has a home value, shows what the second table costs.
#include "bench_portfolios.hpp"
#include "store/opening_checks.hpp"
#include "store/sqlite_handle.hpp"

namespace {

using quillon::HomeValue;
using quillon::LoanRecord;
using quillon::RecordPosition;
using quillon::RecordStore;
using quillon::bench::check;
using quillon::bench::ScratchFolder;

constexpr int kSupersededVersions = 3;

LoanRecord loan(int number) {
    LoanRecord record;
    record.setTitle("Loan " + std::to_string(number));
    record.setAnnualRateUnits(65'000'000'000 + number);
    record.setTermYears(30);
    record.setAmountUnits(20'000'000);
    for (int k = 1; k <= 360; ++k) {
        record.setPmtArrayUnits(k, 126'414);
    }
    return record;
}

HomeValue homeValueOf(int number) {
    HomeValue homeValue;
    homeValue.setUnits(22'000'000 + number);
    return homeValue;
}

// The header and `loans` loans, each saved three times the way the program saves: in one
// transaction the stored version is marked and the new one added; with `homeValues` every
// version has one.
void buildPortfolio(const std::filesystem::path& path, int loans, bool homeValues) {
    check(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    check(store.open(path).ok());
    check(store.begin().ok());
    check(store.add(LoanRecord()).status.ok());
    std::vector<RecordPosition> live;
    for (int number = 1; number <= loans; ++number) {
        live.push_back(
            store.add(loan(number), homeValues ? homeValueOf(number) : HomeValue{}).position);
    }
    check(store.commit().ok());
    for (int save = 0; save < kSupersededVersions; ++save) {
        check(store.begin().ok());
        for (RecordPosition& position : live) {
            LoanRecord record;
            check(store.read(position, record).ok());
            record.setDeleted(1);
            check(store.rewrite(record).ok());
            record.setDeleted(0);
            HomeValue homeValue;
            check(store.readHomeValue(position, homeValue).ok());
            position = store.add(record, homeValue).position;
            check(position != 0);
        }
        check(store.commit().ok());
    }
    check(store.close().ok());
}

// The portfolio of `loans` loans before its purge, written at its first use in the run.
const std::filesystem::path& unpurgedPortfolio(int loans, bool homeValues = false) {
    static ScratchFolder folder;
    static std::vector<std::pair<int, std::filesystem::path>> written;
    const int key = homeValues ? -loans : loans;
    for (const auto& [size, path] : written) {
        if (size == key) {
            return path;
        }
    }
    auto path = folder.path() / ("unpurged-" + std::to_string(key) + ".tvq");
    buildPortfolio(path, loans, homeValues);
    written.emplace_back(key, std::move(path));
    return written.back().second;
}

// The baseline: the bytes of the same file before its purge, read as cat reads them.
void BM_RawReadBeforePurge(benchmark::State& state) {
    const auto& original = unpurgedPortfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillon::bench::readBytes(original));
    }
}

// The opening as the program makes it: the purge also deletes home values left without their
// record, and the first live loan is read with its home value.
void openPurgeAndShowFirstLoan(benchmark::State& state, bool homeValues) {
    const int loans = static_cast<int>(state.range(0));
    ScratchFolder folder;
    const auto& original = unpurgedPortfolio(loans, homeValues);
    const auto path = folder.path() / "portfolio.tvq";
    const auto sizeBefore = std::filesystem::file_size(original);

    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, path,
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();

        RecordStore store;
        check(store.open(path).ok());
        check(store.begin().ok());
        LoanRecord record;
        check(store.readNext(record).ok()); // the header stays
        RecordPosition firstLive = 0;
        while (store.readNext(record).ok()) {
            if (record.deleted() != 0) {
                check(store.deleteCurrent().ok());
            } else if (firstLive == 0) {
                firstLive = store.currentPosition();
            }
        }
        check(store.deleteStraySideRows().ok());
        check(store.commit().ok());
        check(store.read(firstLive, record).ok());
        HomeValue homeValue;
        check(store.readHomeValue(firstLive, homeValue).ok());
        check(quillon::isGiven(homeValue) == homeValues);
        benchmark::DoNotOptimize(record);

        state.PauseTiming();
        check(store.close().ok());
        state.ResumeTiming();
    }

    RecordStore reopened;
    check(reopened.open(path).ok());
    check(reopened.close().ok());
    const double need = (loans + 1.0) * static_cast<double>(LoanRecord::kSize);
    const auto sizeAfter = static_cast<double>(std::filesystem::file_size(path));
    state.counters["records_before"] = (kSupersededVersions + 1.0) * loans + 1;
    state.counters["MB_before"] = static_cast<double>(sizeBefore) / 1e6;
    state.counters["MB_after"] = sizeAfter / 1e6;
    state.counters["after_vs_need"] = sizeAfter / need;
    state.counters["per_live_loan"] = benchmark::Counter(
        loans, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OpenPurgeAndShowFirstLoan(benchmark::State& state) {
    openPurgeAndShowFirstLoan(state, false);
}
void BM_OpenPurgeWithHomeValues(benchmark::State& state) {
    openPurgeAndShowFirstLoan(state, true);
}
BENCHMARK(BM_OpenPurgeAndShowFirstLoan)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPurgeAndShowFirstLoan)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadBeforePurge)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPurgeAndShowFirstLoan)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPurgeWithHomeValues)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPurgeWithHomeValues)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

// One save as the program makes it (in one transaction: the stored version marked, the new one
// added, committed), without a home value in a version-1 file and with one in a version-2 file,
// where the add and its home value run under a savepoint of their own.
void BM_SaveALoan(benchmark::State& state) {
    const bool homeValues = state.range(0) != 0;
    ScratchFolder folder;
    const auto path = folder.path() / "portfolio.tvq";
    std::filesystem::copy_file(unpurgedPortfolio(100, homeValues), path);
    RecordStore store;
    check(store.open(path).ok());
    RecordPosition position = 0;
    LoanRecord record;
    while (store.readNext(record).ok()) {
        position = record.deleted() == 0 ? store.currentPosition() : position;
    }
    const HomeValue homeValue = homeValues ? homeValueOf(1) : HomeValue{};
    for (auto _ : state) {
        check(store.begin().ok());
        check(store.read(position, record).ok());
        record.setDeleted(1);
        check(store.rewrite(record).ok());
        record.setDeleted(0);
        position = store.add(record, homeValue).position;
        check(position != 0);
        check(store.commit().ok());
    }
    check(store.close().ok());
}
BENCHMARK(BM_SaveALoan)->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveALoan)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

// The same portfolio after the opening's purge: only its live loans, as a portfolio of that
// many loans is on disk between two runs of the program.
const std::filesystem::path& purgedPortfolio(int loans) {
    static ScratchFolder folder;
    static std::vector<std::pair<int, std::filesystem::path>> written;
    for (const auto& [size, path] : written) {
        if (size == loans) {
            return path;
        }
    }
    auto path = folder.path() / ("purged-" + std::to_string(loans) + ".tvq");
    std::filesystem::copy_file(unpurgedPortfolio(loans), path);
    RecordStore store;
    check(store.open(path).ok());
    check(store.begin().ok());
    LoanRecord record;
    while (store.readNext(record).ok()) {
        if (record.deleted() != 0) {
            check(store.deleteCurrent().ok());
        }
    }
    check(store.commit().ok());
    check(store.close().ok());
    written.emplace_back(loans, std::move(path));
    return written.back().second;
}

// The checks of the file alone that the opening runs before any record is read, on a portfolio
// before its purge (range(1) 0: every superseded version still in it) and after it (1), to set
// against the whole opening: SQLite's check of the pages (quick_check), the store's check of
// the indexes against their table (checkIndexes), and SQLite's check that also looks every row
// up in every index (integrity_check), which the store does not run.
template <typename Check> void checkAtOpening(benchmark::State& state, Check run) {
    const int loans = static_cast<int>(state.range(0));
    const auto& path = state.range(1) != 0 ? purgedPortfolio(loans) : unpurgedPortfolio(loans);
    quillon::sqlite::Connection db;
    check(db.open(path.string(), SQLITE_OPEN_READONLY) == SQLITE_OK);
    quillon::bench::mapAsTheStoreDoes(db, path);
    for (auto _ : state) {
        run(db);
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
void runPragma(const quillon::sqlite::Connection& db, const char* pragma) {
    quillon::sqlite::Statement pages;
    check(pages.prepare(db, pragma) == SQLITE_OK);
    check(pages.step() == SQLITE_ROW && pages.columnText(0) == "ok");
}
void BM_PageCheckAtOpening(benchmark::State& state) {
    checkAtOpening(state, [](const auto& db) { runPragma(db, "PRAGMA quick_check(1)"); });
}
void BM_IndexCheckAtOpening(benchmark::State& state) {
    checkAtOpening(state, [](const auto& db) { check(quillon::checkIndexes(db).ok()); });
}
void BM_IntegrityCheckForComparison(benchmark::State& state) {
    checkAtOpening(state, [](const auto& db) { runPragma(db, "PRAGMA integrity_check(1)"); });
}
BENCHMARK(BM_PageCheckAtOpening)->Args({100, 0})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCheckAtOpening)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCheckAtOpening)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexCheckAtOpening)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexCheckAtOpening)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheckForComparison)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheckForComparison)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
