// SPDX-License-Identifier: GPL-3.0-or-later
// What a RecordStore holds between calls: the file, the connection and its statements, and
// where the reading stands. The store's source files share it (and its tests look into it);
// the store's interface stays record_store.hpp, and no other layer includes this.
//
// The reading is in one of three states (ReadingState), and the other fields agree with it in
// ways that holds() checks. Every operation that depends on them starts with assert(holds()),
// and a step of the store's own that needs more (no transaction open, a writable file, no scan
// under way) asserts that as well. A failed assertion is the store's own mistake: a debug build
// stops there instead of reading or writing in the wrong place later. Its caller's wrong calls
// (no current record, nothing open, a read-only file) are refused with their codes in every
// build, since the program acts on those codes.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "store/record_store.hpp"
#include "store/sqlite_handle.hpp"
#include "store/store_file.hpp"
#include "store/store_status.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quillon {

enum class ReadingState {
    // No file: no position to read on from, no current record, no scan, no mapping.
    Closed,
    // Open, no read of the file under way: the next readNext seeks again after `cursor`.
    Idle,
    // Open, one read of the file under way: `scan` stays stepped between calls of readNext
    // (on a read-only store for at most kScanBatch records) and holds SQLite's shared lock.
    Scanning,
};

// creation_and_copy.cpp: an empty portfolio of the newest format (its schema, no records) in a
// new file at `path`.
StoreStatus createEmptyPortfolio(const std::filesystem::path& path);

struct RecordStoreState {
    // Declared first so that it is closed last: closing a descriptor of the file drops the
    // fcntl locks SQLite holds on it.
    StoreFile file;
    // The name the file was opened by.
    std::filesystem::path openedName;
    sqlite::Connection db;
    // Steps through the records in physical order. It stays stepped between calls of readNext
    // and is reset by every other operation except the deletion of the current record, which
    // SQLite allows during a scan of the same table.
    sqlite::Statement scan;
    bool scanning = false;
    int scannedInBatch = 0;
    sqlite::Statement selectAt;
    sqlite::Statement insert;
    sqlite::Statement update;
    sqlite::Statement remove;
    sqlite::Statement versionQuery;
    // A record's home value, and whether there is a record: one statement per format version.
    // The version-2 ones are prepared once the file has the table.
    sqlite::Statement homeValueV1;
    sqlite::Statement homeValueV2;
    sqlite::Statement insertHomeValue;
    sqlite::Statement removeHomeValue;
    // A record's rate changes and plan: prepared once the file has their tables (version 3 on).
    sqlite::Statement rateChangesOf;
    sqlite::Statement ratePlanOf;
    sqlite::Statement insertRateChange;
    sqlite::Statement insertRatePlan;
    sqlite::Statement removeRateChanges;
    sqlite::Statement removeRatePlan;
    // A record's list keys, written with the record (format version 4).
    sqlite::Statement storeListKeysStatement;
    // One per side table: deletes the row of a record.
    std::vector<sqlite::Statement> removeSideRows;
    bool writable = false;
    RecordPosition cursor = 0;  // readNext goes on after this position
    RecordPosition current = 0; // the record last read or added
    // Highest position this store has handed out. Later adds go above it even when a
    // rollback has taken back the counter SQLite keeps.
    RecordPosition highestIssued = 0;
    // Where the reading stood when the caller's transaction began (RecordStore::begin), kept
    // while it lasts. Its rollback, the caller's or the one SQLite makes when a commit fails,
    // takes back the records added since and brings back those deleted: the store goes back to
    // this place rather than keep a current record that is gone, which the next save would not
    // find to mark.
    struct Place {
        RecordPosition cursor = 0;
        RecordPosition current = 0;
    };
    std::optional<Place> placeAtBegin;
    // SQLite's count of rows changed by the connection when the caller's transaction began:
    // while it has not moved, the transaction has written nothing and the file on disk is as
    // last committed.
    std::int64_t changesAtBegin = 0;
    // True only while compactFreePages commits.
    bool compacting = false;
    // True while the opening's reads go through a memory mapping.
    bool mapped = false;
    // The opening of a version-4 file checks what the list reads; the rest of the file's checks
    // (every page, the indexes, the records against their list keys) run before its first write.
    bool recordsUnchecked = false;
    // What that check found, once it has run and failed: every later write is refused with it.
    StoreStatus recordsFinding;
    // The list keys do not say what the records do (another program wrote records): the list is
    // read from the records until the keys are made again, which an opening for writing does.
    bool listKeysStale = false;
    // SQLite's count of other connections' commits when the opening's checks passed.
    std::int64_t dataVersionAtOpening = -1;

