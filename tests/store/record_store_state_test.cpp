// SPDX-License-Identifier: GPL-3.0-or-later
// The store's check of its own state. The check finds any field that contradicts the reading
// state (Closed, Idle, Scanning), and in a debug build an operation of the state called where
// it does not belong stops the process at once, before it reads or writes in the wrong place.
// Calls through RecordStore that its interface refuses (no current record, not open, read-only)
// return their codes in every build: record_store_test.cpp checks those.
#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"
#include "store/store_fixture.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace quillon::testing {
namespace {

class RecordStoreStateTest : public StoreTest {
protected:
    void SetUp() override { path_ = makePortfolio("state.tvq", 3); }

    // Opened on the test's portfolio as RecordStore opens it, the state in which it is left
    // holding.
    void open(RecordStoreState& state, bool writable) {
        ASSERT_TRUE(state.open(path_, writable).ok());
        ASSERT_EQ(state.reading(), ReadingState::Idle);
        ASSERT_TRUE(state.holds());
    }

    // The scan stepped to its first record as readNext leaves it, counted `inBatch` records
    // into its batch.
    static void scanFirstRecord(RecordStoreState& state, int inBatch) {
        state.scan.bindInteger(1, state.cursor);
        ASSERT_EQ(state.scan.step(), SQLITE_ROW);
        state.scanning = true;
        state.scannedInBatch = inBatch;
        state.cursor = state.scan.columnInteger(0);
        state.current = state.cursor;
    }

