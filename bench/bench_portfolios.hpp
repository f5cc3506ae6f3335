// SPDX-License-Identifier: GPL-3.0-or-later
// Portfolios for the benchmarks, written once per run in a folder of their own: live loans
// that are computed and keyed as a save leaves them, named so that their list order differs
// from the order they were added in. Also the baseline every file benchmark is measured
// against: reading the same file's bytes as `cat` does.
#pragma once

#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/pay_cycle.hpp"
#include "core/working_storage.hpp"
#include "portfolio/build_keys.hpp"
#include "store/record_store.hpp"
#include "store/sqlite_handle.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillon::bench {

inline void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const FixedClock& benchClock() {
    static const FixedClock clock(LocalDateTime{2026, 6, 15, 10, 30, 0, 0});
    return clock;
}

// A 30-year monthly loan, computed, its payment table filled.
inline LoanRecord computedLoan() {
    LoanRecord mov;
    mov.setTermYears(30);
    check(mov.setAnnualRate(*Decimal::parse("6.5")) && mov.setAmount(*Decimal::parse("200000")));
    mov.setPayCycle("Monthly");
    mov.setCompound("Monthly");
    mov.setFirstPaymentDate(date(1, 1, 2020, benchClock()));
    findPayCycle(mov);
    findCompound(mov);
    auto work = std::make_unique<WorkingStorage>();
    check(calculate(mov, *work, benchClock()).ok());
    mov.setCreatedDate(today(benchClock()));
    mov.setCreatedTime(timeOfDay(benchClock()));
    mov.setChanged(mov.created());
    return mov;
}

// The header and `loans` live loans in one transaction. Loan i is named after a number that
// a stride scatters over 0..loans-1, so adding order and list order differ throughout.
inline void writeLivePortfolio(const std::filesystem::path& path, int loans) {
    check(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    check(store.open(path).ok());
    check(store.begin().ok());
    LoanRecord header;
    header.setCreatedDate(today(benchClock()));
    check(store.add(header).status.ok());
    LoanRecord mov = computedLoan();
    const long long stride = 7919; // a prime that divides none of the sizes used
    for (long long i = 0; i < loans; ++i) {
        mov.setTitle("Loan " + std::to_string(i * stride % loans));
        buildKeys(mov);
        check(store.add(mov).status.ok());
    }
    check(store.commit().ok());
    check(store.close().ok());
}

// A portfolio of `loans` live loans, written at its first use and kept for the whole run.
inline const std::filesystem::path& livePortfolio(int loans) {
    static ScratchFolder folder;
    static std::vector<std::pair<int, std::filesystem::path>> written;
    for (const auto& [size, path] : written) {
        if (size == loans) {
            return path;
        }
    }
    auto path = folder.path() / ("live-" + std::to_string(loans) + ".tvq");
    writeLivePortfolio(path, loans);
    written.emplace_back(loans, std::move(path));
    return written.back().second;
}

// The page check reads through the memory mapping that the store's opening sets up for a file
// that fits it (the benchmarks' folders are on a local disk).
inline void mapAsTheStoreDoes(sqlite::Connection& db, const std::filesystem::path& path) {
    if (static_cast<std::int64_t>(std::filesystem::file_size(path)) <=
        RecordStore::kOpeningMapBytes) {
        const std::string map =
            "PRAGMA mmap_size = " + std::to_string(RecordStore::kOpeningMapBytes);
        check(db.exec(map.c_str()) == SQLITE_OK);
    }
}

// Reads the file's bytes in 128 KiB blocks, as cat does; returns how many there were.
inline std::int64_t readBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0);
    std::vector<char> block(std::size_t{128} * 1024);
    std::int64_t total = 0;
    ssize_t got = 0;
    while ((got = ::read(fd, block.data(), block.size())) > 0) {
        total += got;
        benchmark::DoNotOptimize(block.data());
    }
    ::close(fd);
    return total;
}

} // namespace quillon::bench
