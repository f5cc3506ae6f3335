// SPDX-License-Identifier: GPL-3.0-or-later
// New portfolios and copies of one: whole files written under a temporary name and moved into
// place (see writeByReplacing).
#include "store/format_upgrade.hpp"
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"
#include "store/sqlite_status.hpp"

#include <cassert>
#include <string>

namespace quillon {

// Builds portfolio files, either empty, filled by a callback or copied from an open store. Both
// create and copyTo give writeByReplacing a function that writes a complete file under a temporary
// name, and report its failure as their own status. createEmptyPortfolio lays down the settings
// and tables that create then opens as a store, while copyTo fills its file through SQLite's
// backup interface and needs no schema step. copyTo works only outside a transaction and after the
// source has passed its check.
StoreStatus createEmptyPortfolio(const std::filesystem::path& path) {
    sqlite::Connection db;
    int rc = db.open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        return fromSqlite(nullptr, rc);
    }
    // Page size and auto-vacuum must be set before the first table exists. With
    // auto-vacuum every commit that frees pages gives them back to the file system.
    const std::string setup = "PRAGMA page_size = " + std::to_string(kPortfolioPageSize) +
                              "; PRAGMA auto_vacuum = FULL; PRAGMA synchronous = FULL;"
                              " PRAGMA journal_mode = DELETE; PRAGMA application_id = " +
                              std::to_string(kPortfolioApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kNewestFormatVersion);
    rc = db.exec(setup.c_str());
    if (rc == SQLITE_OK) {
        rc = createSchema(db);
    }
    if (rc == SQLITE_OK) {
        // The setup above already stamps the file with the newest format version, so the side
        // tables between the base format and that version have to be added before the file is
        // used.
        rc = addSideTables(db, kPortfolioFormatVersion, kNewestFormatVersion);
    }
    return fromSqlite(db.get(), rc);
}

StoreStatus RecordStore::create(const std::filesystem::path& path, CreateMode mode) {
    // A fill that does nothing and succeeds leaves the portfolio empty.
    return create(path, mode, [](RecordStore&) { return StoreStatus{}; });
}

StoreStatus RecordStore::create(const std::filesystem::path& path, CreateMode mode,
                                const std::function<StoreStatus(RecordStore&)>& fill) {
    return writeByReplacing(path, mode == CreateMode::ReplaceExisting,
                            [&fill](const std::filesystem::path& temporary) -> StoreStatus {
                                if (const StoreStatus made = createEmptyPortfolio(temporary);
                                    !made.ok()) {
                                    return made;
                                }
                                RecordStore store;
                                StoreStatus status = store.open(temporary);
                                if (status.ok()) {
                                    status = fill(store);
                                }
                                // The store is closed even when opening or filling failed, so it
                                // no longer has the temporary file open when the function returns.
                                // The first failure is the one reported; a failed close counts
                                // only if everything before it succeeded.
                                const StoreStatus closed = store.close();
                                return status.ok() ? closed : status;
                            });
}

StoreStatus RecordStore::copyFile(const std::filesystem::path& source,
                                  const std::filesystem::path& target) {
    RecordStore store;
    // Opened read-only, since copying has no need to write to the source.
    const StoreStatus opened = store.openReadOnly(source);
    return opened.ok() ? store.copyTo(target) : opened;
}

StoreStatus RecordStore::copyTo(const std::filesystem::path& target) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    // Refused while a transaction is open, so that uncommitted changes never end up in a copy.
    if (inTransaction()) {
        return finish({StoreError::TransactionActive});
    }
    RecordStoreState& s = *state_;
    // Copying a portfolio onto itself succeeds with nothing done. This has to be settled before
    // writeByReplacing, which would put a new file in place of the one this store has open.
    if (s.file.isSameFile(target)) {
        return finish({});
    }
    // A copy is a portfolio checked in full, as one opened for writing is at its first write.
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return finish(checked);
    }
    s.endScan();
    s.endMapping();
    // A borrowed handle: the store's connection still owns it and must stay open until the backup
    // has finished.
    sqlite3* source = s.db.get();
    return finish(writeByReplacing(
        target, true, [source](const std::filesystem::path& temporary) -> StoreStatus {
            sqlite::Connection copy;
            int rc = copy.open(temporary.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (rc != SQLITE_OK) {
                return fromSqlite(nullptr, rc);
            }
            // Full synchronisation has SQLite flush the copy to disk as it commits, before the
            // file takes the target's name.
            rc = copy.exec("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE");
            if (rc != SQLITE_OK) {
                return fromSqlite(copy.get(), rc);
            }
            sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
            if (backup == nullptr) {
                // When a backup cannot be started, SQLite leaves the error in the destination
                // connection, so it is read from the copy and not from the source.
                return fromSqlite(copy.get(), sqlite3_errcode(copy.get()));
            }
            // A page count of -1 copies all pages in a single step. Success is SQLITE_DONE here,
            // not SQLITE_OK.
            const int stepped = sqlite3_backup_step(backup, -1);
            // Called whatever the step returned, because it releases the backup. The step's own
            // code must be kept: after a step that gave SQLITE_BUSY, finish can still return
            // SQLITE_OK, and rc alone would pass an incomplete copy as good.
            rc = sqlite3_backup_finish(backup);
            return fromSqlite(copy.get(), stepped != SQLITE_DONE ? stepped : rc);
        }));
}

} // namespace quillon
