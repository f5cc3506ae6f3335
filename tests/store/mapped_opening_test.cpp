// The opening reads a file on a local disk through a memory mapping, which a file cut short by
// a program that ignores the locks turns into SIGBUS. Past the opening's first pass the store
// reads with system calls again: the same cut is then an error to report, and the process
// lives on.
#include "store/store_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace quillon::testing {
namespace {

// Enough records that the later ones lie far past a quarter of the file, and few enough that a
// read-only scan reads all of them in one run (one read transaction).
constexpr int kLoans = 120;
static_assert(kLoans + 1 < RecordStore::kScanBatch);

class MappedOpening : public StoreTest {
protected:
    void SetUp() override { path_ = makePortfolio("cut.tvq", kLoans); }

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

    // Another program cuts the file to a quarter in place, as `truncate` does, locks or not.
    void cutShort() {
        const auto size = static_cast<off_t>(std::filesystem::file_size(path_));
        ASSERT_EQ(::truncate(path_.c_str(), size / 4), 0);
    }

    std::filesystem::path path_;
};

TEST_F(MappedOpening, AFileCutShortDuringALaterReadOnlyScanIsAnError) {
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path_).ok());
    readEveryRecord(store);

    // The second scan's read is under way when the file is cut: its later records are gone.
    store.rewind();
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok());
    cutShort();
    StoreStatus status;
    int read = 0;
    while ((status = store.readNext(record)).ok()) {
        ++read;
    }
    EXPECT_LT(read, kLoans);
    EXPECT_EQ(status.error, StoreError::Damaged);
}

TEST_F(MappedOpening, AFileCutShortInsideALaterTransactionIsAnError) {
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

    // A save reads the stored version of the last loan, whose pages are cut off meanwhile.
    ASSERT_TRUE(store.begin().ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(records[1].position, record).ok());
    cutShort();
    const StoreStatus status = store.read(records.back().position, record);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error, StoreError::RecordNotFound);
}

} // namespace
} // namespace quillon::testing
