// The opening reads a file on a local disk through a memory mapping, which a file cut short by
// a program that ignores the locks turns into SIGBUS. Past the opening's first pass the store
// reads with system calls again: the same cut is then an error to report, and the process
// lives on.
#include "store/store_fixture.hpp"

#include <cstdint>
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

struct Portfolio {
    std::filesystem::path path;
    std::vector<RecordPosition> positions; // the loans', in physical order
};

Portfolio writePortfolio(const std::filesystem::path& folder) {
    Portfolio portfolio{folder / "cut.tvq", {}};
    RecordStore store;
    EXPECT_TRUE(RecordStore::create(portfolio.path, RecordStore::CreateMode::KeepExisting).ok());
    EXPECT_TRUE(store.open(portfolio.path).ok());
    EXPECT_TRUE(store.begin().ok());
    EXPECT_TRUE(store.add(headerRecord()).status.ok());
    for (int loan = 1; loan <= kLoans; ++loan) {
        portfolio.positions.push_back(store.add(loanVersion(loan, 0)).position);
    }
    EXPECT_TRUE(store.commit().ok());
    EXPECT_TRUE(store.close().ok());
    return portfolio;
}

// Another program cuts the file to a quarter in place, as `truncate` does, locks or not.
void cutShort(const std::filesystem::path& path) {
    const auto size = static_cast<off_t>(std::filesystem::file_size(path));
    ASSERT_EQ(::truncate(path.c_str(), size / 4), 0);
}

// The opening's first pass, every record in order and intact.
void readFirstPass(RecordStore& store, const Portfolio& portfolio) {
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok()); // the header
    for (int loan = 1; loan <= kLoans; ++loan) {
        ASSERT_TRUE(store.readNext(record).ok()) << loan;
        EXPECT_EQ(store.currentPosition(), portfolio.positions[static_cast<std::size_t>(loan - 1)]);
        EXPECT_EQ(record.bytes(), loanVersion(loan, 0).bytes()) << loan;
    }
    EXPECT_EQ(store.readNext(record).error, StoreError::EndOfFile);
}

TEST(MappedOpening, AFileCutShortDuringALaterReadOnlyScanIsAnError) {
    TemporaryFolder folder;
    const Portfolio portfolio = writePortfolio(folder.path());
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(portfolio.path).ok());
    readFirstPass(store, portfolio);

    // The second scan's read is under way when the file is cut: its later records are gone.
    store.rewind();
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok());
    cutShort(portfolio.path);
    StoreStatus status;
    int read = 0;
    while ((status = store.readNext(record)).ok()) {
        ++read;
    }
    EXPECT_LT(read, kLoans);
    EXPECT_NE(status.error, StoreError::EndOfFile);
    EXPECT_EQ(status.error, StoreError::Damaged);
}

TEST(MappedOpening, AFileCutShortInsideALaterTransactionIsAnError) {
    TemporaryFolder folder;
    const Portfolio portfolio = writePortfolio(folder.path());
    RecordStore store;
    ASSERT_TRUE(store.open(portfolio.path).ok());
    ASSERT_TRUE(store.begin().ok()); // the opening's purge, which here finds nothing to delete
    readFirstPass(store, portfolio);
    ASSERT_TRUE(store.commit().ok());

    // A save reads the stored version of the last loan, whose pages are cut off meanwhile.
    ASSERT_TRUE(store.begin().ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(portfolio.positions.front(), record).ok());
    cutShort(portfolio.path);
    const StoreStatus status = store.read(portfolio.positions.back(), record);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error, StoreError::RecordNotFound);
}

} // namespace
} // namespace quillon::testing
