// SPDX-License-Identifier: GPL-3.0-or-later
// The list read from the keys kept beside the records, against the list read from the records
// themselves: after saves, deletions and a purge, in an older file that gains its keys at its
// first opening for writing, in a file another program changed, and in one whose bytes changed
// after it was closed clean, which is refused at its first write.
#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillon::testing {
namespace {

// A loan with the keys the program builds for it ("Name (rate)", "rate (Name)").
LoanRecord keyedLoan(int loan, int version, bool superseded = false) {
    LoanRecord record = loanVersion(loan, version, superseded);
    record.setTitleKey("Loan " + std::to_string(loan) + " (6.5)");
    record.setRateKey("6.5 (Loan " + std::to_string(loan) + ")");
    return record;
}

struct Listed {
    RecordPosition position;
    std::string titleKey;
    std::string rateKey;
    std::int32_t termYears;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> listed(RecordStore& store) {
    std::vector<ListedLoan> loans;
    EXPECT_TRUE(store.readListedLoans(loans).ok());
    std::vector<Listed> result;
    for (const ListedLoan& loan : loans) {
        result.push_back({loan.position, loan.titleKey, loan.rateKey, loan.termYears});
    }
    return result;
}

// The list as the records say it, worked out here from each record's bytes: every record after
// the first that is not marked and has a name.
std::vector<Listed> listedByTheRecords(RecordStore& store) {
    std::vector<Listed> result;
    const auto records = allRecords(store);
    for (std::size_t i = 1; i < records.size(); ++i) {
        const LoanRecord& record = records[i].record;
        std::string title(record.title());
        if (record.deleted() != 0 || title.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        std::string titleKey(record.titleKey());
        std::string rateKey(record.rateKey());
        titleKey.erase(titleKey.find_last_not_of(' ') + 1);
        rateKey.erase(rateKey.find_last_not_of(' ') == std::string::npos
                          ? 0
                          : rateKey.find_last_not_of(' ') + 1);
        result.push_back({records[i].position, titleKey, rateKey, record.termYears()});
    }
    return result;
}

std::int64_t versionOf(const std::filesystem::path& path) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger("PRAGMA user_version", rc);
}

class ListKeysTest : public StoreTest {
protected:
    // The header, five keyed loans, loan 2 saved over, loan 4 deleted and loan 5 saved without a
    // name: closed, not purged.
    std::filesystem::path makeWorkedPortfolio(const std::string& name) {
        const auto path = file(name);
        EXPECT_TRUE(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).ok());
        RecordStore store;
        EXPECT_TRUE(store.open(path).ok());
        EXPECT_TRUE(store.add(headerRecord()).status.ok());
        for (int loan = 1; loan <= 5; ++loan) {
            EXPECT_TRUE(store.add(keyedLoan(loan, 0)).status.ok());
        }
        EXPECT_TRUE(store.begin().ok());
        EXPECT_TRUE(saveOver(store, 3, keyedLoan(2, 1)).status.ok());
        EXPECT_TRUE(store.commit().ok());
        LoanRecord record;
        EXPECT_TRUE(store.read(5, record).ok());
        EXPECT_TRUE(store.deleteCurrent().ok());
        LoanRecord nameless = keyedLoan(5, 1);
        nameless.setTitle("");
        EXPECT_TRUE(store.begin().ok());
        EXPECT_TRUE(saveOver(store, 6, nameless).status.ok());
        EXPECT_TRUE(store.commit().ok());
        EXPECT_TRUE(store.close().ok());
        return path;
    }
};

TEST_F(ListKeysTest, TheKeysListWhatTheRecordsDoThroughSavesDeletionsAndThePurge) {
    const auto path = makeWorkedPortfolio("worked.tvq");
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path).ok());
    const auto fromKeys = listed(store);
    EXPECT_EQ(fromKeys, listedByTheRecords(store));
    std::vector<RecordPosition> positions;
    for (const Listed& loan : fromKeys) {
        positions.push_back(loan.position);
    }
    EXPECT_EQ(positions, (std::vector<RecordPosition>{2, 4, 7})); // loans 1, 3 and 2 saved
    ASSERT_TRUE(store.close().ok());

    // Refused the removal (no backup could be kept): everything stays.
    ASSERT_TRUE(store.open(path).ok());
    bool renumbered = true;
    const auto before = fileBytes(path);
    ASSERT_TRUE(store.purgeUnlisted(renumbered, [] { return false; }).ok());
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), before);

    ASSERT_TRUE(store.open(path).ok());
    int asked = 0;
    ASSERT_TRUE(store
                    .purgeUnlisted(renumbered,
                                   [&asked] {
                                       ++asked;
                                       return true;
                                   })
                    .ok());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(renumbered);
    std::vector<RecordPosition> left;
    for (const auto& stored : allRecords(store)) {
        left.push_back(stored.position);
    }
    EXPECT_EQ(left, (std::vector<RecordPosition>{1, 2, 4, 7})); // the header stays
    EXPECT_EQ(listed(store), fromKeys);
    ASSERT_TRUE(store.close().ok());

    // Nothing left to purge: the next opening writes nothing.
    const auto bytes = fileBytes(path);
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store
                    .purgeUnlisted(renumbered,
                                   [&asked] {
                                       ++asked;
                                       return true;
                                   })
                    .ok());
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_EQ(asked, 1); // nothing to remove: not asked again
}

