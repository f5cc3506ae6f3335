// SPDX-License-Identifier: GPL-3.0-or-later
// A portfolio cut short in place by a program that ignores the locks while the store reads it:
// the opening's pass over the records (the listing, the purge), a later scan and a read inside
// a later transaction find the file damaged and say so, and the process lives on. The store
// reads with system calls only, never through a memory mapping, where the same cut would end
// the process with SIGBUS. The opening's pass runs in a child process of its own, so that one
// that dies shows as a failure of its case instead of ending the suite.
#include "store/store_fixture.hpp"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon::testing {
namespace {

// Enough records that the file is several times larger than SQLite's page cache (2 MiB): most
// records read after the cut come from the file, not from pages read before it.
constexpr int kLoans = 600;

// How a child's opening ended: the file found damaged, or every record read to the end (from
// pages SQLite had read before the cut), each record read intact either way.
enum Outcome : int {
    kDamaged = 0,
    kReadToTheEnd = 1,
    kOpenFailed = 2,
    kWrongRecord = 3,
    kOtherError = 4
};

struct ChildEnd {
    bool signalled = false;
    int signal = 0;
    int outcome = -1;
};

// Runs `open` in a child process and waits for it; `open` returns an Outcome.
template <typename Open> ChildEnd inChild(Open open) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(open());
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return end;
    }
    end.signalled = WIFSIGNALED(status);
    end.signal = end.signalled ? WTERMSIG(status) : 0;
    end.outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

class CutShortOpening : public StoreTest {
protected:
    void SetUp() override { makeFile(); }

    // The header and kLoans loans, added in one transaction.
    void makeFile() {
        path_ = file("cut.tvq");
        std::filesystem::remove(path_);
        ASSERT_TRUE(RecordStore::create(path_, RecordStore::CreateMode::KeepExisting).ok());
        RecordStore store;
        ASSERT_TRUE(store.open(path_).ok());
        ASSERT_TRUE(store.begin().ok());
        ASSERT_TRUE(store.add(headerRecord()).status.ok());
        for (int loan = 1; loan <= kLoans; ++loan) {
            ASSERT_TRUE(store.add(loanVersion(loan, 0)).status.ok());
        }
        ASSERT_TRUE(store.commit().ok());
        ASSERT_TRUE(store.close().ok());
    }

    // Another program cuts the file to a quarter in place, as `truncate` does, locks or not.
    bool cutShort() const {
        const auto size = static_cast<off_t>(std::filesystem::file_size(path_));
        return ::truncate(path_.c_str(), size / 4) == 0;
    }

    // A pass over the file: every record, in order and intact.
    std::vector<StoredRecord> readEveryRecord(RecordStore& store) {
        std::vector<StoredRecord> records = allRecords(store);
        EXPECT_EQ(records.size(), kLoans + 1u);
        for (std::size_t loan = 1; loan < records.size(); ++loan) {
            EXPECT_EQ(records[loan].record.bytes(), loanVersion(static_cast<int>(loan), 0).bytes())
                << loan;
        }
        return records;
    }

    std::filesystem::path path_;
};

// The opening's pass as the listing (read-only) and the window (writable, purging in a
// transaction) make it, with the file cut after its first records.
TEST_F(CutShortOpening, AFileCutDuringTheFirstPassIsDamagedAndTheProcessLivesOn) {
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "the purge of a writable opening" : "the read-only listing");
        const ChildEnd end = inChild([&] {
            RecordStore store;
            const StoreStatus opened = writable ? store.open(path_) : store.openReadOnly(path_);
            if (!opened.ok() || (writable && !store.begin().ok())) {
                return kOpenFailed;
            }
            LoanRecord record;
            int loan = -1; // the header is number 0
            StoreStatus status;
            while ((status = store.readNext(record)).ok()) {
                ++loan;
                if (loan > 0 && record.bytes() != loanVersion(loan, 0).bytes()) {
                    return kWrongRecord;
                }
                if (loan == 2 && writable && !store.deleteCurrent().ok()) {
                    return kOtherError;
                }
                if (loan == 2 && !cutShort()) {
                    return kOtherError;
                }
            }
            if (status.error == StoreError::EndOfFile) {
                return loan == kLoans ? kReadToTheEnd : kWrongRecord;
            }
            return status.error == StoreError::Damaged ? kDamaged : kOtherError;
        });
        EXPECT_FALSE(end.signalled)
            << "died by signal " << end.signal << " (" << ::strsignal(end.signal) << ")";
        EXPECT_TRUE(end.outcome == kDamaged || end.outcome == kReadToTheEnd) << end.outcome;
        makeFile(); // whole again for the next case
    }
}

TEST_F(CutShortOpening, AFileCutShortDuringALaterReadOnlyScanIsAnError) {
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path_).ok());
    readEveryRecord(store);

    // The second scan's read is under way when the file is cut: its later records are gone.
    store.rewind();
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok());
    ASSERT_TRUE(cutShort());
    StoreStatus status;
    int read = 0;
    while ((status = store.readNext(record)).ok()) {
        ++read;
    }
    EXPECT_LT(read, kLoans);
    EXPECT_EQ(status.error, StoreError::Damaged);
}

TEST_F(CutShortOpening, AFileCutShortInsideALaterTransactionIsAnError) {
    // Read by a store of its own, so that none of the records is in the cache of the next one.
    std::vector<StoredRecord> records;
    {
        RecordStore reader;
        ASSERT_TRUE(reader.openReadOnly(path_).ok());
        records = readEveryRecord(reader);
    }
    RecordStore store;
    ASSERT_TRUE(store.open(path_).ok());
    ASSERT_TRUE(purgeSuperseded(store, false).ok()); // nothing to delete: the first pass alone

    // A save reads the stored version of a loan whose pages are cut off meanwhile: one half-way
    // through the file, which the purge's scan read long before its last pages.
    ASSERT_TRUE(store.begin().ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(records[1].position, record).ok());
    ASSERT_TRUE(cutShort());
    const StoreStatus status = store.read(records[records.size() / 2].position, record);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error, StoreError::RecordNotFound);
}

} // namespace
} // namespace quillon::testing