    std::filesystem::path path_;
};

enum class Opened { No, ReadOnly, Writable };

struct StateCase {
    const char* what;
    Opened opened;
    std::function<void(RecordStoreState&, const std::filesystem::path&)> change;
    bool holds;
};

TEST_F(RecordStoreStateTest, TheCheckFindsEveryFieldThatContradictsTheReadingState) {
    using S = RecordStoreState;
    using Path = const std::filesystem::path&;
    const StateCase cases[] = {
        {"a new store", Opened::No, [](S&, Path) {}, true},
        {"a current record without a file", Opened::No,
         [](S& s, Path) { s.cursor = s.current = 2; }, false},
        {"a place to read on from without a file", Opened::No, [](S& s, Path) { s.cursor = 2; },
         false},
        {"a scan without a file", Opened::No, [](S& s, Path) { s.scanning = true; }, false},
        {"a mapping without a file", Opened::No, [](S& s, Path) { s.mapped = true; }, false},
        {"a closed store that writes", Opened::No, [](S& s, Path) { s.writable = true; }, false},
        {"a high mark kept past the close", Opened::No, [](S& s, Path) { s.highestIssued = 5; },
         false},
        {"a transaction's place kept past the close", Opened::No,
         [](S& s, Path) {
             s.placeAtBegin = S::Place{2, 2};
         },
         false},
        {"a descriptor without a connection", Opened::No,
         [](S& s, Path path) { ASSERT_TRUE(s.file.open(path, StoreFile::Access::Read).ok()); },
         false},

        {"a record read by position", Opened::Writable,
         [](S& s, Path) { s.cursor = s.current = 2; }, true},
        {"a current record readNext would not go on after", Opened::Writable,
         [](S& s, Path) { s.current = 2; }, false},
        {"the current record deleted", Opened::Writable,
         [](S& s, Path) {
             s.cursor = 2;
             s.current = 0;
         },
         true},
        {"a writable scan", Opened::Writable, [](S& s, Path) { scanFirstRecord(s, 0); }, true},
        {"a writable scan counting a batch", Opened::Writable,
         [](S& s, Path) { scanFirstRecord(s, 1); }, false},
        {"a scan under way that is not stepped", Opened::Writable,
         [](S& s, Path) { s.scanning = true; }, false},
        {"a stepped scan the store does not know of", Opened::Writable,
         [](S& s, Path) {
             s.scan.bindInteger(1, 0);
             ASSERT_EQ(s.scan.step(), SQLITE_ROW);
         },
         false},
        {"a transaction", Opened::Writable,
         [](S& s, Path) { ASSERT_EQ(s.db.exec("BEGIN IMMEDIATE"), SQLITE_OK); }, true},
        {"a transaction with the place it began at", Opened::Writable,
         [](S& s, Path) {
             ASSERT_EQ(s.db.exec("BEGIN IMMEDIATE"), SQLITE_OK);
             s.placeAtBegin = S::Place{2, 2};
         },
         true},
        {"the place of a transaction that has ended", Opened::Writable,
         [](S& s, Path) {
             s.placeAtBegin = S::Place{2, 2};
         },
         false},
        {"a compaction left running", Opened::Writable, [](S& s, Path) { s.compacting = true; },
         false},
        {"a mapping after an add", Opened::Writable,
         [](S& s, Path) {
             s.mapped = true;
             s.highestIssued = 4;
         },
         false},
        {"the descriptor closed under the connection", Opened::Writable,
         [](S& s, Path) { s.file.close(); }, false},

        {"a read-only scan inside its batch", Opened::ReadOnly,
         [](S& s, Path) { scanFirstRecord(s, RecordStore::kScanBatch - 1); }, true},
        {"a read-only scan that counted nothing", Opened::ReadOnly,
         [](S& s, Path) { scanFirstRecord(s, 0); }, false},
        {"a read-only scan past its batch", Opened::ReadOnly,
         [](S& s, Path) { scanFirstRecord(s, RecordStore::kScanBatch); }, false},
        {"a read-only store in a transaction", Opened::ReadOnly,
         [](S& s, Path) { ASSERT_EQ(s.db.exec("BEGIN"), SQLITE_OK); }, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordStoreState state;
        if (c.opened != Opened::No) {
            open(state, c.opened == Opened::Writable);
        }
        c.change(state, path_);
        EXPECT_EQ(state.holds(), c.holds);
    }
}

struct MisplacedCall {
    const char* what;
    Opened opened;
    std::function<void(RecordStoreState&, const std::filesystem::path&)> call;
    // What the assertion that stops the call says.
    const char* assertion;
};

// Without assertions each of these would go on: the compaction's own BEGIN would fail inside
// the caller's transaction and its ROLLBACK take back the caller's writes; during a scan the
// write the compaction follows is not yet committed; a read-only store would step a statement
// it never prepared; the upgrade's two statements would commit one by one, and a failure between
// them would leave a version-1 file with the home-value table, which no opening accepts.
TEST_F(RecordStoreStateTest, ACallWhereItDoesNotBelongStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of a release build, where the store's "
                    "interface refuses such calls with their codes before they reach the state";
#else
    using S = RecordStoreState;
    using Path = const std::filesystem::path&;
    const MisplacedCall calls[] = {
        {"compaction inside the caller's transaction", Opened::Writable,
         [](S& s, Path) {
             ASSERT_EQ(s.db.exec("BEGIN IMMEDIATE"), SQLITE_OK);
             s.compactFreePages();
         },
         "compaction runs in a transaction of its own"},
        {"compaction during a scan", Opened::Writable,
         [](S& s, Path) {
             scanFirstRecord(s, 0);
             s.compactFreePages();
         },
         "compaction runs with no scan under way"},
        {"a home value stored in a read-only file", Opened::ReadOnly,
         [](S& s, Path) {
             HomeValue homeValue;
             homeValue.setUnits(25'000'000);
             (void)s.storeHomeValue(2, homeValue);
         },
         "home values are stored in a writable file"},
        {"the upgrade inside the caller's transaction", Opened::Writable,
         [](S& s, Path) {
             ASSERT_EQ(s.db.exec("BEGIN IMMEDIATE"), SQLITE_OK);
             (void)s.upgradeToNewestFormat(kPortfolioFormatVersion);
         },
         "the upgrade is a transaction of its own"},
        {"list keys stored in a read-only file", Opened::ReadOnly,
         [](S& s, Path) { (void)s.storeListKeys(2, LoanRecord()); },
         "list keys are stored in a version-4 file"},
        {"a rate schedule stored in a read-only file", Opened::ReadOnly,
         [](S& s, Path) { (void)s.storeRateSchedule(2, RateSchedule{}); },
         "rate schedules are stored in a writable file"},
        {"a second opening", Opened::Writable, [](S& s, Path path) { (void)s.open(path, true); },
         "a store opens one file at a time"},
        {"an operation on a state that contradicts itself", Opened::Writable,
         [](S& s, Path) {
             s.current = 2; // readNext would go on after position 0
             std::int64_t version = 0;
             (void)s.formatVersion(version);
         },
         "holds\\(\\)"},
    };
    for (const MisplacedCall& c : calls) {
        SCOPED_TRACE(c.what);
        RecordStoreState state;
        open(state, c.opened == Opened::Writable);
        EXPECT_DEATH(c.call(state, path_), c.assertion);
    }
#endif
}

} // namespace
} // namespace quillon::testing