TEST_F(ListKeysTest, AnOlderFileIsListedByItsRecordsUntilItsFirstOpeningForWriting) {
    const auto path = makeWorkedPortfolio("older.tvq");
    std::vector<Listed> expected;
    {
        RecordStore store;
        ASSERT_TRUE(store.openReadOnly(path).ok());
        expected = listed(store);
    }
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(db.exec("DROP TABLE listkeys; DROP TABLE cleanclose; DROP TABLE homevalues; "
                          "DROP TABLE ratechanges; DROP TABLE rateplans; "
                          "PRAGMA user_version = 1"),
                  SQLITE_OK);
    }
    const auto bytes = fileBytes(path);
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path).ok());
    EXPECT_EQ(listed(store), expected);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytes);

    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(listed(store), expected);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(versionOf(path), kNewestFormatVersion);
    sqlite::Connection db;
    ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    bool match = false;
    ASSERT_TRUE(listKeysMatchRecords(db, match).ok());
    EXPECT_TRUE(match);
}

// Another program that writes records knows nothing of their keys: the records are listed, and
// an opening for writing makes the keys again.
TEST_F(ListKeysTest, RecordsAnotherProgramWroteAreListedAsTheyAre) {
    const auto path = makeWorkedPortfolio("foreign.tvq");
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        // Loan 1 marked deleted, its key column with it: its list key still says live.
        ASSERT_EQ(db.exec("UPDATE records SET deleted = 1, record = CAST(substr(record, 1, 13461) "
                          "|| x'01' || substr(record, 13463) AS BLOB) WHERE position = 2"),
                  SQLITE_OK);
    }
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "for writing" : "read-only");
        RecordStore store;
        ASSERT_TRUE((writable ? store.open(path) : store.openReadOnly(path)).ok());
        const auto fromStore = listed(store);
        EXPECT_EQ(fromStore, listedByTheRecords(store));
        ASSERT_EQ(fromStore.size(), 2u);
        EXPECT_EQ(fromStore.front().position, 4);
        ASSERT_TRUE(store.close().ok());
    }
    sqlite::Connection db;
    ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    bool match = false;
    ASSERT_TRUE(listKeysMatchRecords(db, match).ok());
    EXPECT_TRUE(match);
}

// Bytes changed after a clean close by anything but SQLite (a disk, an editor) keep the change
// counter: the list is read, and the first write finds the records out of step with their keys
// and refuses, changing nothing.
TEST_F(ListKeysTest, BytesChangedAfterACleanCloseAreRefusedAtTheFirstWrite) {
    const auto path = makeWorkedPortfolio("edited.tvq");
    auto bytes = fileBytes(path);
    const std::string key = "Loan 3 (6.5)";
    const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    // The record's copy, not the list key's: the records' pages come first in this file.
    ASSERT_NE(at, bytes.end());
    *(at + 5) = '8';
    writeFileBytes(path, bytes);

    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(listed(store).size(), 3u);
    EXPECT_EQ(store.begin().error, StoreError::Damaged);
    EXPECT_EQ(store.add(keyedLoan(9, 0)).status.error, StoreError::Damaged);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytes);

    // Nothing is written to a file found damaged, not even its mark: every session refuses its
    // first write again.
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(store.begin().error, StoreError::Damaged);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytes);
}

} // namespace
} // namespace quillon::testing
