// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail where a full disk makes them fail: at the commit, after every step before it
// has succeeded. A file-size limit lets the journal take the pages it keeps and refuses the
// file's own growth, or any write past a given offset, so that the commit's write into the
// file itself is the one that fails. Each write must leave the file as it was, the store where
// it stood, and the same write must go through once there is room again.
#include "fixtures/file_size_limit.hpp"
#include "store_fixture.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::FileSizeLimit;
using testing::loanVersion;
using testing::StoredRecord;

// More loans than the journal of one save has pages: the file stays larger than that journal,
// so that a limit at the file's size lets the journal be written and refuses the file's growth.
constexpr int kLoans = 12;

HomeValue homeValueOf(std::int64_t units) {
    HomeValue value;
    value.setUnits(units);
    return value;
}

class FailedCommitTest : public testing::StoreTest {
protected:
    // A portfolio of the header and kLoans loans, the last added on its own: `lastLoanStart` is
    // the size the file had before, so that every page of that loan's own lies at or past it.
    // With `versionTwo` the last loan has a home value, which made the file version 2.
    void makeFile(bool versionTwo) {
        path_ = makePortfolio("failing.tvq", kLoans - 1);
        lastLoanStart_ = std::filesystem::file_size(path_);
        RecordStore store;
        ASSERT_TRUE(store.open(path_).ok());
        const AddResult added = versionTwo ? store.add(loanVersion(kLoans, 0), homeValueOf(42))
                                           : store.add(loanVersion(kLoans, 0));
        ASSERT_TRUE(added.status.ok());
        lastLoan_ = added.position;
        ASSERT_TRUE(store.close().ok());
    }

    static void expectSameRecords(const std::vector<StoredRecord>& actual,
                                  const std::vector<StoredRecord>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].position, expected[i].position) << i;
            EXPECT_EQ(actual[i].record.bytes(), expected[i].record.bytes()) << i;
        }
    }

    // The failure left the file byte for byte as it was, and no journal beside it.
    void expectFileAsBefore(const std::vector<std::uint8_t>& before) {
        EXPECT_EQ(fileBytes(path_), before);
        EXPECT_FALSE(std::filesystem::exists(path_.string() + "-journal"));
    }

    std::filesystem::path path_;
    std::uintmax_t lastLoanStart_ = 0;
    RecordPosition lastLoan_ = 0;
};

// The save the program makes: in one transaction the stored version is marked and the new one
// added. Both steps succeed; the commit, which writes the new version's pages into the file,
// fails. The store's current record must be the stored version again, not the new one that the
// rollback took back, or the next save would find no record to mark ("Record not found").
TEST_F(FailedCommitTest, ASaveWhoseCommitFailsLeavesTheStoreOnTheVersionItMarks) {
    for (const bool versionTwo : {false, true}) {
        SCOPED_TRACE(versionTwo ? "version 2, with a home value" : "version 1");
        makeFile(versionTwo);
        RecordStore store;
        ASSERT_TRUE(store.open(path_).ok());
        const auto records = allRecords(store);
        const auto before = fileBytes(path_);
        const HomeValue homeValue = homeValueOf(versionTwo ? 77 : 0);
        LoanRecord stored;
        ASSERT_TRUE(store.read(lastLoan_, stored).ok());

        const auto saveNextVersion = [&] {
            LoanRecord marked = stored;
            marked.setDeleted(1);
            EXPECT_TRUE(store.rewrite(marked).ok());
            const AddResult added = store.add(loanVersion(kLoans, 1), homeValue);
            EXPECT_TRUE(added.status.ok());
            return added.position;
        };
        {
            const FileSizeLimit full(std::filesystem::file_size(path_));
            ASSERT_TRUE(store.begin().ok());
            saveNextVersion();
            const StoreStatus committed = store.commit();
            EXPECT_FALSE(committed.ok());
            EXPECT_NE(committed.error, StoreError::Locked); // not a wait that could end
            EXPECT_TRUE(store.rollback().ok());
            EXPECT_FALSE(store.inTransaction());
            EXPECT_EQ(store.currentPosition(), lastLoan_);
        }
        expectFileAsBefore(before);

        // With room again the same save goes through, on the same store.
        ASSERT_TRUE(store.begin().ok());
        const RecordPosition next = saveNextVersion();
        ASSERT_TRUE(store.commit().ok()) << store.lastStatus().describe();
        EXPECT_EQ(store.currentPosition(), next);
        ASSERT_TRUE(store.close().ok());

        RecordStore reader;
        ASSERT_TRUE(reader.openReadOnly(path_).ok());
        auto expected = records;
        expected.back().record.setDeleted(1);
        expected.push_back({next, loanVersion(kLoans, 1)});
        expectSameRecords(allRecords(reader), expected);
        HomeValue storedValue;
        ASSERT_TRUE(reader.readHomeValue(next, storedValue).ok());
        EXPECT_EQ(storedValue.units(), homeValue.units());
        std::filesystem::remove(path_);
    }
}

