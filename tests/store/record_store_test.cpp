// SPDX-License-Identifier: GPL-3.0-or-later
// The record store on real files: reading in physical order and by position, the current
// record, positions, transactions, the error codes of failed operations, the key columns and
// indexes a user can query, copies, and the file not growing from run to run.
#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <cctype>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::headerRecord;
using testing::loanVersion;
using testing::StoreTest;

using RecordStoreTest = StoreTest;

// "MOV:CREATEDKEY" -> "createdkey", as the format names columns and indexes.
std::string sqlName(std::string_view useName) {
    // The first four characters are dropped without a look at what they are, so a name has to
    // begin with a four-character prefix such as "MOV:". substr throws std::out_of_range for a
    // name shorter than that.
    std::string name(useName.substr(4));
    for (char& c : name) {
        // std::tolower is undefined for a negative value other than EOF, and a plain char may be
        // signed, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Four records, one of them random bytes, are added, read back after a reopening and compared byte
// for byte. Then the place of reading is checked: at the end of the file, and after a read by
// position.
TEST_F(RecordStoreTest, RecordsComeBackInPhysicalOrderByteForByte) {
    const auto path = file("order.tvq");
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());

    // Bytes nobody interprets (bad nibbles, non-text in texts) must survive as they are.
    std::mt19937 random(7);
    LoanRecord noise;
    LoanRecord::Bytes bytes;
    for (auto& b : bytes) {
        // The cast keeps the low eight bits of each draw. The generator's fixed seed makes the
        // same noise in each run, so a failure can be repeated.
        b = static_cast<std::uint8_t>(random());
    }
    noise.setBytes(bytes);
    const std::vector<LoanRecord> written{headerRecord(), loanVersion(1, 0), noise,
                                          loanVersion(2, 5)};
    std::vector<RecordPosition> positions;
    for (const LoanRecord& record : written) {
        const AddResult added = store.add(record);
        ASSERT_TRUE(added.status.ok()) << added.status.describe();
        // An add makes the new record the current one, which a rewrite straight after an add
        // relies on.
        EXPECT_EQ(store.currentPosition(), added.position);
        positions.push_back(added.position);
    }
    // A new file gives out positions from 1 without gaps, in the order of the adds. The other
    // tests count on this: the header is at 1 and loan n of a made portfolio at n + 1.
    EXPECT_EQ(positions, (std::vector<RecordPosition>{1, 2, 3, 4}));

    // The file is closed and opened again so that the comparison sees what was stored in it, not
    // anything the store still held from the adds.
    ASSERT_TRUE(store.close().ok());
    ASSERT_TRUE(store.open(path).ok());
    const auto records = allRecords(store);
    ASSERT_EQ(records.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].position, positions[i]);
        EXPECT_EQ(records[i].record.bytes(), written[i].bytes());
    }
    LoanRecord last;
    // allRecords has read up to the end, so one more readNext finds nothing. It reports EndOfFile
    // and leaves position 0, which stands for no current record.
    EXPECT_EQ(store.readNext(last).error, StoreError::EndOfFile);
    EXPECT_EQ(store.currentPosition(), 0);

    LoanRecord byPosition;
    // Position 3 is the noise record, third in the order written. The read by position also moves
    // the place from which readNext goes on.
    ASSERT_TRUE(store.read(3, byPosition).ok());
    EXPECT_EQ(byPosition.bytes(), noise.bytes());
    EXPECT_EQ(store.currentPosition(), 3);
    // Sequential reading goes on after the record read by position.
    ASSERT_TRUE(store.readNext(byPosition).ok());
    EXPECT_EQ(store.currentPosition(), 4);
}

