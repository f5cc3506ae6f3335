// SPDX-License-Identifier: GPL-3.0-or-later
// The format version of an open portfolio and its upgrade to the newest.
#include "store/format_upgrade.hpp"

#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string>

namespace quillon {

// Upgrading from 2 to 4 skips the tables of version 2 and creates those of 3 and 4; after the
// first failure the loop creates nothing more and that code is returned.
int addSideTables(const sqlite::Connection& db, std::int64_t fromVersion, std::int64_t toVersion) {
    int rc = SQLITE_OK;
    for (const SideTable& table : sideTables()) {
        if (rc == SQLITE_OK && table.formatVersion > fromVersion &&
            table.formatVersion <= toVersion) {
            rc = db.exec(table.statement().c_str());
        }
    }
    return rc;
}

int RecordStoreState::formatVersion(std::int64_t& version) {
    assert(holds());
    assert(reading() != ReadingState::Closed && "only an open file has a version");
    // Left stepped, the query would go on from its old row at the next call instead of reading
    // anew.
    sqlite::ResetOnExit reset(versionQuery);
    const int rc = versionQuery.step();
    if (rc != SQLITE_ROW) {
        return rc;
    }
    version = versionQuery.columnInteger(0);
    return SQLITE_OK;
}

int RecordStoreState::upgradeToNewestFormat(std::int64_t version) {
    assert(writable && !inTransaction() && "the upgrade is a transaction of its own");
    // IMMEDIATE takes the write lock now, so a competing writer is met before anything has
    // changed.
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = addSideTables(db, version, kNewestFormatVersion);
    // SQLite compiles statements against the schema, so the tables must exist first.
    if (rc == SQLITE_OK) {
        rc = prepareSideTableStatements();
    }
    if (rc == SQLITE_OK) {
        rc = fillListKeys();
    }
    if (rc == SQLITE_OK) {
        rc = db.exec(("PRAGMA user_version = " + std::to_string(kNewestFormatVersion)).c_str());
    }
    if (rc == SQLITE_OK) {
        rc = db.exec("COMMIT");
    }
    // Some errors make SQLite roll back by itself, while a busy COMMIT leaves the transaction
    // open; rc keeps the original error.
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db.get()) == 0) {
        db.exec("ROLLBACK");
    }
    return rc;
}

} // namespace quillon
