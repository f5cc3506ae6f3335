// SPDX-License-Identifier: GPL-3.0-or-later
// The list keys a version-4 file keeps beside its records, written with every record, and what
// is read through them: the list of live loans and the opening's purge, neither of which reads
// a record. A record's row says whether it is a live loan and holds the keys the list shows, so
// the list of 100,000 loans reads some megabytes instead of the 1.4 GB of their records.
#include "core/fixed_text.hpp"
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>

namespace quillon {

namespace {

// Rows of the list read in one read of the file: SQLite's shared lock is held a few
// milliseconds at a time, as for a scan of the records (kScanBatch).
constexpr int kListBatch = 4096;

bool isLiveLoan(const LoanRecord& record) {
    return record.deleted() == 0 && !isBlank(record.title());
}

// The first record in physical order, the header, which is never listed or purged: 0 when the
// file has no records.
RecordPosition headerPosition(const sqlite::Connection& db, int& rc) {
    return db.queryInteger("SELECT coalesce(min(position), 0) FROM records", rc);
}

} // namespace

int RecordStoreState::prepareSideTableStatements() {
    assert(writable && "only a writable file writes its side tables");
    int rc = prepareHomeValueStatements();
    if (rc == SQLITE_OK) {
        rc = prepareRateScheduleStatements();
    }
    if (rc == SQLITE_OK) {
        rc = storeListKeysStatement.prepare(
            db, "INSERT OR REPLACE INTO listkeys (position, listed, titlekey, ratekey, category) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
    }
    removeSideRows.clear();
    for (const SideTable& table : sideTables()) {
        if (rc == SQLITE_OK && table.byPosition) {
            rc = removeSideRows.emplace_back().prepare(db, std::string("DELETE FROM ") +
                                                               table.name + " WHERE position = ?1");
        }
    }
    return rc;
}

int RecordStoreState::storeListKeys(RecordPosition position, const LoanRecord& record) {
    assert(writable && storeListKeysStatement && "list keys are stored in a version-4 file");
    sqlite::Statement& statement = storeListKeysStatement;
    // Texts are bound in place: they must outlive the step.
    const std::string titleKey(trimmedRight(record.titleKey()));
    const std::string rateKey(trimmedRight(record.rateKey()));
    statement.bindInteger(1, position);
    statement.bindInteger(2, isLiveLoan(record) ? 1 : 0);
    statement.bindText(3, titleKey);
    statement.bindText(4, rateKey);
    statement.bindInteger(5, record.termYears());
    return stepWrite(statement);
}

int RecordStoreState::removeSideRowsOf(RecordPosition position) {
    int rc = SQLITE_OK;
    for (sqlite::Statement& removal : removeSideRows) {
        if (rc == SQLITE_OK) {
            removal.bindInteger(1, position);
            rc = stepWrite(removal);
        }
    }
    return rc;
}

int RecordStoreState::fillListKeys() {
    sqlite::Statement records;
    int rc = records.prepare(db, "SELECT position, record FROM records ORDER BY position");
    auto record = std::make_unique<LoanRecord>();
    while (rc == SQLITE_OK && (rc = records.step()) == SQLITE_ROW) {
        const auto bytes = records.columnBlob(1);
        if (bytes.size() != LoanRecord::kSize) {
            return SQLITE_CORRUPT; // the checks before the upgrade refuse such a file
        }
        record->setBytes(bytes);
        rc = storeListKeys(records.columnInteger(0), *record);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int RecordStoreState::rebuildListKeys() {
    assert(writable && !inTransaction() && "the keys are made again in a transaction of their own");
    int rc = db.exec("BEGIN IMMEDIATE; DELETE FROM listkeys");
    if (rc == SQLITE_OK) {
        rc = fillListKeys();
    }
    if (rc == SQLITE_OK) {
        rc = db.exec("COMMIT");
    }
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db.get()) == 0) {
        db.exec("ROLLBACK");
    }
    if (rc == SQLITE_OK) {
        listKeysStale = false;
    }
    return rc;
}

StoreStatus RecordStore::readListedLoans(std::vector<ListedLoan>& loans) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    rewind();
    if (version < kListKeysFormatVersion || s.listKeysStale) {
        auto record = std::make_unique<LoanRecord>();
        StoreStatus status = readNext(*record); // the header: passed over
        while (status.ok() && (status = readNext(*record)).ok()) {
            if (isLiveLoan(*record)) {
                loans.push_back({currentPosition(), std::string(trimmedRight(record->titleKey())),
                                 std::string(trimmedRight(record->rateKey())),
                                 record->termYears()});
            }
        }
        return finish(status.error == StoreError::EndOfFile ? StoreStatus{} : status);
    }
    RecordPosition after = headerPosition(s.db, rc);
    sqlite::Statement batch;
    if (rc == SQLITE_OK) {
        rc = batch.prepare(s.db, "SELECT position, titlekey, ratekey, category FROM listkeys "
                                 "WHERE listed = 1 AND position > ?1 ORDER BY position LIMIT ?2");
    }
    for (bool more = true; rc == SQLITE_OK && more;) {
        sqlite::ResetOnExit reset(batch);
        batch.bindInteger(1, after);
        batch.bindInteger(2, kListBatch);
        int rows = 0;
        while ((rc = batch.step()) == SQLITE_ROW) {
            after = batch.columnInteger(0);
            loans.push_back({after, batch.columnText(1), batch.columnText(2),
                             static_cast<std::int32_t>(batch.columnInteger(3))});
            ++rows;
        }
        more = rows == kListBatch;
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    return finish(s.status(rc));
}

StoreStatus RecordStore::readLastPayoff(std::int32_t& payoff) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    sqlite::Statement last;
    int rc = last.prepare(s.db, "SELECT record FROM records ORDER BY position DESC LIMIT 1");
    if (rc == SQLITE_OK) {
        rc = last.step();
    }
    if (rc == SQLITE_DONE) {
        payoff = 0;
        return finish({});
    }
    if (rc != SQLITE_ROW) {
        return finish(s.status(rc));
    }
    const auto bytes = last.columnBlob(0);
    if (bytes.size() != LoanRecord::kSize) {
        return finish({StoreError::Damaged});
    }
    auto record = std::make_unique<LoanRecord>();
    record->setBytes(bytes);
    payoff = record->payoffPeriod();
    return finish({});
}

StoreStatus RecordStore::purgeUnlisted(bool& renumbered, const std::function<bool()>& mayRemove) {
    assert(state_->holds());
    renumbered = false;
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    if (inTransaction()) {
        return finish({StoreError::TransactionActive});
    }
    RecordStoreState& s = *state_;
    s.endScan();
    int rc = SQLITE_OK;
    RecordPosition header = headerPosition(s.db, rc);
    // Whether there is anything to do, from the list keys alone: most openings write nothing,
    // and so need no check of the records (checkBeforeFirstWrite).
    std::string pending =
        "SELECT EXISTS (SELECT 1 FROM listkeys WHERE listed = 0 AND position > ?1)";
    for (const SideTable& table : sideTables()) {
        if (!table.byPosition || std::string_view(table.name) == "listkeys") {
            continue;
        }
        pending += std::string(" OR EXISTS (SELECT 1 FROM ") + table.name +
                   " WHERE position NOT IN (SELECT position FROM listkeys))";
    }
    sqlite::Statement anything;
    if (rc == SQLITE_OK) {
        rc = anything.prepare(s.db, pending);
    }
    bool toRemove = false;
    if (rc == SQLITE_OK) {
        anything.bindInteger(1, header);
        rc = anything.step();
        toRemove = rc == SQLITE_ROW && anything.columnInteger(0) != 0;
        rc = rc == SQLITE_ROW ? SQLITE_OK : rc;
        anything.reset();
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    const bool runningOut = s.positionsRunningOut(rc);
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    // A failed check of this session refuses every write, the purge's new file too.
    if (!s.recordsFinding.ok()) {
        return finish(s.recordsFinding);
    }
    // Asked before anything is written, so that a copy kept now is the file as committed.
    const bool removing = toRemove && mayRemove();
    if (!removing && !runningOut) {
        return finish({});
    }
    StoreStatus status;
    if (runningOut) {
        status = begin();
        if (status.ok()) {
            status = renumberIfRunningOut(renumbered);
        }
        if (status.ok()) {
            status = commit();
        }
        if (!status.ok()) {
            (void)rollback(); // without a transaction there is nothing to roll back
            renumbered = false;
        }
        if (status.ok() && renumbered) {
            header = headerPosition(s.db, rc);
            status = s.status(rc);
        }
    }
    // Everything is found through the list keys, which name exactly the records: the new file
    // holds what they list and the header, with the rows beside them.
    if (status.ok() && removing) {
        status = s.rebuildWithoutUnlisted(header);
    }
    s.cursor = 0;
    s.current = 0;
    return finish(status);
}

} // namespace quillon