// The purge at opening: delete while reading on, then commit.
TEST_F(RecordStoreTest, DeletingDuringAScanGoesOnWithTheNextRecord) {
    // Six loans after the header take the positions 2 to 7.
    const auto path = makePortfolio("purge.tvq", 6);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok()); // the header stays
    std::vector<RecordPosition> seen;
    // The loop ends at any failure of readNext, not only at the end of the file. The check of
    // lastStatus after it tells the two apart.
    while (store.readNext(record).ok()) {
        seen.push_back(store.currentPosition());
        if (store.currentPosition() % 2 == 0) {
            ASSERT_TRUE(store.deleteCurrent().ok());
            // The delete clears the current record but not the place of reading. After position 2
            // is deleted, the next readNext gives 3, neither skipping a record nor starting over.
            EXPECT_EQ(store.currentPosition(), 0);
        }
    }
    EXPECT_EQ(store.lastStatus().error, StoreError::EndOfFile);
    ASSERT_TRUE(store.commit().ok());
    // Deleted records are in this list too, as each was read before it was deleted. The even ones,
    // 2, 4 and 6, are then missing from the list of what is left.
    EXPECT_EQ(seen, (std::vector<RecordPosition>{2, 3, 4, 5, 6, 7}));

    std::vector<RecordPosition> left;
    for (const auto& stored : allRecords(store)) {
        left.push_back(stored.position);
    }
    EXPECT_EQ(left, (std::vector<RecordPosition>{1, 3, 5, 7}));
}

// A rewrite takes no position: it changes whichever record is current, whether a read or an add
// made it so. Both ways are tried here, and the records are then compared by their index in the
// file.
TEST_F(RecordStoreTest, RewriteChangesTheCurrentRecordInPlace) {
    const auto path = makePortfolio("rewrite.tvq", 3);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(3, record).ok());
    record.setDeleted(1);
    ASSERT_TRUE(store.rewrite(record).ok());
    // The added record is current: a rewrite after an add changes the new one.
    const AddResult added = store.add(loanVersion(2, 1));
    ASSERT_TRUE(added.status.ok());
    ASSERT_TRUE(store.rewrite(loanVersion(2, 2)).ok());

    const auto records = allRecords(store);
    // Five records: the header, the three loans and the one added. The rewrites replaced records
    // and added none.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[2].position, 3);
    // Position 3 holds loan 2, as the header takes position 1. Only its deleted mark was changed,
    // so it must equal the same version made with the mark set.
    EXPECT_EQ(records[2].record.bytes(), loanVersion(2, 0, true).bytes());
    EXPECT_EQ(records[4].position, added.position);
    EXPECT_EQ(records[4].record.bytes(), loanVersion(2, 2).bytes());
}

// A peek reads a record without making it current: a rewrite after it changes the record read
// before, and readNext goes on where it was; a peek at no record leaves the current one too.
TEST_F(RecordStoreTest, APeekLeavesTheCurrentRecordAsItWas) {
    const auto path = makePortfolio("peek.tvq", 4);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(2, record).ok());
    LoanRecord peeked;
    ASSERT_TRUE(store.peek(4, peeked).ok());
    EXPECT_EQ(peeked.bytes(), allRecords(store).at(3).record.bytes());
    // allRecords in the line above went through the whole file and moved the current record, so
    // position 2 is read again before the peek whose effect is checked.
    ASSERT_TRUE(store.read(2, record).ok());
    ASSERT_TRUE(store.peek(4, peeked).ok());
    EXPECT_EQ(store.currentPosition(), 2);
    EXPECT_EQ(store.peek(99, peeked).error, StoreError::RecordNotFound);
    EXPECT_EQ(store.currentPosition(), 2);
    // The rewrite must land on position 2, which was read, and not on 4, which was only peeked at.
    // The comparisons at the end look at both records, at the indexes 1 and 3.
    ASSERT_TRUE(store.rewrite(loanVersion(7, 1)).ok());
    ASSERT_TRUE(store.readNext(record).ok());
    EXPECT_EQ(store.currentPosition(), 3);

    const auto records = allRecords(store);
    EXPECT_EQ(records[1].record.bytes(), loanVersion(7, 1).bytes());
    EXPECT_EQ(records[3].record.bytes(), peeked.bytes());
}

