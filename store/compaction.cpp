// SPDX-License-Identifier: GPL-3.0-or-later
// Free pages given back to the file system in a transaction of their own.
//
// A commit that frees pages still in use at its start (the purge's deletions) would journal
// every page that auto-vacuum moves into them, the whole file over; so commits give back
// nothing, and the store compacts right after, when the free pages no longer hold anything a
// rollback needs.
#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string>

namespace quillon {

namespace {

// SQLite's autovacuum callback: how many free pages a commit gives back to the file system.
unsigned int pagesToGiveBack(void* compacting, const char*, unsigned int, unsigned int freePages,
                             unsigned int) {
    return *static_cast<const bool*>(compacting) ? freePages : 0;
}

} // namespace

int RecordStoreState::prepareCompaction() {
    assert(holds());
    assert(writable && "only a writable store compacts");
    // Deleted records' pages are not zeroed as they are freed (SQLite's Debian build zeroes
    // them by default, writing and journaling each one): the compaction after the commit
    // overwrites or cuts off every free page, and FAST still clears what a deletion leaves
    // inside pages kept in use.
    const int rc = db.exec("PRAGMA secure_delete = FAST");
    if (rc != SQLITE_OK) {
        return rc;
    }
    return sqlite3_autovacuum_pages(db.get(), pagesToGiveBack, &compacting, nullptr);
}

// SQLite moves the pages at the end of the file into the free ones and truncates the file.
// The free pages held nothing committed, so only the moved pages go to the journal. A crash in
// between loses nothing: the commit before is durable and the next commit compacts again. A
// failure here (the file busy, the disk full) leaves the file larger, not wrong, and is not the
// commit's failure.
void RecordStoreState::compactFreePages() {
    assert(holds());
    // Its own BEGIN would fail inside a caller's transaction, and its ROLLBACK would then take
    // back the caller's writes.
    assert(writable && !inTransaction() && "compaction runs in a transaction of its own");
    // SQLite commits a write made outside a transaction only once no statement is active.
    assert(reading() == ReadingState::Idle && "compaction runs with no scan under way");
    int rc = SQLITE_OK;
    if (db.queryInteger("PRAGMA freelist_count", rc) == 0 || rc != SQLITE_OK) {
        return;
    }
    compacting = true;
    // Rewriting the application id unchanged makes it a write transaction, which SQLite
    // compacts as it commits.
    const std::string compact =
        "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kPortfolioApplicationId) +
        "; COMMIT";
    if (db.exec(compact.c_str()) != SQLITE_OK && sqlite3_get_autocommit(db.get()) == 0) {
        db.exec("ROLLBACK");
    }
    compacting = false;
}

// A write outside a transaction was committed on its own.
void RecordStoreState::compactAfterOwnCommit() {
    if (!inTransaction()) {
        compactFreePages();
    }
}

} // namespace quillon
