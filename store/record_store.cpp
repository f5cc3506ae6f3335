// SPDX-License-Identifier: GPL-3.0-or-later
// The record store: the object, its opening and closing, the record operations and the
// transactions.
#include "store/record_store.hpp"

#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

namespace quillon {

namespace {

// Fills `record` from a result column that must hold exactly one record. A file cut short in
// place meanwhile (by a program that ignores the locks) reads as zeros past its new end, which
// SQLite takes for what they are when they fall on the last page of a record: the record read
// is refused unless the file still holds every page SQLite counts.
StoreStatus takeRecord(RecordStoreState& s, sqlite::Statement& statement, int column,
                       LoanRecord& record) {
    const auto bytes = statement.columnBlob(column);
    if (bytes.size() != LoanRecord::kSize) {
        return {StoreError::Damaged};
    }
    record.setBytes(bytes);
    // The header's count of pages is the last commit's: a transaction under way only adds to
    // the file until its own commit.
    std::int64_t pages = 0;
    std::int64_t fileSize = 0;
    if (const StoreStatus counted = committedPageCount(s.file, pages); !counted.ok()) {
        return counted;
    }
    if (const StoreStatus sized = s.file.size(fileSize); !sized.ok()) {
        return sized;
    }
    return pages * kPortfolioPageSize <= fileSize ? StoreStatus{}
                                                  : StoreStatus{StoreError::Damaged};
}

// Runs `writes` (SQLite's result codes) as one change: inside a transaction under a
// savepoint, so that a failing step takes back the steps before it and nothing else;
// outside one in a transaction of its own, where a single statement would have had its
// implicit one.
template <typename Writes> int asOneChange(const sqlite::Connection& db, Writes writes) {
    const bool own = sqlite3_get_autocommit(db.get()) != 0;
    int rc = db.exec(own ? "BEGIN IMMEDIATE" : "SAVEPOINT onechange");
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = writes();
    if (rc == SQLITE_OK) {
        rc = db.exec(own ? "COMMIT" : "RELEASE onechange");
    }
    if (rc != SQLITE_OK) {
        // A failure SQLite answered by rolling back the whole transaction leaves nothing
        // to take back here.
        if (own && sqlite3_get_autocommit(db.get()) == 0) {
            db.exec("ROLLBACK");
        } else if (!own) {
            db.exec("ROLLBACK TO onechange; RELEASE onechange");
        }
    }
    return rc;
}

// Inserts the record after the highest position handed out; SQLITE_OK and its position.
int insertRecord(RecordStoreState& s, const LoanRecord& record, RecordPosition& position) {
    const auto insertAt = [&](std::optional<RecordPosition> at) {
        sqlite::ResetOnExit reset(s.insert);
        if (at) {
            s.insert.bindInteger(1, *at);
        } else {
            s.insert.bindNull(1);
        }
        bindRecord(s.insert, record);
        return s.insert.step();
    };
    // After the last position there is none to count on to (SQLite's own answer then).
    if (s.highestIssued == std::numeric_limits<RecordPosition>::max()) {
        return SQLITE_FULL;
    }
    // The first add of a session lets SQLite count on from the file's own high mark.
    int rc = insertAt(s.highestIssued > 0 ? std::optional(s.highestIssued + 1) : std::nullopt);
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        rc = insertAt(std::nullopt); // another program wrote records despite the lock
    }
    if (rc != SQLITE_DONE) {
        return rc;
    }
    position = sqlite3_last_insert_rowid(s.db.get());
    return SQLITE_OK;
}

} // namespace

RecordStore::RecordStore() : state_(std::make_unique<RecordStoreState>()) {}

RecordStore::~RecordStore() {
    (void)close(); // closing always succeeds
}

StoreStatus RecordStore::finish(StoreStatus status) {
    state_->settleTransaction();
    last_ = status;
    return status;
}

StoreStatus RecordStore::requireOpen(bool forWriting) const {
    if (!state_->db) {
        return {StoreError::NotOpen};
    }
    if (forWriting && !state_->writable) {
        return {StoreError::ReadOnly};
    }
    return {};
}

bool RecordStore::isOpen() const {
    return static_cast<bool>(state_->db);
}

bool RecordStore::isReadOnly() const {
    return isOpen() && !state_->writable;
}

bool RecordStore::inTransaction() const {
    return state_->inTransaction();
}

RecordPosition RecordStore::currentPosition() const {
    assert(state_->holds());
    return state_->current;
}

StoreStatus RecordStore::open(const std::filesystem::path& path) {
    return openFile(path, true, nullptr);
}

StoreStatus RecordStore::open(const std::filesystem::path& path, const UndoQuestion& mayUndo) {
    return openFile(path, true, &mayUndo);
}

StoreStatus RecordStore::openReadOnly(const std::filesystem::path& path) {
    return openFile(path, false, nullptr);
}

StoreStatus RecordStore::openFile(const std::filesystem::path& path, bool writable,
                                  const UndoQuestion* mayUndo) {
    assert(state_->holds());
    if (isOpen()) {
        return finish({StoreError::AlreadyOpen});
    }
    const StoreStatus status = state_->open(path, writable, mayUndo);
    if (!status.ok()) {
        (void)close(); // closing always succeeds; the opening's failure is the news
    }
    return finish(status);
}

