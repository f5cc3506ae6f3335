// SPDX-License-Identifier: GPL-3.0-or-later
// The opening's purge as a new file: what stays (the header, the live loans and their rows beside
// them) is written into a file of its own beside the portfolio, which then moves over the
// portfolio under its lock, and the store goes on with the new file.
//
// Removed in place, every superseded version would cost an update of each of the records'
// indexes, and the compaction after it would move the live records' pages down into the freed
// ones, journaling each page it moves: with three versions to a loan, the deletions and the
// move cost more than twenty times a read of the file. The new file costs one write of what
// stays. The portfolio itself is never written: up to the move it is the file it was, whole; from
// the move on it is the new one, complete and synced before it moved. A writer killed on the way
// leaves its new file behind under its temporary name, which the next replacement in the folder
// removes (file_replacement.hpp).
#include "store/file_replacement.hpp"
#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"
#include "store/sqlite_status.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace quillon {

namespace {

// The rows the purge keeps, by their position: the header's (at or below ?1, the first record)
// and the live loans'. The list keys name exactly the records (checked at the opening).
constexpr const char* kKept =
    " WHERE position IN (SELECT position FROM listkeys WHERE listed = 1 OR position <= ?1)";

// The change counter is 32 bits and wraps.
constexpr std::int64_t kCounterValues = std::int64_t{1} << 32;

// Before its move the new file has the mode SQLite gives new files; the move gives it the
// portfolio's.
constexpr mode_t kNewFileMode = 0644;

// The statements that take the records' indexes away: every schema statement after the table's
// is "CREATE INDEX name ON records (...)".
std::string dropRecordIndexes() {
    constexpr std::string_view kCreate = "CREATE INDEX ";
    std::string drops;
    const std::vector<std::string>& statements = schemaStatements();
    for (std::size_t i = 1; i < statements.size(); ++i) {
        const std::string_view statement = statements[i];
        assert(statement.starts_with(kCreate) && "the table's statement comes first");
        const std::string_view name =
            statement.substr(kCreate.size(), statement.find(' ', kCreate.size()) - kCreate.size());
        drops.append("DROP INDEX ").append(name).append("; ");
    }
    return drops;
}

// The records kept, each checked against its list keys as the check before a first write checks
// every record (a record whose bytes changed after a clean close is Damaged), written with the
// key columns derived from its bytes, as every add writes them.
StoreStatus copyKeptRecords(const sqlite::Connection& from, const sqlite::Connection& to,
                            RecordPosition header) {
    sqlite::Statement kept;
    sqlite::Statement insert;
    int rc = kept.prepare(from, "SELECT r.position, r.record, k.listed, k.titlekey, k.ratekey, "
                                "k.category, typeof(k.titlekey), typeof(k.ratekey) "
                                "FROM listkeys AS k CROSS JOIN records AS r "
                                "ON r.position = k.position "
                                "WHERE k.listed = 1 OR k.position <= ?1 ORDER BY k.position");
    if (rc != SQLITE_OK) {
        return fromSqlite(from.get(), rc);
    }
    rc = insert.prepare(to, insertRecordSql());
    if (rc != SQLITE_OK) {
        return fromSqlite(to.get(), rc);
    }
    kept.bindInteger(1, header);
    auto record = std::make_unique<LoanRecord>();
    while ((rc = kept.step()) == SQLITE_ROW) {
        const auto bytes = kept.columnBlob(1);
        if (bytes.size() != LoanRecord::kSize) {
            return {StoreError::Damaged};
        }
        record->setBytes(bytes);
        if (!listKeysRowMatches(kept, 2, *record)) {
            return {StoreError::Damaged};
        }
        insert.bindInteger(1, kept.columnInteger(0));
        bindRecord(insert, *record);
        if (const int written = RecordStoreState::stepWrite(insert); written != SQLITE_OK) {
            return fromSqlite(to.get(), written);
        }
    }
    return rc == SQLITE_DONE ? StoreStatus{} : fromSqlite(from.get(), rc);
}

// The rows of a side table kept, as they are stored.
int copyKeptRows(const sqlite::Connection& from, const sqlite::Connection& to, const char* table,
                 RecordPosition header) {
    sqlite::Statement rows;
    int rc = rows.prepare(from, std::string("SELECT * FROM ") + table + kKept);
    std::string values;
    for (int column = 1; rc == SQLITE_OK && column <= rows.columnCount(); ++column) {
        values += (column == 1 ? "?" : ", ?") + std::to_string(column);
    }
    sqlite::Statement insert;
    if (rc == SQLITE_OK) {
        rc = insert.prepare(to, std::string("INSERT INTO ") + table + " VALUES (" + values + ")");
    }
    if (rc == SQLITE_OK) {
        rows.bindInteger(1, header);
    }
    while (rc == SQLITE_OK && (rc = rows.step()) == SQLITE_ROW) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            insert.bindColumnOf(column + 1, rows, column);
        }
        rc = RecordStoreState::stepWrite(insert);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The new file at `temporary`, held open by `fresh`: every kept row, the position counter as
// high as the portfolio's (a position is never given out twice in a file) and the mark of a
// clean close for the counter its one commit leaves, so that the store goes on with it as with
// a file it has checked.
StoreStatus writeKeptInto(const sqlite::Connection& from, const std::filesystem::path& temporary,
                          const StoreFile& fresh, RecordPosition header,
                          RecordPosition highestIssued) {
    if (const StoreStatus made = createEmptyPortfolio(temporary); !made.ok()) {
        return made;
    }
    std::int64_t counter = 0;
    if (const StoreStatus read = changeCounter(fresh, counter); !read.ok()) {
        return read;
    }
    int rc = SQLITE_OK;
    const std::int64_t handedOut = std::max(
        highestIssued,
        from.queryInteger(
            "SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = 'records'", rc));
    if (rc != SQLITE_OK) {
        return fromSqlite(from.get(), rc);
    }
    sqlite::Connection to;
    rc = to.open(temporary.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        return fromSqlite(nullptr, rc);
    }
    // No journal: the new file is nobody's portfolio until it is complete and moves, and a
    // failure or a kill before that leaves it to be removed. The index builds sort with helper
    // threads, in a cache of 32 MiB: larger ones sort little faster and count against the
    // program's memory.
    rc = to.exec("PRAGMA synchronous = FULL; PRAGMA journal_mode = OFF; PRAGMA cache_size = "
                 "-32768; PRAGMA threads = 4; BEGIN IMMEDIATE");
    StoreStatus status = fromSqlite(to.get(), rc);
    // The records' indexes are made once their rows are in, each in one sorted pass, rather
    // than updated row by row; in the same transaction, so the new file has them when it is
    // complete.
    if (status.ok()) {
        status = fromSqlite(to.get(), to.exec(dropRecordIndexes().c_str()));
    }
    if (status.ok()) {
        status = copyKeptRecords(from, to, header);
    }
    for (std::size_t i = 1; status.ok() && i < schemaStatements().size(); ++i) {
        status = fromSqlite(to.get(), to.exec(schemaStatements()[i].c_str()));
    }
    for (const SideTable& table : sideTables()) {
        if (status.ok() && table.byPosition) {
            rc = copyKeptRows(from, to, table.name, header);
            status = fromSqlite(rc == SQLITE_OK ? to.get() : from.get(), rc);
        }
    }
    if (status.ok()) {
        const std::string marks = "UPDATE sqlite_sequence SET seq = " + std::to_string(handedOut) +
                                  " WHERE name = 'records'; INSERT INTO cleanclose VALUES (" +
                                  std::to_string((counter + 1) % kCounterValues) + "); COMMIT";
        status = fromSqlite(to.get(), to.exec(marks.c_str()));
    }
    return status; // closing the connection rolls back what was not committed
}

} // namespace

