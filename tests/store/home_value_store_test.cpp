// SPDX-License-Identifier: GPL-3.0-or-later
// Home values beside the records: stored with their record in one transaction, read back by
// position, kept by superseded versions, deleted with their record, carried by copies, and the
// file's upgrade to format version 2 that the first of them makes, and only the first.
#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <algorithm>
#include <tuple>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::headerRecord;
using testing::loanVersion;

HomeValue homeValueOf(std::int64_t units) {
    HomeValue value;
    value.setUnits(units);
    return value;
}

// What a file is as SQLite sees it: its format version and its schema.
struct FileShape {
    std::int64_t version = 0;
    std::vector<std::tuple<std::string, std::string, std::string>> schema;
    bool operator==(const FileShape&) const = default;
};

FileShape shapeOf(const std::filesystem::path& path) {
    FileShape shape;
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    shape.version = db.queryInteger("PRAGMA user_version", rc);
    sqlite::Statement query;
    EXPECT_EQ(query.prepare(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name"),
              SQLITE_OK);
    while (query.step() == SQLITE_ROW) {
        shape.schema.emplace_back(query.columnText(0), query.columnText(1), query.columnText(2));
    }
    return shape;
}

// The rows of the home-value table as (position, cents), read past the store.
std::vector<std::pair<RecordPosition, std::int64_t>>
homeValueRows(const std::filesystem::path& path) {
    std::vector<std::pair<RecordPosition, std::int64_t>> rows;
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    sqlite::Statement query;
    EXPECT_EQ(query.prepare(db, "SELECT position, value FROM homevalues ORDER BY position"),
              SQLITE_OK);
    while (query.step() == SQLITE_ROW) {
        rows.emplace_back(query.columnInteger(0), query.columnInteger(1));
    }
    return rows;
}

// The save the program makes: the stored version marked superseded, the new one added with
// its home value, in one transaction. Returns the new version's position.
RecordPosition save(RecordStore& store, RecordPosition stored, const LoanRecord& next,
                    const HomeValue& homeValue) {
    EXPECT_TRUE(store.begin().ok());
    const AddResult added = testing::saveOver(store, stored, next, &homeValue);
    EXPECT_TRUE(added.status.ok()) << added.status.describe();
    EXPECT_TRUE(store.commit().ok());
    return added.position;
}

using HomeValueStoreTest = testing::StoreTest;

TEST_F(HomeValueStoreTest, HomeValuesComeBackByPositionAfterReopening) {
    const struct {
        const char* what;
        std::int64_t given;
        std::int64_t read;
    } cases[] = {
        {"a house", 45'000'000, 45'000'000},
        {"one cent", 1, 1},
        {"the largest amount", 999'999'999'999'999, 999'999'999'999'999},
        {"none", 0, 0},
        {"a negative amount, which is no home value", -100, 0},
    };
    const auto path = makePortfolio("values.tvq", 0);
    std::vector<RecordPosition> positions;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        int loan = 1;
        for (const auto& c : cases) {
            const AddResult added = store.add(loanVersion(loan++, 0), homeValueOf(c.given));
            ASSERT_TRUE(added.status.ok()) << c.what << ": " << added.status.describe();
            positions.push_back(added.position);
        }
    }
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        RecordStore store;
        ASSERT_TRUE((readOnly ? store.openReadOnly(path) : store.open(path)).ok());
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            HomeValue read = homeValueOf(-7);
            ASSERT_TRUE(store.readHomeValue(positions[i], read).ok());
            EXPECT_EQ(read.units(), cases[i].read);
        }
        // The header is a record without a home value; past the last record there is none.
        HomeValue read = homeValueOf(-7);
        ASSERT_TRUE(store.readHomeValue(1, read).ok());
        EXPECT_EQ(read.units(), 0);
        read = homeValueOf(-7);
        EXPECT_EQ(store.readHomeValue(positions.back() + 1, read).error,
                  StoreError::RecordNotFound);
        EXPECT_EQ(read.units(), -7);
    }
    EXPECT_EQ(
        homeValueRows(path),
        (std::vector<std::pair<RecordPosition, std::int64_t>>{
            {positions[0], 45'000'000}, {positions[1], 1}, {positions[2], 999'999'999'999'999}}));
}