    // record_store_state.cpp: the state, its check, opening and closing.
    ReadingState reading() const;
    // Whether the fields agree with the reading state: for assert(holds()) on entry of every
    // operation that depends on them.
    bool holds() const;
    bool inTransaction() const;
    StoreStatus status(int rc) const;
    // Opens the file and the connection and prepares the statements, after the checks a file
    // from elsewhere must pass. On failure the state is left for close().
    StoreStatus open(const std::filesystem::path& path, bool forWriting,
                     const UndoQuestion* mayUndo = nullptr);
    // Opens the connection on the file `file` holds, under `path`, checks the file and prepares
    // the statements (open, after the checks that come before SQLite reads the file).
    StoreStatus connect(const std::filesystem::path& path, bool forWriting);
    // Closes the connection (rolling back a transaction still open) and the file.
    void close();
    // Closes the connection and its statements, and ends the mapping; the file stays held.
    void disconnect();
    // The next readNext seeks again from `cursor`.
    void endScan();
    // At the end of every operation: a transaction of the caller's that has ended without its
    // commit takes the reading back to placeAtBegin.
    void settleTransaction();
    // A statement that writes one row, stepped once: SQLITE_OK when it ran to its end.
    static int stepWrite(sqlite::Statement& statement);
    // Before every write: the checks the opening left (see recordsUnchecked); ok once they pass.
    StoreStatus checkBeforeFirstWrite();

    // leftover_journal.cpp: a journal beside the file, met before SQLite could play it back.
    // Ok when there is none, or none SQLite would play, or one the question lets it play.
    StoreStatus meetLeftoverJournal(const std::filesystem::path& path, bool forWriting,
                                    const UndoQuestion* mayUndo);

    // record_positions.cpp: whether an add failed because every position has been handed out.
    bool positionsExhausted();
    // Whether the positions handed out have gone above kRenumberAbove.
    bool positionsRunningOut(int& rc);

    // mapped_opening.cpp: the opening's reads through a memory mapping, guarded against a file
    // cut short meanwhile.
    void mapForOpening();
    void endMapping();
    // After the connection has closed.
    void closeMapping();

    // clean_close.cpp: the mark of a clean close, written as a writable file closes when no
    // other program changed it meanwhile.
    void rememberOtherWriters();
    void markCleanClose();

    // compaction.cpp: free pages given back in a transaction of their own.
    // Sets a writable connection up so that its commits give back no pages themselves.
    int prepareCompaction();
    void compactFreePages();
    void compactAfterOwnCommit();

    // format_upgrade.cpp: the file's format version and its upgrade.
    int formatVersion(std::int64_t& version);
    // Gives a writable file of an older `version` every side table it lacks, its list keys and
    // the newest version mark, in a transaction of its own, and prepares the statements.
    int upgradeToNewestFormat(std::int64_t version);

    // purge_rebuild.cpp: the opening's purge as a new file that moves over this one and that
    // the store goes on with: only the header, the live loans and their rows beside them are
    // written into it. When no new file can be made beside this one (a folder the user may not
    // write), nothing is removed and the file stays as it is.
    StoreStatus rebuildWithoutUnlisted(RecordPosition header);

    // list_keys.cpp: the side tables' statements of a writable file, and the list keys.
    int prepareSideTableStatements();
    // The list keys of every record, from the records (the upgrade).
    int fillListKeys();
    // The list keys made again from the records, in a transaction of their own.
    int rebuildListKeys();
    int storeListKeys(RecordPosition position, const LoanRecord& record);
    // Deletes the rows beside the record at `position`.
    int removeSideRowsOf(RecordPosition position);

    // home_values.cpp: the statements of the home-value table.
    int prepareHomeValueStatements();
    int storeHomeValue(RecordPosition position, const HomeValue& homeValue);

    // rate_schedules.cpp: the statements of the rate-change and plan tables.
    int prepareRateScheduleStatements();
    // The rows of `schedule` under `position`, replacing those there.
    int storeRateSchedule(RecordPosition position, const RateSchedule& schedule);
    // The schedule stored under `position` in a file of format `version` (empty before version
    // 3), with the statements prepared; Damaged for rows no loan can have.
    StoreStatus readRateScheduleRows(std::int64_t version, RecordPosition position,
                                     RateSchedule& schedule);
};

} // namespace quillon
