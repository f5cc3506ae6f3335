// SPDX-License-Identifier: GPL-3.0-or-later
// Rate schedules beside the records: a loan's rate changes, in their order, and its
// adjustable-rate plan stored with their record, read back by position, deleted and purged with
// it, moved with it, carried by copies; older files, which gain the tables at their first opening
// for writing, and version-3 files of an earlier build, read as they are; and files whose tables
// hold what no loan can have.
#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <string>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::loanVersion;

AnnualRate rate(std::int64_t thousandths) {
    AnnualRate r;
    r.setUnits(thousandths);
    return r;
}

// Changes at payments and on dates, two on one payment (the later wins, so the order counts),
// and a plan with every field set.
RateSchedule fullSchedule() {
    RateSchedule schedule;
    schedule.changes = {{.period = 61, .date = 0, .rate = rate(8'125)},
                        {.period = 0, .date = 84'000, .rate = rate(7'000)},
                        {.period = 61, .date = 0, .rate = rate(9'500)},
                        {.period = 1560, .date = 0, .rate = rate(0)}};
    AdjustableRatePlan plan;
    plan.fixedYears = 7;
    plan.adjustmentMonths = 6;
    plan.index = rate(-250);
    plan.margin = rate(2'750);
    plan.firstCap = rate(5'000);
    plan.periodicCap = rate(1'000);
    plan.lifetimeCap = rate(5'000);
    plan.floor = rate(3'000);
    plan.indexPath = IndexPath::Moves;
    plan.indexMove = rate(-125);
    schedule.plan = plan;
    return schedule;
}

RateSchedule planOnly(IndexPath path) {
    RateSchedule schedule;
    AdjustableRatePlan plan;
    plan.index = rate(4'500);
    plan.margin = rate(2'750);
    plan.firstCap = rate(2'000);
    plan.periodicCap = rate(2'000);
    plan.lifetimeCap = rate(5'000);
    plan.indexPath = path;
    schedule.plan = plan;
    return schedule;
}

std::int64_t versionOf(const std::filesystem::path& path) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger("PRAGMA user_version", rc);
}

std::int64_t rowCount(const std::filesystem::path& path, const std::string& table) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger(("SELECT count(*) FROM " + table).c_str(), rc);
}

std::int64_t rowsIn(const std::filesystem::path& path, const char* table) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger((std::string("SELECT count(*) FROM ") + table).c_str(), rc, -1);
}

using RateScheduleStoreTest = testing::StoreTest;

TEST_F(RateScheduleStoreTest, SchedulesComeBackByPositionAfterReopening) {
    const RateSchedule schedules[] = {
        fullSchedule(), planOnly(IndexPath::Stays), planOnly(IndexPath::WorstCase),
        RateSchedule{.changes = {{.period = 1, .date = 0, .rate = rate(5'000)}}, .plan = {}},
        RateSchedule{}};
    const auto path = makePortfolio("schedules.tvq", 0);
    std::vector<RecordPosition> positions;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        int loan = 1;
        for (const RateSchedule& schedule : schedules) {
            const AddResult added = store.add(loanVersion(loan++, 0), HomeValue{}, schedule);
            ASSERT_TRUE(added.status.ok()) << added.status.describe();
            positions.push_back(added.position);
        }
    }
    EXPECT_EQ(versionOf(path), kNewestFormatVersion);
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        RecordStore store;
        ASSERT_TRUE((readOnly ? store.openReadOnly(path) : store.open(path)).ok());
        for (std::size_t i = 0; i < std::size(schedules); ++i) {
            SCOPED_TRACE(i);
            RateSchedule read = fullSchedule();
            ASSERT_TRUE(store.readRateSchedule(positions[i], read).ok());
            EXPECT_EQ(read, schedules[i]);
        }
        RateSchedule read = fullSchedule();
        ASSERT_TRUE(store.readRateSchedule(1, read).ok()); // the header has none
        EXPECT_TRUE(read.empty());
        read = fullSchedule();
        EXPECT_EQ(store.readRateSchedule(positions.back() + 1, read).error,
                  StoreError::RecordNotFound);
        EXPECT_EQ(read, fullSchedule());
    }
}

// A file of version 1 or 2 gains the rate-schedule tables, empty, with the rest of version 4 at
// its first opening for writing (and never at a read-only one); a schedule stored then asks for no
// upgrade of its own, and a rolled-back one leaves the file byte for byte as it was.
TEST_F(RateScheduleStoreTest, AnOlderFileGainsTheTablesAtItsFirstOpeningForWriting) {
    for (const bool fromVersionTwo : {false, true}) {
        SCOPED_TRACE(fromVersionTwo ? "from version 2" : "from version 1");
        const auto path = makeVersionOnePortfolio(fromVersionTwo ? "two.tvq" : "one.tvq", 2);
        if (fromVersionTwo) {
            sqlite::Connection db;
            ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
            ASSERT_EQ(db.exec((homeValueTableStatement() + "; PRAGMA user_version = 2").c_str()),
                      SQLITE_OK);
        }
        const std::int64_t older =
            fromVersionTwo ? kHomeValueFormatVersion : kPortfolioFormatVersion;
        ASSERT_EQ(versionOf(path), older);
        const auto olderBytes = fileBytes(path);
        RecordStore store;
        ASSERT_TRUE(store.openReadOnly(path).ok());
        RateSchedule read = fullSchedule();
        ASSERT_TRUE(store.readRateSchedule(2, read).ok());
        EXPECT_TRUE(read.empty());
        ASSERT_TRUE(store.close().ok());
        EXPECT_EQ(fileBytes(path), olderBytes);

        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.close().ok());
        EXPECT_EQ(versionOf(path), kNewestFormatVersion);
        EXPECT_EQ(rowCount(path, "ratechanges"), 0);
        EXPECT_EQ(rowCount(path, "rateplans"), 0);
        const auto bytesBefore = fileBytes(path);

        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.begin().ok());
        ASSERT_TRUE(store.add(loanVersion(5, 0), HomeValue{}, fullSchedule()).status.ok());
        ASSERT_TRUE(store.rollback().ok());
        ASSERT_TRUE(store.close().ok());
        EXPECT_EQ(fileBytes(path), bytesBefore);

        HomeValue homeValue;
        homeValue.setUnits(40'000'000);
        ASSERT_TRUE(store.open(path).ok());
        const AddResult added = store.add(loanVersion(5, 0), homeValue, fullSchedule());
        ASSERT_TRUE(added.status.ok()) << added.status.describe();
        ASSERT_TRUE(store.close().ok());
        EXPECT_EQ(versionOf(path), kNewestFormatVersion);
        ASSERT_TRUE(store.open(path).ok()); // the exact schema of version 4
        read = RateSchedule{};
        ASSERT_TRUE(store.readRateSchedule(added.position, read).ok());
        EXPECT_EQ(read, fullSchedule());
        HomeValue readValue;
        ASSERT_TRUE(store.readHomeValue(added.position, readValue).ok());
        EXPECT_EQ(readValue.units(), 40'000'000);
        ASSERT_TRUE(store.close().ok());
        std::filesystem::remove(path);
    }
}

// A version-3 file, as a build with rate schedules and without list keys made it: opened
// read-only it is read as it is, schedules and all, and left byte for byte; its first opening for
// writing brings it to version 4 with every schedule and home value where it was.
TEST_F(RateScheduleStoreTest, AVersionThreeFileIsReadAsItIsAndUpgradedWithItsSchedules) {
    const auto path = makePortfolio("three.tvq", 0);
    HomeValue homeValue;
    homeValue.setUnits(25'000'000);
    std::vector<RecordPosition> positions;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        for (const RateSchedule& schedule : {fullSchedule(), planOnly(IndexPath::Moves)}) {
            const AddResult added = store.add(
                loanVersion(static_cast<int>(positions.size()) + 1, 0), homeValue, schedule);
            ASSERT_TRUE(added.status.ok()) << added.status.describe();
            positions.push_back(added.position);
        }
        ASSERT_TRUE(store.close().ok());
    }
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(db.exec("DROP TABLE listkeys; DROP TABLE cleanclose; PRAGMA user_version = 3; "
                          "VACUUM"),
                  SQLITE_OK);
    }
    ASSERT_EQ(versionOf(path), kRateScheduleFormatVersion);
    const auto bytes = fileBytes(path);
    const RateSchedule expected[] = {fullSchedule(), planOnly(IndexPath::Moves)};
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "for writing");
        RecordStore store;
        const StoreStatus opened = readOnly ? store.openReadOnly(path) : store.open(path);
        ASSERT_TRUE(opened.ok()) << opened.describe();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            RateSchedule read;
            ASSERT_TRUE(store.readRateSchedule(positions[i], read).ok());
            EXPECT_EQ(read, expected[i]) << i;
            HomeValue readValue;
            ASSERT_TRUE(store.readHomeValue(positions[i], readValue).ok());
            EXPECT_EQ(readValue.units(), 25'000'000);
        }
        ASSERT_TRUE(store.close().ok());
        if (readOnly) {
            EXPECT_EQ(fileBytes(path), bytes);
            EXPECT_EQ(versionOf(path), kRateScheduleFormatVersion);
        } else {
            EXPECT_EQ(versionOf(path), kNewestFormatVersion);
        }
    }
    EXPECT_EQ(rowCount(path, "ratechanges"),
              static_cast<std::int64_t>(fullSchedule().changes.size()));
    EXPECT_EQ(rowCount(path, "rateplans"), 2);
    EXPECT_EQ(rowCount(path, "listkeys"), 3); // the header and the two loans
}

// A superseded version keeps its schedule until the purge deletes it with its record; a
// deletion takes the rows at once; rows whose record another program removed are purged.
TEST_F(RateScheduleStoreTest, SchedulesLeaveWithTheirRecords) {
    const auto path = makePortfolio("purge.tvq", 0);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition first = store.add(loanVersion(1, 0), HomeValue{}, fullSchedule()).position;
    const RecordPosition deleted =
        store.add(loanVersion(2, 0), HomeValue{}, planOnly(IndexPath::Stays)).position;
    const RecordPosition foreign =
        store.add(loanVersion(3, 0), HomeValue{}, planOnly(IndexPath::Moves)).position;
    ASSERT_TRUE(store.begin().ok());
    const AddResult saved =
        testing::saveOver(store, first, loanVersion(1, 1)); // the save keeps no schedule
    ASSERT_TRUE(saved.status.ok());
    ASSERT_TRUE(store.commit().ok());
    RateSchedule read;
    ASSERT_TRUE(store.readRateSchedule(first, read).ok());
    EXPECT_EQ(read, fullSchedule());
    LoanRecord record;
    ASSERT_TRUE(store.read(deleted, record).ok());
    ASSERT_TRUE(store.deleteCurrent().ok());
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(rowsIn(path, "ratechanges"), 4);
    EXPECT_EQ(rowsIn(path, "rateplans"), 2);
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(
            db.exec(("DELETE FROM records WHERE position = " + std::to_string(foreign)).c_str()),
            SQLITE_OK);
    }
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(testing::purgeSuperseded(store, true).ok());
    ASSERT_TRUE(store.readRateSchedule(saved.position, read).ok());
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(rowsIn(path, "ratechanges"), 0);
    EXPECT_EQ(rowsIn(path, "rateplans"), 0);
}

TEST_F(RateScheduleStoreTest, CopiesCarryTheSchedules) {
    const auto path = makePortfolio("source.tvq", 1);
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const RecordPosition position =
        store.add(loanVersion(2, 0), HomeValue{}, fullSchedule()).position;
    ASSERT_TRUE(store.copyTo(file("open-copy.tvq")).ok());
    ASSERT_TRUE(store.close().ok());
    ASSERT_TRUE(RecordStore::copyFile(path, file("closed-copy.tvq")).ok());
    for (const char* name : {"open-copy.tvq", "closed-copy.tvq"}) {
        SCOPED_TRACE(name);
        RecordStore copy;
        ASSERT_TRUE(copy.open(file(name)).ok());
        RateSchedule read;
        ASSERT_TRUE(copy.readRateSchedule(position, read).ok());
        EXPECT_EQ(read, fullSchedule());
    }
}

// Rows no build of ours writes (another program turned the table's checks off): the file is
// refused as damaged before any loan is shown, and stays as it was.
TEST_F(RateScheduleStoreTest, TablesHoldingWhatNoLoanCanHaveAreRefused) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"a negative rate", "UPDATE ratechanges SET rate = -1 WHERE place = 1"},
        {"a rate past the rate entry's digits", "UPDATE ratechanges SET rate = 10000000"},
        {"a payment beyond any schedule", "UPDATE ratechanges SET period = 1561 WHERE place = 1"},
        {"a change at a payment and on a date", "UPDATE ratechanges SET date = 84000"},
        {"a change at neither", "UPDATE ratechanges SET period = 0, date = 0 WHERE place = 1"},
        {"a date that is no date", "UPDATE ratechanges SET period = 0, date = 2994627"},
        {"a change past the most a loan keeps",
         "UPDATE ratechanges SET place = 1561 WHERE place = 4"},
        {"a plan that never adjusts", "UPDATE rateplans SET adjustmentmonths = 0"},
        {"a negative cap", "UPDATE rateplans SET lifetimecap = -5"},
        {"a negative floor", "UPDATE rateplans SET floor = -1"},
        {"an index path of no kind", "UPDATE rateplans SET indexpath = 'sideways'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = makePortfolio("hostile.tvq", 1);
        {
            RecordStore store;
            ASSERT_TRUE(store.open(path).ok());
            ASSERT_TRUE(store.add(loanVersion(2, 0), HomeValue{}, fullSchedule()).status.ok());
        }
        {
            sqlite::Connection db;
            ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
            ASSERT_EQ(db.exec("PRAGMA ignore_check_constraints = ON"), SQLITE_OK);
            ASSERT_EQ(db.exec(c.sql), SQLITE_OK) << sqlite3_errmsg(db.get());
        }
        const auto bytes = fileBytes(path);
        for (const bool readOnly : {true, false}) {
            RecordStore store;
            EXPECT_EQ((readOnly ? store.openReadOnly(path) : store.open(path)).error,
                      StoreError::Damaged);
        }
        EXPECT_EQ(fileBytes(path), bytes);
        std::filesystem::remove(path);
    }
}

// Duplicate rows cannot stand: a second row of one change's place or a second plan of one loan
// is refused by the tables' keys, and the store's add of a schedule too long for a loan by the
// table's checks, leaving nothing of itself.
TEST_F(RateScheduleStoreTest, DuplicateRowsAndOverlongSchedulesAreRefused) {
    const auto path = makePortfolio("duplicates.tvq", 1);
    RecordPosition position = 0;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        position = store.add(loanVersion(2, 0), HomeValue{}, fullSchedule()).position;
        RateSchedule overlong;
        overlong.changes.assign(kMostRateChanges + 1, {.period = 2, .date = 0, .rate = rate(1)});
        const auto before = allRecords(store);
        EXPECT_FALSE(store.add(loanVersion(3, 0), HomeValue{}, overlong).status.ok());
        EXPECT_EQ(allRecords(store).size(), before.size());
    }
    sqlite::Connection db;
    ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    const std::string at = std::to_string(position);
    EXPECT_NE(db.exec(("INSERT INTO ratechanges VALUES (" + at + ", 1, 5, 0, 1000)").c_str()),
              SQLITE_OK);
    EXPECT_NE(
        db.exec(("INSERT INTO rateplans SELECT * FROM rateplans WHERE position = " + at).c_str()),
        SQLITE_OK);
    EXPECT_EQ(rowsIn(path, "ratechanges"), 4);
}

// Positions given back by the renumbering take the schedules along.
TEST_F(RateScheduleStoreTest, RenumberedRecordsKeepTheirSchedules) {
    const auto path = makePortfolio("renumber.tvq", 1);
    RecordPosition position = 0;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        position = store.add(loanVersion(2, 0), HomeValue{}, fullSchedule()).position;
    }
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        const std::string high = std::to_string(RecordStore::kRenumberAbove + 5);
        const std::string at = std::to_string(position);
        ASSERT_EQ(
            db.exec(("UPDATE records SET position = " + high + " WHERE position = " + at +
                     "; UPDATE ratechanges SET position = " + high + " WHERE position = " + at +
                     "; UPDATE rateplans SET position = " + high + " WHERE position = " + at)
                        .c_str()),
            SQLITE_OK);
    }
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    bool renumbered = false;
    ASSERT_TRUE(store.renumberIfRunningOut(renumbered).ok());
    ASSERT_TRUE(renumbered);
    ASSERT_TRUE(store.commit().ok());
    const auto records = allRecords(store);
    ASSERT_EQ(records.size(), 3U);
    RateSchedule read;
    ASSERT_TRUE(store.readRateSchedule(records.back().position, read).ok());
    EXPECT_EQ(read, fullSchedule());
}

} // namespace
} // namespace quillon