// A position identifies a record for good, so one that was freed must not come back with another
// record. The three ways to free one are tried in turn: a delete, a rollback, and a delete
// followed by a reopening.
TEST_F(RecordStoreTest, PositionsAreNeverGivenOutTwice) {
    const auto path = makePortfolio("positions.tvq", 2); // positions 1 .. 3
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    LoanRecord record;
    ASSERT_TRUE(store.read(3, record).ok());
    ASSERT_TRUE(store.deleteCurrent().ok()); // the highest position goes
    // Position 3 is free again, but the next add gets 4. Taking the highest position in the table
    // plus one would give 3 here.
    EXPECT_EQ(store.add(loanVersion(3, 0)).position, 4);

    // A position taken back by a rollback is not handed out again.
    ASSERT_TRUE(store.begin().ok());
    EXPECT_EQ(store.add(loanVersion(4, 0)).position, 5);
    ASSERT_TRUE(store.rollback().ok());
    // The rollback also takes back the counter SQLite keeps in the file, so the store needs a mark
    // of its own to go on with 6 instead of giving out 5 again.
    EXPECT_EQ(store.add(loanVersion(5, 0)).position, 6);

    ASSERT_TRUE(store.read(6, record).ok());
    ASSERT_TRUE(store.deleteCurrent().ok());
    ASSERT_TRUE(store.close().ok());
    ASSERT_TRUE(store.open(path).ok());
    // Closing ends the store's own mark, and position 6 is no longer in the table. The 7 therefore
    // has to come from the counter in the file, which the committed add of 6 had moved on.
    EXPECT_EQ(store.add(loanVersion(6, 0)).position, 7);
    // Position 5 was only ever used inside the transaction that was rolled back, so it stays a
    // gap.
    EXPECT_EQ(store.read(5, record).error, StoreError::RecordNotFound);
}

// A rewrite, an add and a delete in one transaction are all taken back, first by rollback and
// then, for an add, by closing the file with the transaction still open.
TEST_F(RecordStoreTest, RollbackUndoesEveryWriteOfTheTransaction) {
    const auto path = makePortfolio("rollback.tvq", 3);
    const auto before = fileBytes(path);
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        EXPECT_TRUE(store.inTransaction());
        LoanRecord record;
        ASSERT_TRUE(store.read(2, record).ok());
        record.setDeleted(1);
        ASSERT_TRUE(store.rewrite(record).ok());
        ASSERT_TRUE(store.add(loanVersion(1, 1)).status.ok());
        ASSERT_TRUE(store.read(3, record).ok());
        ASSERT_TRUE(store.deleteCurrent().ok());
        ASSERT_TRUE(store.rollback().ok());
        EXPECT_FALSE(store.inTransaction());

        const auto records = allRecords(store);
        // The header and three loans: the added record is gone and the deleted one is back. Index
        // 1 is loan 1 at position 2, without its deleted mark again.
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[1].record.bytes(), loanVersion(1, 0).bytes());
        EXPECT_EQ(records[2].record.bytes(), loanVersion(2, 0).bytes());
    }
    // The store was destroyed at the end of the block above, so this covers what its closing does
    // to the file as well. The whole file has to be the same, not just its records.
    EXPECT_EQ(fileBytes(path), before);

    // A transaction left open when the file is closed is rolled back too.
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        ASSERT_TRUE(store.add(loanVersion(9, 9)).status.ok());
        ASSERT_TRUE(store.close().ok());
        ASSERT_TRUE(store.open(path).ok());
        EXPECT_EQ(allRecords(store).size(), 4u);
    }
}

// The result of a committed save is read through a second, read-only store after the first is
// closed, so it can come only from the file.
TEST_F(RecordStoreTest, CommittedWritesSurviveReopening) {
    const auto path = makePortfolio("commit.tvq", 2);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    // A save does not overwrite: it marks the stored version at position 2 as deleted and adds the
    // new version at the end. That makes four records of the header and two loans, with the new
    // version at index 3.
    ASSERT_TRUE(testing::saveOver(store, 2, loanVersion(1, 1)).status.ok());
    ASSERT_TRUE(store.commit().ok());
    ASSERT_TRUE(store.close().ok());

    RecordStore reader;
    ASSERT_TRUE(reader.openReadOnly(path).ok());
    const auto records = allRecords(reader);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].record.deleted(), 1);
    EXPECT_EQ(records[3].record.bytes(), loanVersion(1, 1).bytes());
}