// The writes that commit on their own, and the discard of a new loan, which deletes it in a
// transaction. Each fails at its commit and leaves the file, the current record and the
// transaction as they were; once there is room the same write goes through.
TEST_F(FailedCommitTest, EveryWriteThatFailsAtItsCommitCanBeMadeAgain) {
    struct Case {
        const char* what;
        bool versionTwo;
        // The file-size limit: the file's size refuses its growth, the start of the last loan
        // every write into that loan's pages.
        bool atLastLoan;
        std::function<StoreStatus(RecordStore&)> write;
        // The record the write leaves current when it succeeds, given the last loan's position
        // and the position the write added at (0 when it adds none); 0 for none.
        std::function<RecordPosition(RecordPosition, RecordPosition)> currentAfter;
    };
    std::optional<RecordPosition> addedAt;
    const auto addAlone = [&](const HomeValue& homeValue) {
        return [&addedAt, homeValue](RecordStore& store) {
            const AddResult added = store.add(loanVersion(99, 0), homeValue);
            addedAt = added.position;
            return added.status;
        };
    };
    const auto markLastLoan = [](RecordStore& store) {
        LoanRecord marked = loanVersion(kLoans, 0);
        marked.setDeleted(1);
        return store.rewrite(marked);
    };
    const auto discardLastLoan = [](RecordStore& store) {
        StoreStatus status = store.begin();
        if (status.ok()) {
            status = store.deleteCurrent();
            EXPECT_TRUE(status.ok()) << "the deletion itself, before the commit";
        }
        if (status.ok()) {
            status = store.commit();
        }
        if (!status.ok()) {
            EXPECT_TRUE(store.rollback().ok());
        }
        return status;
    };
    const auto theAdded = [](RecordPosition, RecordPosition added) { return added; };
    const auto theLastLoan = [](RecordPosition last, RecordPosition) { return last; };
    const auto none = [](RecordPosition, RecordPosition) { return RecordPosition{0}; };
    const Case cases[] = {
        {"a new loan added", false, false, addAlone(HomeValue{}), theAdded},
        {"a new loan added with its home value", true, false, addAlone(homeValueOf(5)), theAdded},
        {"the first home value, which makes the file version 2", false, false,
         addAlone(homeValueOf(5)), theAdded},
        {"a loan marked deleted", false, true, markLastLoan, theLastLoan},
        {"a loan marked deleted in a version-2 file", true, true, markLastLoan, theLastLoan},
        {"a new loan discarded", false, true, discardLastLoan, none},
        {"a new loan discarded with its home value", true, true, discardLastLoan, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(c.versionTwo);
        RecordStore store;
        ASSERT_TRUE(store.open(path_).ok());
        const auto records = allRecords(store);
        const auto before = fileBytes(path_);
        LoanRecord record;
        ASSERT_TRUE(store.read(lastLoan_, record).ok());
        {
            const FileSizeLimit full(c.atLastLoan ? lastLoanStart_
                                                  : std::filesystem::file_size(path_));
            addedAt.reset();
            const StoreStatus failed = c.write(store);
            EXPECT_FALSE(failed.ok());
            EXPECT_NE(failed.error, StoreError::Locked);
            EXPECT_FALSE(store.inTransaction());
            EXPECT_EQ(store.currentPosition(), lastLoan_);
            if (addedAt) {
                EXPECT_EQ(*addedAt, 0);
            }
        }
        // A write that failed inside the file, whose old pages the limit keeps SQLite from
        // putting back at once, leaves its journal; the store's next read plays it back.
        expectSameRecords(allRecords(store), records);
        expectFileAsBefore(before);

        ASSERT_TRUE(store.read(lastLoan_, record).ok());
        addedAt.reset();
        ASSERT_TRUE(c.write(store).ok()) << store.lastStatus().describe();
        EXPECT_EQ(store.currentPosition(), c.currentAfter(lastLoan_, addedAt.value_or(0)));
        if (addedAt) {
            EXPECT_GT(*addedAt, lastLoan_);
        }
        ASSERT_TRUE(store.close().ok());
        std::filesystem::remove(path_);
    }
}

// The opening's purge deletes the marked records in one transaction. Refused at its commit, it
// leaves every record, the marked one too, for the next opening to purge.
TEST_F(FailedCommitTest, APurgeWhoseCommitFailsLeavesEveryRecordForTheNextOpening) {
    makeFile(false);
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path_).ok());
        LoanRecord marked;
        ASSERT_TRUE(store.read(lastLoan_, marked).ok());
        marked.setDeleted(1);
        ASSERT_TRUE(store.rewrite(marked).ok());
        ASSERT_TRUE(store.close().ok());
    }
    RecordStore store;
    ASSERT_TRUE(store.open(path_).ok());
    const auto records = allRecords(store);
    {
        const FileSizeLimit full(lastLoanStart_);
        bool deletedAny = false;
        EXPECT_FALSE(testing::purgeSuperseded(store, true, &deletedAny).ok());
        EXPECT_TRUE(deletedAny); // the deletion itself, before the commit
        EXPECT_TRUE(store.rollback().ok());
        EXPECT_FALSE(store.inTransaction());
    }
    ASSERT_TRUE(store.close().ok());

    // A commit refused while the file was being written leaves SQLite's journal behind to
    // undo it: the next opening asks before it lets the journal put the pages back.
    int asked = 0;
    ASSERT_TRUE(store
                    .open(path_,
                          [&asked](const UnfinishedChange&) {
                              ++asked;
                              return true;
                          })
                    .ok());
    EXPECT_LE(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(path_.string() + "-journal"));
    expectSameRecords(allRecords(store), records);
    ASSERT_TRUE(testing::purgeSuperseded(store, true).ok());
    auto purged = records;
    purged.pop_back();
    expectSameRecords(allRecords(store), purged);
}

// Save As copies the open portfolio under another name. A copy cut off by the full disk leaves
// nothing under the new name, no temporary file, and the open portfolio as it was and still
// writable; with room again the copy is made.
TEST_F(FailedCommitTest, ACopyThatCannotBeFinishedLeavesNothingBehind) {
    makeFile(false);
    RecordStore store;
    ASSERT_TRUE(store.open(path_).ok());
    const auto before = fileBytes(path_);
    const auto target = file("copy.tvq");
    {
        const FileSizeLimit full(lastLoanStart_);
        EXPECT_FALSE(store.copyTo(target).ok());
    }
    EXPECT_EQ(testing::folderListing(folder()), std::vector<std::string>{"failing.tvq"});
    expectFileAsBefore(before);
    ASSERT_TRUE(store.begin().ok());
    ASSERT_TRUE(testing::saveOver(store, lastLoan_, loanVersion(kLoans, 1)).status.ok());
    ASSERT_TRUE(store.commit().ok());

    ASSERT_TRUE(store.copyTo(target).ok());
    RecordStore copy;
    ASSERT_TRUE(copy.openReadOnly(target).ok());
    expectSameRecords(allRecords(copy), allRecords(store));
}

} // namespace
} // namespace quillon