// Records read as a run, over more than one read of the file and out of physical order, are
// those read one by one, with their home values and rate schedules; a position without a record
// stops the run there, and the store reads, and begins transactions, as before afterwards.
TEST_F(HomeValueStoreTest, ARunOfRecordsIsWhatReadingEachAloneGives) {
    const auto path = makePortfolio("run.tvq", 0);
    std::vector<RecordPosition> positions;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        for (int loan = 1; loan <= RecordStore::kScanBatch + 10; ++loan) {
            RateSchedule schedule;
            if (loan % 4 == 0) {
                AnnualRate rate;
                rate.setUnits(7'000 + loan);
                schedule.changes.push_back({.period = 61, .date = 0, .rate = rate});
            }
            const AddResult added = store.add(
                loanVersion(loan, 0), homeValueOf(loan % 3 == 0 ? loan * 100 : 0), schedule);
            ASSERT_TRUE(added.status.ok()) << added.status.describe();
            positions.push_back(added.position);
        }
        ASSERT_TRUE(store.commit().ok());
    }
    std::reverse(positions.begin(), positions.end());
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        RecordStore store;
        ASSERT_TRUE((readOnly ? store.openReadOnly(path) : store.open(path)).ok());
        std::vector<std::tuple<LoanRecord, std::int64_t, RateSchedule>> run;
        ASSERT_TRUE(store
                        .readWithSideRows(positions,
                                          [&](const LoanRecord& record, const HomeValue& value,
                                              const RateSchedule& schedule) {
                                              run.emplace_back(record, value.units(), schedule);
                                          })
                        .ok());
        EXPECT_EQ(store.currentPosition(), positions.back());
        ASSERT_EQ(run.size(), positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            LoanRecord alone;
            HomeValue value;
            RateSchedule schedule;
            ASSERT_TRUE(store.read(positions[i], alone).ok());
            ASSERT_TRUE(store.readHomeValue(positions[i], value).ok());
            ASSERT_TRUE(store.readRateSchedule(positions[i], schedule).ok());
            EXPECT_TRUE(std::get<0>(run[i]) == alone) << "position " << positions[i];
            EXPECT_EQ(std::get<1>(run[i]), value.units()) << "position " << positions[i];
            EXPECT_TRUE(std::get<2>(run[i]) == schedule) << "position " << positions[i];
        }

        std::vector<RecordPosition> broken = {positions[0], positions.front() + 1, positions[1]};
        std::size_t taken = 0;
        EXPECT_EQ(store
                      .readWithSideRows(broken, [&](const LoanRecord&, const HomeValue&,
                                                    const RateSchedule&) { ++taken; })
                      .error,
                  StoreError::RecordNotFound);
        EXPECT_EQ(taken, 1U);
        LoanRecord record;
        EXPECT_TRUE(store.read(positions[1], record).ok());
        if (!readOnly) {
            EXPECT_TRUE(store.begin().ok());
            EXPECT_TRUE(store.rollback().ok());
        }
    }
}

// Work without home values, through the calls that know them, leaves the file exactly as the
// same work through the calls that do not.
TEST_F(HomeValueStoreTest, WorkWithoutHomeValuesLeavesTheFileAsWorkThatKnowsNone) {
    const auto original = makePortfolio("original.tvq", 3);
    const FileShape before = shapeOf(original);
    ASSERT_EQ(before.version, kNewestFormatVersion);
    const auto plain = file("plain.tvq");
    const auto aware = file("aware.tvq");
    std::filesystem::copy_file(original, plain);
    std::filesystem::copy_file(original, aware);

    const auto work = [](const std::filesystem::path& path, bool throughHomeValues) {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        const HomeValue none;
        const AddResult added =
            testing::saveOver(store, 2, loanVersion(1, 1), throughHomeValues ? &none : nullptr);
        ASSERT_TRUE(added.status.ok());
        ASSERT_TRUE(store.commit().ok());
        ASSERT_TRUE(store.add(loanVersion(9, 0)).status.ok()); // outside a transaction
        if (throughHomeValues) {
            HomeValue value;
            ASSERT_TRUE(store.readHomeValue(added.position, value).ok());
            EXPECT_EQ(value.units(), 0);
        }
        ASSERT_TRUE(testing::purgeSuperseded(store, throughHomeValues).ok());
    };
    work(plain, false);
    work(aware, true);
    EXPECT_EQ(shapeOf(aware), before);
    EXPECT_EQ(fileBytes(aware), fileBytes(plain));
}

