// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the store tests: a temporary folder per test, loan records whose every
// byte follows from (loan, version), the program's save and purge, and raw file access for
// checking what is on disk.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "fixtures/temporary_data_home.hpp"
#include "fixtures/temporary_folder.hpp"
#include "store/record_store.hpp"
#include "store/sqlite_handle.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Failures name the code and its text rather than the enum's bytes.
inline void PrintTo(StoreError error, std::ostream* out) {
    *out << static_cast<int>(error) << " \"" << storeErrorText(error) << "\"";
}

} // namespace quillon

namespace quillon::testing {

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder, sorted.
inline std::vector<std::string> folderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The header record of a new portfolio: blank, with creation and change stamps.
inline LoanRecord headerRecord() {
    LoanRecord header;
    header.setCreatedDate(81'000);
    header.setCreatedTime(4'320'001);
    header.setChanged(header.created());
    return header;
}

// A loan whose every byte depends on (loan, version), so a record cut short or mixed from two
// versions cannot pass for a whole one.
inline LoanRecord loanVersion(int loan, int version, bool superseded = false) {
    LoanRecord record;
    record.setTitle("Loan " + std::to_string(loan));
    record.setPaymentUnits(100'000 + loan * 1'000 + version);
    record.setTermYears(static_cast<std::int16_t>(10 + loan % 21));
    record.setAnnualRateUnits(65'000'000'000 + loan);
    record.setTodayIndex(version);
    record.setCreatedDate(80'000 + loan);
    record.setCreatedTime(1 + loan);
    record.setChangedDate(80'000 + loan + version);
    for (int k = 1; k <= LoanRecord::kPeriods; ++k) {
        record.setPmtArrayUnits(k, (loan * 7919 + version * 104'729 + k) % 100'000'000);
    }
    record.setDeleted(superseded ? 1 : 0);
    return record;
}

class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // A new portfolio holding the header and `loans` live loans (version 0), closed.
    std::filesystem::path makePortfolio(const std::string& name, int loans) {
        const auto path = file(name);
        EXPECT_TRUE(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).ok());
        RecordStore store;
        EXPECT_TRUE(store.open(path).ok());
        EXPECT_TRUE(store.add(headerRecord()).status.ok());
        for (int loan = 1; loan <= loans; ++loan) {
            EXPECT_TRUE(store.add(loanVersion(loan, 0)).status.ok());
        }
        EXPECT_TRUE(store.close().ok());
        return path;
    }

    // As makePortfolio, as a build before list keys wrote it: format version 1, the records and
    // their indexes only.
    std::filesystem::path makeVersionOnePortfolio(const std::string& name, int loans) {
        const auto path = makePortfolio(name, loans);
        sqlite::Connection db;
        EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        EXPECT_EQ(db.exec("DROP TABLE homevalues; DROP TABLE ratechanges; DROP TABLE rateplans; "
                          "DROP TABLE listkeys; DROP TABLE cleanclose; "
                          "PRAGMA user_version = 1; VACUUM"),
                  SQLITE_OK);
        return path;
    }

    const TemporaryDataHome& dataHome() const { return dataHome_; }

private:
    TemporaryFolder folder_{"quillon-store"};
    TemporaryDataHome dataHome_;
};

// The save the program makes, inside the transaction the caller opened: the version stored at
// `stored` marked superseded, then `next` added, with `homeValue` when there is one (and
// `schedule` when there is one). It stops at the first step that fails.
inline AddResult saveOver(RecordStore& store, RecordPosition stored, const LoanRecord& next,
                          const HomeValue* homeValue = nullptr,
                          const RateSchedule* schedule = nullptr) {
    LoanRecord record;
    if (const StoreStatus read = store.read(stored, record); !read.ok()) {
        return {read};
    }
    record.setDeleted(1);
    if (const StoreStatus rewritten = store.rewrite(record); !rewritten.ok()) {
        return {rewritten};
    }
    if (schedule != nullptr) {
        return store.add(next, homeValue != nullptr ? *homeValue : HomeValue{}, *schedule);
    }
    return homeValue != nullptr ? store.add(next, *homeValue) : store.add(next);
}

// The purge the program makes when it opens a file, in one transaction: the superseded versions
// deleted and, with `strayHomeValues`, the home values left without their record. It stops at
// the first step that fails; `deletedAny` tells whether it deleted a record.
inline StoreStatus purgeSuperseded(RecordStore& store, bool strayHomeValues,
                                   bool* deletedAny = nullptr) {
    if (const StoreStatus begun = store.begin(); !begun.ok()) {
        return begun;
    }
    store.rewind();
    LoanRecord record;
    if (const StoreStatus header = store.readNext(record); !header.ok()) {
        return header;
    }
    while (store.readNext(record).ok()) {
        if (record.deleted() == 0) {
            continue;
        }
        if (const StoreStatus deleted = store.deleteCurrent(); !deleted.ok()) {
            return deleted;
        }
        if (deletedAny != nullptr) {
            *deletedAny = true;
        }
    }
    if (strayHomeValues) {
        if (const StoreStatus strays = store.deleteStraySideRows(); !strays.ok()) {
            return strays;
        }
    }
    return store.commit();
}

// Every record in physical order with its position.
struct StoredRecord {
    RecordPosition position;
    LoanRecord record;
};

inline std::vector<StoredRecord> allRecords(RecordStore& store) {
    std::vector<StoredRecord> records;
    store.rewind();
    LoanRecord record;
    while (store.readNext(record).ok()) {
        records.push_back({store.currentPosition(), record});
    }
    return records;
}

} // namespace quillon::testing
