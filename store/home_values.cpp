// SPDX-License-Identifier: GPL-3.0-or-later
// The home values a version-2 file keeps beside its records, under the records' positions.
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <cassert>

namespace quillon {

StoreStatus RecordStore::readHomeValue(RecordPosition position, HomeValue& homeValue) {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(false); !status.ok()) {
        return finish(status);
    }
    RecordStoreState& s = *state_;
    // Another statement on the same connection: a scan under way stays stepped.
    std::int64_t version = 0;
    int rc = s.formatVersion(version);
    if (rc == SQLITE_OK && version >= kHomeValueFormatVersion) {
        rc = s.prepareHomeValueStatements();
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    sqlite::Statement& query = version >= kHomeValueFormatVersion ? s.homeValueV2 : s.homeValueV1;
    sqlite::ResetOnExit reset(query);
    query.bindInteger(1, position);
    rc = query.step();
    if (rc == SQLITE_DONE) {
        return finish({StoreError::RecordNotFound});
    }
    if (rc != SQLITE_ROW) {
        return finish(s.status(rc));
    }
    homeValue.setUnits(query.columnInteger(0));
    return finish({});
}

// Once per opening, after the file has its home-value table (a rollback can take the table
// back; the statements are then used again only when the file has it again).
int RecordStoreState::prepareHomeValueStatements() {
    assert(holds());
    assert(reading() != ReadingState::Closed && "statements are prepared on an open file");
    if (homeValueV2) {
        return SQLITE_OK;
    }
    int rc = homeValueV2.prepare(
        db, "SELECT coalesce(homevalues.value, 0) FROM records LEFT JOIN homevalues"
            " ON homevalues.position = records.position WHERE records.position = ?1");
    if (rc == SQLITE_OK && writable) {
        rc = insertHomeValue.prepare(
            db, "INSERT OR REPLACE INTO homevalues (position, value) VALUES (?1, ?2)");
    }
    if (rc == SQLITE_OK && writable) {
        rc = removeHomeValue.prepare(db, "DELETE FROM homevalues WHERE position = ?1");
    }
    if (rc != SQLITE_OK) {
        homeValueV2.finalize();
        insertHomeValue.finalize();
    }
    return rc;
}

// The home value of the record at `position`, or none when it is not given (see isGiven).
int RecordStoreState::storeHomeValue(RecordPosition position, const HomeValue& homeValue) {
    assert(holds());
    assert(writable && insertHomeValue && removeHomeValue &&
           "home values are stored in a writable file that has their table");
    sqlite::Statement& statement = isGiven(homeValue) ? insertHomeValue : removeHomeValue;
    statement.bindInteger(1, position);
    if (isGiven(homeValue)) {
        statement.bindInteger(2, homeValue.units());
    }
    return stepWrite(statement);
}

} // namespace quillon