TEST_F(HomeValueStoreTest, TheFirstHomeValueIsStoredInItsSavesTransaction) {
    const auto path = makePortfolio("upgrade.tvq", 3);
    const FileShape versionOne = shapeOf(path);
    const auto bytesBefore = fileBytes(path);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const auto recordsBefore = allRecords(store);

    // Rolled back, the upgrade is gone with the record.
    ASSERT_TRUE(store.begin().ok());
    ASSERT_TRUE(store.add(loanVersion(4, 0), homeValueOf(30'000'000)).status.ok());
    ASSERT_TRUE(store.rollback().ok());
    HomeValue read;
    ASSERT_TRUE(store.readHomeValue(2, read).ok());
    EXPECT_EQ(read.units(), 0);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytesBefore);

    // Committed, the file keeps its version and schema, and no other record changed.
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition saved = save(store, 3, loanVersion(2, 1), homeValueOf(30'000'000));
    ASSERT_TRUE(store.close().ok());
    const FileShape versionTwo = shapeOf(path);
    EXPECT_EQ(versionTwo.version, kNewestFormatVersion);
    EXPECT_EQ(versionTwo.schema, versionOne.schema);

    ASSERT_TRUE(store.openReadOnly(path).ok());
    const auto records = allRecords(store);
    ASSERT_EQ(records.size(), recordsBefore.size() + 1);
    for (std::size_t i = 0; i < recordsBefore.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].position, recordsBefore[i].position);
        LoanRecord expected = recordsBefore[i].record;
        expected.setDeleted(records[i].position == 3 ? 1 : 0);
        EXPECT_EQ(records[i].record.bytes(), expected.bytes());
    }
    EXPECT_EQ(records.back().position, saved);
    EXPECT_EQ(records.back().record.bytes(), loanVersion(2, 1).bytes());
    ASSERT_TRUE(store.readHomeValue(saved, read).ok());
    EXPECT_EQ(read.units(), 30'000'000);
    ASSERT_TRUE(store.close().ok());

    // A later home value, and a save without one, leave the version and schema as they are.
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.add(loanVersion(5, 0), homeValueOf(100)).status.ok());
    (void)save(store, saved, loanVersion(2, 2), HomeValue{});
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(shapeOf(path), versionTwo);
}

// The add of a record and its home value is one change: when the value is refused, the record
// is not added either, and the transaction around it keeps its other writes.
TEST_F(HomeValueStoreTest, AFailedAddLeavesNothingOfItself) {
    const HomeValue tooLarge = homeValueOf(1'000'000'000'000'000); // 16 digits
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        for (const bool versionTwo : {false, true}) {
            SCOPED_TRACE(versionTwo ? "version 2" : "version 1");
            const auto path = makePortfolio("failed.tvq", 2);
            RecordStore store;
            ASSERT_TRUE(store.open(path).ok());
            if (versionTwo) {
                ASSERT_TRUE(store.add(loanVersion(3, 0), homeValueOf(5)).status.ok());
            }
            const FileShape shape = shapeOf(path);
            const auto before = allRecords(store);
            if (inTransaction) {
                ASSERT_TRUE(store.begin().ok());
                ASSERT_TRUE(store.add(loanVersion(7, 0)).status.ok());
            }
            const AddResult failed = store.add(loanVersion(8, 0), tooLarge);
            EXPECT_EQ(failed.status.error, StoreError::Damaged);
            EXPECT_EQ(failed.position, 0);
            EXPECT_TRUE(store.inTransaction() == inTransaction);
            if (inTransaction) {
                ASSERT_TRUE(store.commit().ok());
            }
            auto expected = before;
            if (inTransaction) {
                expected.push_back({before.back().position + 1, loanVersion(7, 0)});
            }
            const auto after = allRecords(store);
            ASSERT_EQ(after.size(), expected.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].position, expected[i].position);
                EXPECT_EQ(after[i].record.bytes(), expected[i].record.bytes());
            }
            ASSERT_TRUE(store.close().ok());
            EXPECT_EQ(shapeOf(path), shape);
            std::filesystem::remove(path);
        }
    }
}