StoreStatus RecordStore::close() {
    state_->close();
    return finish({});
}

void RecordStore::rewind() {
    assert(state_->holds());
    state_->endScan();
    state_->cursor = 0;
    state_->current = 0;
}

StoreStatus RecordStore::readNext(LoanRecord& record) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    if (!s.scanning) {
        s.scan.bindInteger(1, s.cursor);
        s.scanning = true;
        s.scannedInBatch = 0;
    }
    const int rc = s.scan.step();
    if (rc == SQLITE_DONE) {
        s.endScan();
        s.endMapping();
        s.current = 0;
        return finish({StoreError::EndOfFile});
    }
    if (rc != SQLITE_ROW) {
        s.endScan();
        s.endMapping();
        return finish(s.status(rc));
    }
    const RecordPosition position = s.scan.columnInteger(0);
    // Positions only grow in physical order. A damaged tree can hand back one already passed,
    // and a scan that took it would never end.
    if (position <= s.cursor) {
        s.endScan();
        s.endMapping();
        s.current = 0;
        return finish({StoreError::Damaged});
    }
    const StoreStatus status = takeRecord(s, s.scan, 1, record);
    if (status.ok()) {
        s.cursor = position;
        s.current = position;
    }
    // A failed record is read again, and refused again, by the next call.
    if (!status.ok() || (!s.writable && ++s.scannedInBatch == kScanBatch)) {
        s.endScan();
    }
    if (!status.ok()) {
        s.endMapping();
    }
    return finish(status);
}

StoreStatus RecordStore::read(RecordPosition position, LoanRecord& record) {
    return readAt(position, record, Positioning::becomesCurrent);
}

StoreStatus RecordStore::peek(RecordPosition position, LoanRecord& record) {
    return readAt(position, record, Positioning::leavesCurrent);
}

StoreStatus RecordStore::readAt(RecordPosition position, LoanRecord& record,
                                Positioning positioning) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    s.endScan();
    s.endMapping();
    const bool becomesCurrent = positioning == Positioning::becomesCurrent;
    sqlite::ResetOnExit reset(s.selectAt);
    s.selectAt.bindInteger(1, position);
    const int rc = s.selectAt.step();
    if (rc == SQLITE_DONE) {
        if (becomesCurrent) {
            s.current = 0;
        }
        return finish({StoreError::RecordNotFound});
    }
    if (rc != SQLITE_ROW) {
        return finish(s.status(rc));
    }
    const StoreStatus status = takeRecord(s, s.selectAt, 0, record);
    if (status.ok() && becomesCurrent) {
        s.cursor = position;
        s.current = position;
    }
    return finish(status);
}

StoreStatus RecordStore::readWithSideRows(
    std::span<const RecordPosition> positions,
    const std::function<void(const LoanRecord&, const HomeValue&, const RateSchedule&)>& take) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    s.endScan();
    s.endMapping();
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc == SQLITE_OK && version >= kHomeValueFormatVersion) {
        rc = s.prepareHomeValueStatements();
    }
    if (rc == SQLITE_OK && version >= kRateScheduleFormatVersion) {
        rc = s.prepareRateScheduleStatements();
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    sqlite::Statement& homeQuery =
        version >= kHomeValueFormatVersion ? s.homeValueV2 : s.homeValueV1;
    // A transaction of the caller's already holds the read; otherwise each run is one of its own,
    // which reads and writes nothing else and ends before this returns.
    const bool ownReads = !s.inTransaction();
    auto record = std::make_unique<LoanRecord>();
    const auto readOne = [&](RecordPosition position) -> StoreStatus {
        HomeValue homeValue;
        {
            sqlite::ResetOnExit reset(s.selectAt);
            s.selectAt.bindInteger(1, position);
            const int step = s.selectAt.step();
            if (step == SQLITE_DONE) {
                s.current = 0;
                return {StoreError::RecordNotFound};
            }
            if (step != SQLITE_ROW) {
                return s.status(step);
            }
            if (StoreStatus taken = takeRecord(s, s.selectAt, 0, *record); !taken.ok()) {
                return taken;
            }
        }
        s.cursor = position;
        s.current = position;
        sqlite::ResetOnExit reset(homeQuery);
        homeQuery.bindInteger(1, position);
        const int step = homeQuery.step();
        if (step == SQLITE_DONE) {
            return {StoreError::RecordNotFound};
        }
        if (step != SQLITE_ROW) {
            return s.status(step);
        }
        homeValue.setUnits(homeQuery.columnInteger(0));
        RateSchedule schedule;
        if (StoreStatus read = s.readRateScheduleRows(version, position, schedule); !read.ok()) {
            return read;
        }
        take(*record, homeValue, schedule);
        return {};
    };
    for (std::size_t first = 0; first < positions.size(); first += kScanBatch) {
        if (ownReads && (rc = s.db.exec("BEGIN")) != SQLITE_OK) {
            return finish(s.status(rc));
        }
        StoreStatus status;
        const std::size_t end = std::min(positions.size(), first + kScanBatch);
        for (std::size_t i = first; i < end && status.ok(); ++i) {
            status = readOne(positions[i]);
        }
        // The run only read: its end releases the file's shared lock and cannot fail to keep
        // anything.
        if (ownReads) {
            (void)s.db.exec("ROLLBACK");
        }
        if (!status.ok()) {
            return finish(status);
        }
    }
    return finish({});
}