// One store is taken through the states in which a call is refused: not open, open without a
// current record, in and out of a transaction, read-only. The order of the calls matters, as each
// one relies on the state the calls before it left.
TEST_F(RecordStoreTest, FailedOperationsReportTheirCode) {
    const auto path = makePortfolio("errors.tvq", 1);
    LoanRecord record = loanVersion(7, 7);
    const LoanRecord untouched = record;

    RecordStore closed;
    EXPECT_EQ(closed.readNext(record).error, StoreError::NotOpen);
    EXPECT_EQ(closed.add(record).status.error, StoreError::NotOpen);
    // lastStatus keeps the outcome of the latest operation, here the refused add.
    EXPECT_EQ(closed.lastStatus().error, StoreError::NotOpen);
    EXPECT_EQ(closed.begin().error, StoreError::NotOpen);
    EXPECT_TRUE(closed.close().ok());

    RecordStore store;
    EXPECT_EQ(store.open(file("missing.tvq")).error, StoreError::FileNotFound);
    // Opening must not create the file it fails to find; SQLite would do so if it were opened with
    // its create flag.
    EXPECT_FALSE(std::filesystem::exists(file("missing.tvq")));
    EXPECT_EQ(store.open(file("no-folder") / "x.tvq").error, StoreError::FileNotFound);
    EXPECT_EQ(store.open(folder()).error, StoreError::NotAPortfolio);
    EXPECT_FALSE(store.isOpen());

    ASSERT_TRUE(store.open(path).ok());
    // The second opening is refused without disturbing the first: the store stays open on its
    // file, and the calls below go on using it.
    EXPECT_EQ(store.open(path).error, StoreError::AlreadyOpen);
    EXPECT_TRUE(store.isOpen());
    // An opening leaves no current record, so a rewrite or a delete has nothing to work on until a
    // read, readNext or add succeeds.
    EXPECT_EQ(store.rewrite(record).error, StoreError::NoCurrentRecord);
    EXPECT_EQ(store.deleteCurrent().error, StoreError::NoCurrentRecord);
    EXPECT_EQ(store.read(99, record).error, StoreError::RecordNotFound);
    // A read that finds nothing leaves the caller's record as it was, so old contents there are no
    // sign of success; the status has to be checked.
    EXPECT_EQ(record, untouched);
    ASSERT_TRUE(store.read(2, record).ok());
    EXPECT_EQ(store.read(99, record).error, StoreError::RecordNotFound);
    EXPECT_EQ(store.rewrite(record).error, StoreError::NoCurrentRecord); // no current after a miss
    ASSERT_TRUE(store.read(2, record).ok());
    ASSERT_TRUE(store.deleteCurrent().ok());
    EXPECT_EQ(store.deleteCurrent().error, StoreError::NoCurrentRecord);
    EXPECT_EQ(store.commit().error, StoreError::NoTransaction);
    ASSERT_TRUE(store.begin().ok());
    EXPECT_EQ(store.begin().error, StoreError::TransactionActive);
    EXPECT_EQ(store.copyTo(file("copy.tvq")).error, StoreError::TransactionActive);
    ASSERT_TRUE(store.commit().ok());
    EXPECT_TRUE(store.rollback().ok()); // nothing to roll back
    ASSERT_TRUE(store.close().ok());

    RecordStore reader;
    ASSERT_TRUE(reader.openReadOnly(path).ok());
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(reader.add(record).status.error, StoreError::ReadOnly);
    // The header at position 1 is read because the loan at position 2 was deleted above. With a
    // current record in place, the refusals that follow are due to the read-only opening and not
    // to NoCurrentRecord.
    ASSERT_TRUE(reader.read(1, record).ok());
    EXPECT_EQ(reader.rewrite(record).error, StoreError::ReadOnly);
    EXPECT_EQ(reader.deleteCurrent().error, StoreError::ReadOnly);
    EXPECT_EQ(reader.begin().error, StoreError::ReadOnly);

    const auto before = fileBytes(path);
    EXPECT_EQ(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).error,
              StoreError::FileExists);
    EXPECT_EQ(fileBytes(path), before);
}

// The file is first closed to everyone and then made readable but not writable, which tells the
// two kinds of opening apart. A failed opening leaves the store closed, so the same store can be
// opened again without a close.
TEST_F(RecordStoreTest, AFileWithoutPermissionIsAccessDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const auto path = makePortfolio("private.tvq", 1);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    RecordStore store;
    EXPECT_EQ(store.openReadOnly(path).error, StoreError::AccessDenied);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(store.open(path).error, StoreError::AccessDenied);
    EXPECT_TRUE(store.openReadOnly(path).ok());
}