// Every saved version keeps its own home value until the purge deletes it with its record; a
// discarded pending add takes its value with it.
TEST_F(HomeValueStoreTest, VersionsKeepTheirHomeValuesUntilPurged) {
    const auto path = makePortfolio("versions.tvq", 2);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition first = save(store, 2, loanVersion(1, 1), homeValueOf(40'000'000));
    const RecordPosition second = save(store, first, loanVersion(1, 2), homeValueOf(41'000'000));
    const RecordPosition third = save(store, second, loanVersion(1, 3), HomeValue{});
    // A pending add, discarded as the program discards it.
    ASSERT_TRUE(store.begin().ok());
    const AddResult pending = store.add(loanVersion(4, 0), homeValueOf(50'000'000));
    ASSERT_TRUE(pending.status.ok());
    ASSERT_TRUE(store.commit().ok());
    LoanRecord record;
    ASSERT_TRUE(store.begin().ok());
    ASSERT_TRUE(store.read(pending.position, record).ok());
    ASSERT_TRUE(store.deleteCurrent().ok());
    ASSERT_TRUE(store.commit().ok());

    for (const auto& [position, units] :
         {std::pair{first, 40'000'000}, {second, 41'000'000}, {third, 0}}) {
        HomeValue read;
        ASSERT_TRUE(store.readHomeValue(position, read).ok());
        EXPECT_EQ(read.units(), units) << position;
    }
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(homeValueRows(path), (std::vector<std::pair<RecordPosition, std::int64_t>>{
                                       {first, 40'000'000}, {second, 41'000'000}}));

    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(testing::purgeSuperseded(store, true).ok());
    const auto records = allRecords(store);
    ASSERT_EQ(records.size(), 3u); // the header, loan 2, loan 1's last version
    EXPECT_EQ(records[2].position, third);
    ASSERT_TRUE(store.close().ok());
    EXPECT_TRUE(homeValueRows(path).empty());
    EXPECT_EQ(shapeOf(path).version, kNewestFormatVersion);
}

// Reading a home value in the middle of a scan neither ends the scan nor moves the current
// record: readNext goes on with the next record and a delete hits the record last read. On a
// read-only store the scan crosses the end of its runs of reading.
TEST_F(HomeValueStoreTest, ReadingAHomeValueLeavesTheScanAndTheCurrentRecord) {
    const int loans = RecordStore::kScanBatch + 10;
    const auto path = makePortfolio("scan.tvq", 0);
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        for (int loan = 1; loan <= loans; ++loan) {
            ASSERT_TRUE(
                store.add(loanVersion(loan, 0), homeValueOf(loan % 3 == 0 ? 0 : loan)).status.ok());
        }
        ASSERT_TRUE(store.commit().ok());
    }
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        RecordStore store;
        ASSERT_TRUE((readOnly ? store.openReadOnly(path) : store.open(path)).ok());
        LoanRecord record;
        ASSERT_TRUE(store.readNext(record).ok()); // the header
        int seen = 0;
        while (store.readNext(record).ok()) {
            ++seen;
            const RecordPosition position = store.currentPosition();
            ASSERT_EQ(record.bytes(), loanVersion(seen, 0).bytes());
            HomeValue read;
            // Another record's value, then the current one's.
            ASSERT_TRUE(store.readHomeValue(position == 2 ? 3 : 2, read).ok());
            EXPECT_EQ(read.units(), position == 2 ? 2 : 1);
            ASSERT_TRUE(store.readHomeValue(position, read).ok());
            EXPECT_EQ(read.units(), seen % 3 == 0 ? 0 : seen);
            EXPECT_EQ(store.currentPosition(), position);
        }
        EXPECT_EQ(seen, loans);
        if (!readOnly) {
            ASSERT_TRUE(store.read(5, record).ok());
            HomeValue read;
            ASSERT_TRUE(store.readHomeValue(8, read).ok());
            ASSERT_TRUE(store.deleteCurrent().ok());
            EXPECT_EQ(store.readHomeValue(5, read).error, StoreError::RecordNotFound);
            ASSERT_TRUE(store.readHomeValue(8, read).ok());
            EXPECT_EQ(read.units(), 7);
        }
    }
}

// A version-1 file: every record reads as having no home value, and nothing is written.
TEST_F(HomeValueStoreTest, RecordsOfAVersionOneFileHaveNoHomeValue) {
    const auto path = makePortfolio("old.tvq", 3);
    const auto bytes = fileBytes(path);
    for (const bool readOnly : {true, false}) {
        RecordStore store;
        ASSERT_TRUE((readOnly ? store.openReadOnly(path) : store.open(path)).ok());
        for (RecordPosition position = 1; position <= 4; ++position) {
            HomeValue read = homeValueOf(-7);
            ASSERT_TRUE(store.readHomeValue(position, read).ok());
            EXPECT_EQ(read.units(), 0);
        }
        HomeValue read;
        EXPECT_EQ(store.readHomeValue(5, read).error, StoreError::RecordNotFound);
        if (!readOnly) {
            ASSERT_TRUE(store.deleteStraySideRows().ok());
        }
    }
    EXPECT_EQ(fileBytes(path), bytes);
}

