// SPDX-License-Identifier: GPL-3.0-or-later
// The mark of a clean close: the change counter a file's header will hold after the mark's own
// commit, written as a writable store closes a file it left sound. The next opening that finds
// the counter as marked knows that nothing but Quillon changed the file since it was checked,
// and reads its list without a pass over the whole file. A crash, another program's commit or a
// file this session found damaged leaves the mark behind the counter, and the next opening
// checks the file in full.
#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string>

namespace quillon {

namespace {

// The change counter is 32 bits and wraps.
constexpr std::int64_t kCounterValues = std::int64_t{1} << 32;

} // namespace

void RecordStoreState::rememberOtherWriters() {
    int rc = SQLITE_OK;
    dataVersionAtOpening = db.queryInteger("PRAGMA data_version", rc, -1);
}

void RecordStoreState::markCleanClose() {
    // A damaged file is checked in full at every opening.
    if (!db || !writable || !recordsFinding.ok()) {
        return;
    }
    if (inTransaction()) {
        db.exec("ROLLBACK"); // closing takes back what was not committed
    }
    int rc = SQLITE_OK;
    // data_version moves with every other connection's commit, never with this one's.
    if (db.queryInteger("PRAGMA data_version", rc, -1) != dataVersionAtOpening || rc != SQLITE_OK) {
        return;
    }
    std::int64_t counter = 0;
    if (!changeCounter(file, counter).ok()) {
        return;
    }
    const std::int64_t mark = db.queryInteger("SELECT changecounter FROM cleanclose", rc, -1);
    if (rc != SQLITE_OK || mark == counter) {
        return; // unchanged since it was marked
    }
    // The mark's own commit moves the counter on by one. Should it fail, the next opening
    // checks the file in full, which is all a missing mark costs.
    const std::string write = "BEGIN IMMEDIATE; DELETE FROM cleanclose; INSERT INTO cleanclose "
                              "VALUES (" +
                              std::to_string((counter + 1) % kCounterValues) + "); COMMIT";
    if (db.exec(write.c_str()) != SQLITE_OK && inTransaction()) {
        db.exec("ROLLBACK");
    }
}

} // namespace quillon