StoreStatus RecordStoreState::rebuildWithoutUnlisted(RecordPosition header) {
    assert(holds());
    assert(writable && !inTransaction() && reading() == ReadingState::Idle &&
           "the rebuild reads the file as committed, with no scan under way");
    endMapping();
    // The file itself is replaced, not a symbolic link that leads to it.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(openedName, error);
    FileReplacement replacement;
    if (error || replacement.beginOverLocked(target, file.descriptor(), kNewFileMode) != 0) {
        return {}; // no new file beside this one: the records stay until one can be made
    }
    const std::filesystem::path journal = replacement.temporary().string() + "-journal";
    // Locked from its making on, so that no other writer takes the new file once it has moved.
    StoreFile fresh;
    StoreStatus status = fresh.adopt(replacement.takeDescriptor());
    // No other writer commits to the portfolio while it is read and until it has been replaced:
    // a commit it made to the file it replaces would be lost.
    if (status.ok()) {
        status = this->status(db.exec("BEGIN IMMEDIATE"));
    }
    if (status.ok()) {
        status = writeKeptInto(db, replacement.temporary(), fresh, header, highestIssued);
    }
    // On disk before it moves, so that the name never leads to a file still partly in memory.
    if (status.ok() && ::fsync(fresh.descriptor()) != 0) {
        status = StoreStatus::fromErrno(errno);
    }
    if (status.ok()) {
        status = StoreStatus::fromErrno(replacement.commit(true));
    }
    if (inTransaction()) {
        db.exec("ROLLBACK"); // nothing was written to the portfolio
    }
    if (!status.ok()) {
        replacement.abandon();
        ::unlink(journal.c_str());
        if (status.error == StoreError::Damaged) {
            recordsFinding = status; // as the check before the first write finds it
            recordsUnchecked = false;
        }
        return status;
    }
    disconnect();
    // Positions read before are those of the new file too, but the reading starts again at the
    // first record, as the opening of a file does.
    cursor = 0;
    current = 0;
    // Closes the replaced file's descriptor, and its lock with it, after its connection.
    status = file.adopt(fresh.release());
    if (status.ok()) {
        status = connect(openedName, true);
    }
    // What is left to read at this opening is the list, a few pages of a table of its own.
    endMapping();
    // Every record of the new file was checked as it was written, and SQLite wrote every page.
    recordsUnchecked = false;
    return status;
}

} // namespace quillon