// A save into a file whose name was deleted or moved on would be lost with the last
// descriptor: it is refused, and the message says why rather than blaming permissions.
TEST_F(RecordStoreTest, AFileDeletedOrMovedWhileOpenRefusesWritesAndSaysSo) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "deleted");
        const auto path = makePortfolio("gone.tvq", 1);
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        if (moved) {
            std::filesystem::rename(path, file("elsewhere.tvq"));
        } else {
            std::filesystem::remove(path);
        }
        // Any of the three steps may be the first to notice that the name is gone. The test asks
        // only that the save has failed with Moved by the end of the commit, so each step runs
        // only if the one before it succeeded.
        StoreStatus status = store.begin();
        if (status.ok()) {
            status = store.add(loanVersion(7, 0)).status;
        }
        if (status.ok()) {
            status = store.commit();
        }
        EXPECT_EQ(status.error, StoreError::Moved);
        EXPECT_EQ(status.describe(), "File was moved or deleted while open (50)");
        EXPECT_TRUE(store.close().ok());
        if (moved) {
            RecordStore reader;
            ASSERT_TRUE(reader.openReadOnly(file("elsewhere.tvq")).ok());
            // The header and the one loan: nothing of the refused save has reached the moved file.
            EXPECT_EQ(testing::allRecords(reader).size(), 2u);
            std::filesystem::remove(file("elsewhere.tvq"));
        }
    }
}

