// SPDX-License-Identifier: GPL-3.0-or-later
// The store's state: its reading state and the check of its fields, its opening and closing.
#include "store/record_store_state.hpp"

#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/sqlite_status.hpp"

#include <cassert>

namespace quillon {

namespace {

// What holds in either open state.
bool holdsWhileOpen(const RecordStoreState& s) {
    // The descriptor outlives the connection: closing it first would drop SQLite's locks.
    return s.file.isOpen() &&
           // The current record is the one readNext goes on after, when there is one.
           (s.current == 0 || s.current == s.cursor) &&
           // A read-only store refuses to begin.
           (s.writable || !s.inTransaction()) &&
           // The place a transaction began at is kept only while it lasts.
           (!s.placeAtBegin || s.inTransaction()) &&
           // Every add ends the mapping first: it lasts no longer than the opening's pass.
           (!s.mapped || s.highestIssued == 0);
}

int prepareStatements(RecordStoreState& s) {
    int rc = s.scan.prepare(
        s.db, "SELECT position, record FROM records WHERE position > ?1 ORDER BY position");
    if (rc == SQLITE_OK) {
        rc = s.selectAt.prepare(s.db, "SELECT record FROM records WHERE position = ?1");
    }
    if (rc == SQLITE_OK) {
        rc = s.versionQuery.prepare(s.db, "PRAGMA user_version");
    }
    if (rc == SQLITE_OK) {
        rc = s.homeValueV1.prepare(s.db, "SELECT 0 FROM records WHERE position = ?1");
    }
    if (rc == SQLITE_OK && s.writable) {
        rc = s.insert.prepare(s.db, insertRecordSql());
    }
    if (rc == SQLITE_OK && s.writable) {
        rc = s.update.prepare(s.db, updateRecordSql());
    }
    if (rc == SQLITE_OK && s.writable) {
        rc = s.remove.prepare(s.db, "DELETE FROM records WHERE position = ?1");
    }
    return rc;
}

} // namespace

ReadingState RecordStoreState::reading() const {
    if (!db) {
        return ReadingState::Closed;
    }
    return scanning ? ReadingState::Scanning : ReadingState::Idle;
}

bool RecordStoreState::holds() const {
    if (compacting) {
        return false; // only inside compactFreePages
    }
    switch (reading()) {
    case ReadingState::Closed:
        return !scanning && !mapped && !writable && !file.isOpen() && cursor == 0 && current == 0 &&
               highestIssued == 0 && !placeAtBegin && !recordsUnchecked && recordsFinding.ok() &&
               !listKeysStale;
    case ReadingState::Idle:
        return holdsWhileOpen(*this) && !scan.isStepped();
    case ReadingState::Scanning:
        // A read-only scan ends its read at the end of a batch, a writable one runs on.
        return holdsWhileOpen(*this) && scan.isStepped() &&
               (writable ? scannedInBatch == 0
                         : scannedInBatch > 0 && scannedInBatch < RecordStore::kScanBatch);
    }
    return false;
}

bool RecordStoreState::inTransaction() const {
    return db && sqlite3_get_autocommit(db.get()) == 0;
}

StoreStatus RecordStoreState::status(int rc) const {
    return fromSqlite(db.get(), rc);
}

StoreStatus RecordStoreState::open(const std::filesystem::path& path, bool forWriting,
                                   const UndoQuestion* mayUndo) {
    assert(holds());
    assert(reading() == ReadingState::Closed && "a store opens one file at a time");
    StoreStatus opened =
        file.open(path, forWriting ? StoreFile::Access::ReadWrite : StoreFile::Access::Read);
    if (!opened.ok()) {
        return opened;
    }
    // Random bytes and other programs' databases are refused before SQLite reads a page.
    opened = checkFileHeader(file);
    if (!opened.ok()) {
        return opened;
    }
    // A writable connection plays a hot journal back at its first read, unchecked.
    opened = meetLeftoverJournal(path, forWriting, mayUndo);
    if (!opened.ok()) {
        return opened;
    }
    opened = connect(path, forWriting);
    if (opened.ok()) {
        openedName = path;
    }
    return opened;
}

StoreStatus RecordStoreState::connect(const std::filesystem::path& path, bool forWriting) {
    const int flags = forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    int rc = db.open(path.string(), flags | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        return fromSqlite(nullptr, rc);
    }
    harden(db);
    // Not for a file taken on after positions were handed out (the purge's new file after a
    // renumbering): the mapping ends before the first add.
    if (highestIssued == 0) {
        mapForOpening();
    }
    OpeningFindings findings;
    StoreStatus opened = checkPortfolio(db, file, findings);
    if (!opened.ok()) {
        return opened;
    }
    recordsUnchecked = findings.recordsUnchecked;
    listKeysStale = findings.listKeysStale;
    writable = forWriting;
    rc = db.exec(writable ? "PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE"
                          : "PRAGMA query_only = ON");
    if (rc == SQLITE_OK && writable) {
        rc = prepareCompaction();
    }
    if (rc == SQLITE_OK) {
        rc = prepareStatements(*this);
    }
    // A file opened for writing is brought to the newest version once, checked in full before
    // (every file of an older version is), so that every write keeps its list keys.
    std::int64_t version = 0;
    if (rc == SQLITE_OK && writable) {
        rc = formatVersion(version);
    }
    if (rc == SQLITE_OK && writable) {
        rc = version < kNewestFormatVersion ? upgradeToNewestFormat(version)
                                            : prepareSideTableStatements();
    }
    if (rc == SQLITE_OK && writable && listKeysStale) {
        rc = rebuildListKeys();
    }
    if (rc == SQLITE_OK) {
        rememberOtherWriters();
    }
    return status(rc);
}

StoreStatus RecordStoreState::checkBeforeFirstWrite() {
    if (recordsUnchecked) {
        // The pass over the whole file reads with system calls: mapped, its pages would stay
        // counted as the program's memory.
        endMapping();
        recordsFinding = checkRecords(db);
        bool match = false;
        if (recordsFinding.ok()) {
            recordsFinding = listKeysMatchRecords(db, match);
        }
        // The file was closed clean with keys that matched: bytes changed since, not by SQLite.
        if (recordsFinding.ok() && !match) {
            recordsFinding = {StoreError::Damaged};
        }
        recordsUnchecked = false;
    }
    return recordsFinding;
}

void RecordStoreState::close() {
    endScan(); // a stepped read would keep the mark's commit from taking the file's lock
    markCleanClose();
    disconnect();
    file.close();
    openedName.clear();
    writable = false;
    cursor = 0;
    current = 0;
    placeAtBegin.reset();
    recordsUnchecked = false;
    recordsFinding = {};
    listKeysStale = false;
    dataVersionAtOpening = -1;
    // The next session counts on from its file's own high mark.
    highestIssued = 0;
    assert(holds());
}

void RecordStoreState::disconnect() {
    scanning = false;
    scannedInBatch = 0;
    scan.finalize();
    selectAt.finalize();
    insert.finalize();
    update.finalize();
    remove.finalize();
    versionQuery.finalize();
    homeValueV1.finalize();
    homeValueV2.finalize();
    insertHomeValue.finalize();
    removeHomeValue.finalize();
    rateChangesOf.finalize();
    ratePlanOf.finalize();
    insertRateChange.finalize();
    insertRatePlan.finalize();
    removeRateChanges.finalize();
    removeRatePlan.finalize();
    storeListKeysStatement.finalize();
    removeSideRows.clear();
    db.close(); // rolls back an open transaction
    closeMapping();
}

void RecordStoreState::endScan() {
    if (scanning) {
        scan.reset();
        scanning = false;
    }
}

void RecordStoreState::settleTransaction() {
    if (placeAtBegin && !inTransaction()) {
        endScan();
        cursor = placeAtBegin->cursor;
        current = placeAtBegin->current;
        placeAtBegin.reset();
    }
}

int RecordStoreState::stepWrite(sqlite::Statement& statement) {
    sqlite::ResetOnExit reset(statement);
    const int rc = statement.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace quillon
