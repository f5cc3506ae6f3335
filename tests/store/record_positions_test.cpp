// SPDX-License-Identifier: GPL-3.0-or-later
// Record positions that run out: a file another program left with a record at the last position
// there is, or with the position counter set to it. An add says what is wrong instead of "Disk
// full", and the opening's renumbering gives the positions back so that loans can be added again.
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <functional>
#include <limits>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::loanVersion;

constexpr RecordPosition kLast = std::numeric_limits<RecordPosition>::max();

struct Exhaustion {
    const char* what;
    const char* sql;
};
const Exhaustion kExhaustions[] = {
    {"a record at the last position",
     "UPDATE records SET position = 9223372036854775807 WHERE position = 4"},
    {"the counter at the last position",
     "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'records'"},
};

class RecordPositionsTest : public testing::StoreTest {
protected:
    // Four loans (positions 2 to 5 after the header), the last three with a home value when
    // `homeValues`, then `sql` run on the file with SQLite directly.
    std::filesystem::path exhausted(const std::string& name, const char* sql,
                                    bool homeValues = false) {
        const auto path = makePortfolio(name, homeValues ? 1 : 4);
        if (homeValues) {
            RecordStore store;
            EXPECT_TRUE(store.open(path).ok());
            for (int loan = 2; loan <= 4; ++loan) {
                EXPECT_TRUE(store.add(loanVersion(loan, 0), homeValueOf(loan)).status.ok());
            }
            EXPECT_TRUE(store.close().ok());
        }
        sqlite::Connection db;
        EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        EXPECT_EQ(db.exec(sql), SQLITE_OK) << sqlite3_errmsg(db.get());
        return path;
    }

    static HomeValue homeValueOf(int loan) {
        HomeValue homeValue;
        homeValue.setUnits(30'000'000 + loan);
        return homeValue;
    }
};

TEST_F(RecordPositionsTest, AnAddWithoutAPositionLeftSaysSo) {
    for (const Exhaustion& exhaustion : kExhaustions) {
        SCOPED_TRACE(exhaustion.what);
        const auto path = exhausted("exhausted.tvq", exhaustion.sql);
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        const auto before = allRecords(store);
        // On its own, and inside a save's transaction.
        EXPECT_EQ(store.add(loanVersion(9, 0)).status.error, StoreError::NoPositionsLeft);
        ASSERT_TRUE(store.begin().ok());
        EXPECT_EQ(store.add(loanVersion(9, 0)).status.error, StoreError::NoPositionsLeft);
        ASSERT_TRUE(store.rollback().ok());
        EXPECT_EQ(allRecords(store).size(), before.size());
        ASSERT_TRUE(store.close().ok());
        std::filesystem::remove(path);
    }
    // The store's own count after a last position it handed out itself.
    const auto path = makePortfolio("counted.tvq", 1);
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(db.exec("UPDATE sqlite_sequence SET seq = 9223372036854775806"), SQLITE_OK);
    }
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    const AddResult last = store.add(loanVersion(2, 0));
    ASSERT_TRUE(last.status.ok());
    EXPECT_EQ(last.position, kLast);
    EXPECT_EQ(store.add(loanVersion(3, 0)).status.error, StoreError::NoPositionsLeft);
}

TEST_F(RecordPositionsTest, RenumberingGivesThePositionsBack) {
    for (const bool homeValues : {false, true}) {
        for (const Exhaustion& exhaustion : kExhaustions) {
            SCOPED_TRACE(std::string(exhaustion.what) + (homeValues ? ", home values" : ""));
            const auto path = exhausted("renumbered.tvq", exhaustion.sql, homeValues);
            std::vector<testing::StoredRecord> before;
            std::vector<HomeValue> valuesBefore;
            RecordStore store;
            ASSERT_TRUE(store.open(path).ok());
            before = allRecords(store);
            for (const auto& stored : before) {
                HomeValue value;
                ASSERT_TRUE(store.readHomeValue(stored.position, value).ok());
                valuesBefore.push_back(value);
            }

            ASSERT_TRUE(store.begin().ok());
            bool renumbered = false;
            ASSERT_TRUE(store.renumberIfRunningOut(renumbered).ok());
            EXPECT_TRUE(renumbered);
            ASSERT_TRUE(store.commit().ok());
            // The same records in the same order with their home values, at 1, 2, ...
            const auto after = allRecords(store);
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].position, static_cast<RecordPosition>(i + 1));
                EXPECT_EQ(after[i].record.bytes(), before[i].record.bytes()) << i;
                HomeValue value;
                ASSERT_TRUE(store.readHomeValue(after[i].position, value).ok());
                EXPECT_EQ(value.units(), valuesBefore[i].units()) << i;
            }
            const AddResult added = store.add(loanVersion(9, 0), homeValueOf(9));
            ASSERT_TRUE(added.status.ok()) << added.status.describe();
            EXPECT_EQ(added.position, static_cast<RecordPosition>(before.size() + 1));
            ASSERT_TRUE(store.close().ok());

            // The file is sound for the next opening, which has nothing to renumber.
            ASSERT_TRUE(store.open(path).ok());
            EXPECT_EQ(allRecords(store).size(), before.size() + 1);
            ASSERT_TRUE(store.begin().ok());
            ASSERT_TRUE(store.renumberIfRunningOut(renumbered).ok());
            EXPECT_FALSE(renumbered);
            ASSERT_TRUE(store.commit().ok());
            ASSERT_TRUE(store.close().ok());
            std::filesystem::remove(path);
        }
    }
}

TEST_F(RecordPositionsTest, AFileFarFromItsLastPositionIsOnlyRead) {
    // Positions that gaps have pushed high, but far below the end, stay as they are.
    const auto path = makePortfolio("gaps.tvq", 4);
    {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(db.exec("UPDATE records SET position = 4611686018427387904 WHERE position = 5"),
                  SQLITE_OK);
    }
    const auto positionsIn = [&path] {
        RecordStore reader;
        EXPECT_TRUE(reader.openReadOnly(path).ok());
        std::vector<RecordPosition> positions;
        for (const auto& stored : allRecords(reader)) {
            positions.push_back(stored.position);
        }
        return positions;
    };
    const auto before = positionsIn();
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    bool renumbered = true;
    ASSERT_TRUE(store.renumberIfRunningOut(renumbered).ok());
    EXPECT_FALSE(renumbered);
    ASSERT_TRUE(store.commit().ok());
    ASSERT_TRUE(store.close().ok());
    // The records keep their positions; the opening only made the list keys again, as the
    // records were changed by another program.
    EXPECT_EQ(positionsIn(), before);
    // Outside a transaction it is refused: it belongs to the opening's.
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(store.renumberIfRunningOut(renumbered).error, StoreError::NoTransaction);
}

} // namespace
} // namespace quillon