// The number in parentheses is the store's own code, except for an error passed on from the
// system, where it is the errno value. The conversion to ErrorState is checked on both kinds.
TEST(StoreStatus, TextsAndTheWarningForm) {
    struct Case {
        StoreStatus status;
        const char* text;
        const char* described;
    };
    const Case cases[] = {
        {{StoreError::FileNotFound}, "File not found", "File not found (2)"},
        {{StoreError::AccessDenied}, "Access denied", "Access denied (5)"},
        {{StoreError::Locked}, "Locked by another program", "Locked by another program (32)"},
        {{StoreError::NotAPortfolio}, "Not a portfolio file", "Not a portfolio file (47)"},
        {{StoreError::Damaged}, "File is damaged", "File is damaged (49)"},
        {{StoreError::Moved},
         "File was moved or deleted while open",
         "File was moved or deleted while open (50)"},
        {{StoreError::NoCurrentRecord}, "No current record", "No current record (36)"},
        {{StoreError::RecordNotFound}, "Record not found", "Record not found (35)"},
        {{StoreError::DiskFull}, "Disk full", "Disk full (39)"},
        // Errors from below the store show the file system's own text and number.
        {StoreStatus::fromErrno(EIO), "Input/output error", "Input/output error (5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.status.text(), c.text);
        EXPECT_EQ(c.status.describe(), c.described);
    }
    // EIO is described with 5, the same number as AccessDenied. The code 90 is what keeps the two
    // apart for a caller that compares codes.
    EXPECT_EQ(StoreStatus::fromErrno(EIO).code(), 90);
    const ErrorState locked = toErrorState({StoreError::Locked});
    EXPECT_EQ(locked.code, 32);
    EXPECT_EQ(locked.text, "Locked by another program");
    const ErrorState io = toErrorState(StoreStatus::fromErrno(EIO));
    EXPECT_EQ(io.code, fileSystemErrorCode);
    EXPECT_EQ(io.systemCode, EIO);
    EXPECT_EQ(io.systemText, "Input/output error");
    EXPECT_FALSE(toErrorState({}).failed());
    // A full disk is the exception among the errno values tried: it becomes the store's own
    // DiskFull instead of a general file system error.
    EXPECT_EQ(StoreStatus::fromErrno(ENOSPC).error, StoreError::DiskFull);
    EXPECT_TRUE(StoreStatus{}.ok());
}

// What a user sees with the sqlite3 tool: key columns derived from the record, one index per
// declared key with its components in order.
TEST_F(RecordStoreTest, KeyColumnsFollowTheRecordOnEveryWrite) {
    const auto path = file("keys.tvq");
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).ok());
    LoanRecord loan = loanVersion(3, 0);
    loan.setGivenTo("Ann Smith   ");
    loan.setPaymentUnits(-123456);
    loan.setDeleted(1);
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.add(loan).status.ok());
        ASSERT_TRUE(store.add(loanVersion(4, 0)).status.ok());
        // The record is read back before it is changed, so the row checked below mixes both
        // writes: givento, payment and deleted come from the add, lentto and category from the
        // rewrite.
        ASSERT_TRUE(store.read(1, loan).ok());
        loan.setLentTo("Bob");
        loan.setTermYears(-2);
        ASSERT_TRUE(store.rewrite(loan).ok());
    }
    sqlite::Connection db;
    ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    sqlite::Statement query;
    ASSERT_EQ(query.prepare(db, "SELECT givento, lentto, payment, category, author, deleted, "
                                "createddate, createdtime FROM records WHERE position = 1"),
              SQLITE_OK);
    ASSERT_EQ(query.step(), SQLITE_ROW);
    // The spaces that filled up the name in the record are not carried into the column, so a query
    // can compare with the plain name.
    EXPECT_EQ(query.columnText(0), "Ann Smith");
    EXPECT_EQ(query.columnText(1), "Bob");
    EXPECT_EQ(query.columnInteger(2), -123456);
    // The category column follows the term in years, which the rewrite set to -2. A negative value
    // keeps its sign, as the payment does.
    EXPECT_EQ(query.columnInteger(3), -2);
    EXPECT_EQ(query.columnInteger(4), 65'000'000'003);
    EXPECT_EQ(query.columnInteger(5), 1);
    EXPECT_EQ(query.columnInteger(6), 80'003);
    EXPECT_EQ(query.columnInteger(7), 4);
    // The query was stepped to a row but not to its end, which keeps a read of the file open.
    // Finalizing it ends that read.
    query.finalize();

    int rc = SQLITE_OK;
    EXPECT_EQ(db.queryInteger("PRAGMA application_id", rc), kPortfolioApplicationId);
    EXPECT_EQ(db.queryInteger("PRAGMA user_version", rc), kNewestFormatVersion);
    // In this mode SQLite gives freed pages back at each commit, so that the file gets shorter
    // after deletes.
    EXPECT_EQ(db.queryInteger("PRAGMA auto_vacuum", rc), 1); // full

    for (const KeyDeclaration& key : keyDeclarations()) {
        SCOPED_TRACE(key.name);
        const std::string index = sqlName(key.name);
        sqlite::Statement info;
        // For an index that does not exist this query gives no rows and no error. A missing index
        // therefore shows up in the comparison of the columns, not here.
        ASSERT_EQ(info.prepare(db, "SELECT name FROM pragma_index_info('" + index + "')"),
                  SQLITE_OK);
        std::vector<std::string> columns;
        while (info.step() == SQLITE_ROW) {
            columns.push_back(info.columnText(0));
        }
        std::vector<std::string> expected;
        for (const char* component : key.components) {
            expected.push_back(sqlName(component));
        }
        EXPECT_EQ(columns, expected);
    }
}

// The format document shows the schema as the program makes it, statement for statement:
// that of every file, the table that version 2 adds, the two that version 3 adds and those of
// version 4.
TEST(PortfolioFormat, TheDocumentedSchemaIsTheOneCreated) {
    // Three steps up from this source file lead through tests/store and tests to the top folder,
    // where docs is. The path comes from the compiler, so if it was given a relative one, the test
    // has to run in the folder the build used.
    const auto doc = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                     "docs" / "portfolio-format.md";
    const auto bytes = fileBytes(doc);
    const std::string text(bytes.begin(), bytes.end());
    std::string versionOne;
    for (const std::string& statement : schemaStatements()) {
        versionOne += statement + ";\n";
    }
    for (const auto& [mark, expected] :
         {std::pair<std::string, std::string>{"<!-- schema -->", versionOne},
          {"<!-- home values schema -->", homeValueTableStatement() + ";\n"},
          {"<!-- rate schedules schema -->",
           rateChangeTableStatement() + ";\n" + ratePlanTableStatement() + ";\n"},
          {"<!-- list keys schema -->",
           listKeysTableStatement() + ";\n" + cleanCloseTableStatement() + ";\n"}}) {
        SCOPED_TRACE(mark);
        // The mark has to stand on the line directly above its sql block. A blank line or other
        // text between them makes the search fail.
        const std::string opening = mark + "\n```sql\n";
        const auto start = text.find(opening);
        ASSERT_NE(start, std::string::npos) << doc;
        const auto body = start + opening.size();
        // The search starts behind the opening fence, or it would find that one again. The text up
        // to the closing fence includes the last line break, which is why each expected statement
        // ends with one.
        const auto end = text.find("```", body);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(text.substr(body, end - body), expected);
    }
}

// A copy is made from an open store with copyTo and from a path alone with copyFile. Each copy is
// then opened as a portfolio of its own, and a target that is in use is refused.
TEST_F(RecordStoreTest, CopiesAreWholePortfoliosEvenWhileTheFileIsOpen) {
    const auto path = makePortfolio("source.tvq", 3);
    const auto target = file("copy.tvq");
    testing::writeFileBytes(target, {'o', 'l', 'd'}); // a file of that name is replaced

    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.add(loanVersion(4, 0)).status.ok());
    const StoreStatus copied = store.copyTo(target);
    ASSERT_TRUE(copied.ok()) << copied.describe();
    // The source stays open and working.
    ASSERT_TRUE(store.add(loanVersion(5, 0)).status.ok());
    EXPECT_TRUE(store.copyTo(path).ok()); // onto itself: nothing to do

    RecordStore copy;
    ASSERT_TRUE(copy.open(target).ok());
    const auto records = allRecords(copy);
    // The header, the three loans and loan 4. Loan 5 was added after the copy was made and must
    // not be in it.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4].record.bytes(), loanVersion(4, 0).bytes());
    // A target open for writing elsewhere is never replaced under it.
    EXPECT_EQ(store.copyTo(target).error, StoreError::Locked);
    ASSERT_TRUE(copy.close().ok());

    sqlite::Connection db;
    ASSERT_EQ(db.open(target.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    // The copy has to carry the settings that belong to the file and not to its tables, or it
    // would not be recognized as a portfolio or would not shrink as the source does.
    EXPECT_EQ(db.queryInteger("PRAGMA application_id", rc), kPortfolioApplicationId);
    EXPECT_EQ(db.queryInteger("PRAGMA user_version", rc), kNewestFormatVersion);
    EXPECT_EQ(db.queryInteger("PRAGMA auto_vacuum", rc), 1);
    db.close();

    ASSERT_TRUE(store.close().ok());
    const auto second = file("second.tvq");
    ASSERT_TRUE(RecordStore::copyFile(path, second).ok());
    const auto secondBytes = fileBytes(second);
    EXPECT_EQ(RecordStore::copyFile(file("missing.tvq"), second).error, StoreError::FileNotFound);
    // A copy whose source is missing must fail before it touches the target, so the earlier copy
    // keeps its bytes.
    EXPECT_EQ(fileBytes(second), secondBytes);
    RecordStore reopened;
    ASSERT_TRUE(reopened.openReadOnly(second).ok());
    // The header and five loans, as loan 5 is in the source by now.
    EXPECT_EQ(allRecords(reopened).size(), 6u);
    ASSERT_TRUE(reopened.close().ok());
    // Nothing but the portfolios is left in the folder.
    EXPECT_EQ(testing::folderListing(folder()),
              (std::vector<std::string>{"copy.tvq", "second.tvq", "source.tvq"}));
}

// An existing file is kept or replaced as the mode says, but not replaced while a store has it
// open for writing. The listing at the end shows that neither the replacing nor the refusals left
// another file behind.
TEST_F(RecordStoreTest, CreatingReplacesOnlyWhenAsked) {
    const auto path = makePortfolio("new.tvq", 2);
    ASSERT_EQ(RecordStore::create(path, RecordStore::CreateMode::KeepExisting).error,
              StoreError::FileExists);
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    // A newly created portfolio has no records at all, not even a header; the first add has to
    // supply it.
    EXPECT_TRUE(allRecords(store).empty());
    // Not while it is open for writing.
    EXPECT_EQ(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).error,
              StoreError::Locked);
    EXPECT_EQ(testing::folderListing(folder()), (std::vector<std::string>{"new.tvq"}));
}

// Save As onto an existing portfolio keeps the mode of the file it replaces; onto a symbolic
// link it replaces the link and leaves what it pointed to alone.
TEST_F(RecordStoreTest, ACopyKeepsTheReplacedModeAndReplacesALink) {
    const auto source = makePortfolio("source.tvq", 2);
    const auto private_ = makePortfolio("private.tvq", 1);
    ASSERT_EQ(::chmod(private_.c_str(), 0600), 0);
    ASSERT_TRUE(RecordStore::copyFile(source, private_).ok());
    struct stat info {};
    ASSERT_EQ(::stat(private_.c_str(), &info), 0);
    // The mask leaves the permission bits with the setuid, setgid and sticky bits, and removes the
    // file type that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777u, 0600u);

    // The link points into another folder, so the file behind it can be checked on its own after
    // the copy.
    testing::TemporaryFolder outside{"quillon-outside"};
    const auto pointedTo = outside.path() / "elsewhere.tvq";
    testing::writeFileBytes(pointedTo, {'o', 'l', 'd'});
    std::filesystem::create_symlink(pointedTo, file("link.tvq"));
    ASSERT_TRUE(RecordStore::copyFile(source, file("link.tvq")).ok());
    EXPECT_FALSE(std::filesystem::is_symlink(file("link.tvq")));
    RecordStore copy;
    ASSERT_TRUE(copy.openReadOnly(file("link.tvq")).ok());
    EXPECT_EQ(allRecords(copy).size(), 3u);
    EXPECT_EQ(fileBytes(pointedTo), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// A portfolio reopened after the purge holds about what its live loans need, run after run.
TEST_F(RecordStoreTest, PurgedFileShrinksToItsLiveLoans) {
    constexpr int kLoans = 100;
    const auto path = makePortfolio("space.tvq", kLoans);
    std::vector<std::uintmax_t> sizes;
    for (int run = 1; run <= 3; ++run) {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        // Three saves of every loan: mark the stored version, add the new one.
        for (int save = 0; save < 3; ++save) {
            ASSERT_TRUE(store.begin().ok());
            // The positions are collected before any write. Each save adds its new version at the
            // end of the file, where a scan still under way would meet it and save it again.
            std::vector<RecordPosition> live;
            for (const auto& stored : allRecords(store)) {
                // Position 1 is the header, which is no loan and is not saved.
                if (stored.position > 1 && stored.record.deleted() == 0) {
                    live.push_back(stored.position);
                }
            }
            for (RecordPosition position : live) {
                LoanRecord record;
                // The read makes the stored version current for the rewrite that marks it. The add
                // then makes the new version current, so the next loan needs its own read.
                ASSERT_TRUE(store.read(position, record).ok());
                record.setDeleted(1);
                ASSERT_TRUE(store.rewrite(record).ok());
                record.setDeleted(0);
                ASSERT_TRUE(store.add(record).status.ok());
            }
            ASSERT_TRUE(store.commit().ok());
        }
        ASSERT_TRUE(store.close().ok());
        // Each save adds 100 versions to the 100 live ones: 200, 300, then 400 loans, so before
        // the purge the file is larger than four times the live records.
        EXPECT_GT(std::filesystem::file_size(path), std::uintmax_t{4} * kLoans * LoanRecord::kSize);

        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(testing::purgeSuperseded(store, false).ok());
        // The size is taken after the close, when everything the purge does to the file is
        // finished.
        ASSERT_TRUE(store.close().ok());
        sizes.push_back(std::filesystem::file_size(path));
    }
    // The live records alone are the 100 loans and the header. The limit below allows a quarter
    // more for the indexes, the other tables and partly filled pages.
    const double need = (kLoans + 1) * static_cast<double>(LoanRecord::kSize);
    for (std::uintmax_t size : sizes) {
        EXPECT_LT(static_cast<double>(size), 1.25 * need) << size;
    }
    // The positions go on rising, from 302 to 401 for the live loans after the first run to 602 to
    // 701 after the second, but the size must not rise with them.
    EXPECT_EQ(sizes[0], sizes[2]);
}

} // namespace
} // namespace quillon