AddResult RecordStore::add(const LoanRecord& record) {
    return add(record, HomeValue{});
}

AddResult RecordStore::add(const LoanRecord& record, const HomeValue& homeValue) {
    return add(record, homeValue, RateSchedule{});
}

AddResult RecordStore::add(const LoanRecord& record, const HomeValue& homeValue,
                           const RateSchedule& schedule) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return {finish(status), 0};
    }
    RecordStoreState& s = *state_;
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return {finish(checked), 0};
    }
    s.endScan();
    s.endMapping();
    RecordPosition position = 0;
    // A writable file has every side table: it is upgraded to the newest version at its opening.
    const int rc = asOneChange(s.db, [&] {
        int step = insertRecord(s, record, position);
        // Without a value this clears a row that a foreign hand may have left at the new
        // position, so that the record never takes on a value it was not given.
        if (step == SQLITE_OK) {
            step = s.storeHomeValue(position, homeValue);
        }
        if (step == SQLITE_OK) {
            step = s.storeRateSchedule(position, schedule);
        }
        return step == SQLITE_OK ? s.storeListKeys(position, record) : step;
    });
    if (rc != SQLITE_OK) {
        // SQLite says the disk is full when it has no position left to give.
        const bool exhausted = (rc & 0xFF) == SQLITE_FULL && s.positionsExhausted();
        return {finish(exhausted ? StoreStatus{StoreError::NoPositionsLeft} : s.status(rc)), 0};
    }
    s.highestIssued = std::max(s.highestIssued, position);
    s.cursor = position;
    s.current = position;
    return {finish({}), position};
}

StoreStatus RecordStore::rewrite(const LoanRecord& record) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    if (s.current == 0) {
        return finish({StoreError::NoCurrentRecord});
    }
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return finish(checked);
    }
    s.endScan();
    s.endMapping();
    bool found = false;
    const int rc = asOneChange(s.db, [&] {
        sqlite::ResetOnExit reset(s.update);
        s.update.bindInteger(1, s.current);
        bindRecord(s.update, record);
        int step = s.update.step();
        if (step != SQLITE_DONE) {
            return step;
        }
        found = sqlite3_changes(s.db.get()) != 0;
        return found ? s.storeListKeys(s.current, record) : SQLITE_OK;
    });
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    if (!found) {
        s.current = 0;
        return finish({StoreError::RecordNotFound});
    }
    s.compactAfterOwnCommit();
    return finish({});
}

StoreStatus RecordStore::deleteCurrent() {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    if (s.current == 0) {
        return finish({StoreError::NoCurrentRecord});
    }
    // Outside a transaction a stepped scan would hold back the deletion's own commit.
    if (!inTransaction()) {
        s.endScan();
    }
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return finish(checked);
    }
    bool removed = false;
    const auto removeWithSideRows = [&] {
        s.remove.bindInteger(1, s.current);
        const int step = RecordStoreState::stepWrite(s.remove);
        removed = sqlite3_changes(s.db.get()) > 0;
        return step == SQLITE_OK ? s.removeSideRowsOf(s.current) : step;
    };
    // In a transaction the steps run without a savepoint of their own, which would copy every
    // page the deletion touches once more: should a later one fail, the record is gone and rows
    // beside it stay behind without it, which reading ignores and the next purge deletes.
    const int rc = inTransaction() ? removeWithSideRows() : asOneChange(s.db, removeWithSideRows);
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    s.current = 0;
    s.compactAfterOwnCommit();
    return finish(removed ? StoreStatus{} : StoreStatus{StoreError::RecordNotFound});
}

StoreStatus RecordStore::begin() {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (inTransaction()) {
        return finish({StoreError::TransactionActive});
    }
    // IMMEDIATE takes the write lock now, so the wait happens here and not at the first write.
    RecordStoreState& s = *state_;
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return finish(checked);
    }
    s.endScan();
    const int rc = s.db.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        s.placeAtBegin = RecordStoreState::Place{s.cursor, s.current};
        s.changesAtBegin = sqlite3_total_changes64(s.db.get());
    }
    return finish(s.status(rc));
}

StoreStatus RecordStore::commit() {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (!inTransaction()) {
        return finish({StoreError::NoTransaction});
    }
    state_->endScan();
    state_->endMapping();
    const StoreStatus committed = state_->status(state_->db.exec("COMMIT"));
    if (committed.ok()) {
        state_->placeAtBegin.reset();
        state_->compactFreePages();
    }
    return finish(committed);
}

StoreStatus RecordStore::rollback() {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (!inTransaction()) {
        return finish({});
    }
    state_->endScan();
    state_->endMapping();
    return finish(state_->status(state_->db.exec("ROLLBACK")));
}

} // namespace quillon