// Rows another program left without their record: ignored by reading, deleted by the purge,
// and never taken on by a record added at their position.
TEST_F(HomeValueStoreTest, StrayHomeValuesAreIgnoredAndPurged) {
    const auto path = makePortfolio("stray.tvq", 2);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition kept = store.add(loanVersion(3, 0), homeValueOf(20'000'000)).position;
    const RecordPosition left = store.add(loanVersion(4, 0), homeValueOf(21'000'000)).position;
    ASSERT_TRUE(store.close().ok());
    const RecordPosition next = left + 1;
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        // A record deleted with its value left behind, and a value at the position to come.
        ASSERT_EQ(db.exec(("DELETE FROM records WHERE position = " + std::to_string(left) +
                           "; INSERT INTO homevalues VALUES (" + std::to_string(next) + ", 777)")
                              .c_str()),
                  SQLITE_OK);
    }
    ASSERT_TRUE(store.openReadOnly(path).ok());
    HomeValue read;
    EXPECT_EQ(store.readHomeValue(left, read).error, StoreError::RecordNotFound);
    EXPECT_EQ(store.readHomeValue(next, read).error, StoreError::RecordNotFound);
    ASSERT_TRUE(store.close().ok());

    ASSERT_TRUE(store.open(path).ok());
    const AddResult added = store.add(loanVersion(5, 0));
    ASSERT_TRUE(added.status.ok());
    ASSERT_EQ(added.position, next);
    ASSERT_TRUE(store.readHomeValue(added.position, read).ok());
    EXPECT_EQ(read.units(), 0);
    ASSERT_TRUE(testing::purgeSuperseded(store, true).ok());
    ASSERT_TRUE(store.readHomeValue(kept, read).ok());
    EXPECT_EQ(read.units(), 20'000'000);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(homeValueRows(path),
              (std::vector<std::pair<RecordPosition, std::int64_t>>{{kept, 20'000'000}}));
}

// Save As copies the file whole: the copy is version 2 with every home value.
TEST_F(HomeValueStoreTest, CopiesCarryTheHomeValues) {
    const auto path = makePortfolio("source.tvq", 2);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition valued = save(store, 2, loanVersion(1, 1), homeValueOf(31'500'000));
    ASSERT_TRUE(store.copyTo(file("open-copy.tvq")).ok());
    ASSERT_TRUE(store.close().ok());
    ASSERT_TRUE(RecordStore::copyFile(path, file("closed-copy.tvq")).ok());

    for (const char* name : {"open-copy.tvq", "closed-copy.tvq"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shapeOf(file(name)), shapeOf(path));
        RecordStore copy;
        ASSERT_TRUE(copy.open(file(name)).ok());
        HomeValue read;
        ASSERT_TRUE(copy.readHomeValue(valued, read).ok());
        EXPECT_EQ(read.units(), 31'500'000);
        ASSERT_TRUE(copy.readHomeValue(2, read).ok()); // the superseded version keeps none
        EXPECT_EQ(read.units(), 0);
    }
}

// A new portfolio filled with home values appears as version 2 with them.
TEST_F(HomeValueStoreTest, ANewPortfolioCanBeFilledWithHomeValues) {
    const auto path = file("filled.tvq");
    const StoreStatus made =
        RecordStore::create(path, RecordStore::CreateMode::KeepExisting, [](RecordStore& store) {
            StoreStatus status = store.add(headerRecord()).status;
            if (status.ok()) {
                status = store.add(loanVersion(1, 0), homeValueOf(25'000'000)).status;
            }
            return status;
        });
    ASSERT_TRUE(made.ok()) << made.describe();
    EXPECT_EQ(shapeOf(path).version, kNewestFormatVersion);
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path).ok());
    HomeValue read;
    ASSERT_TRUE(store.readHomeValue(2, read).ok());
    EXPECT_EQ(read.units(), 25'000'000);
}

} // namespace
} // namespace quillon
