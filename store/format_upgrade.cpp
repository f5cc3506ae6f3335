// SPDX-License-Identifier: GPL-3.0-or-later
// The format version of an open portfolio and its upgrade to version 2.
#include "store/format_upgrade.hpp"

#include "store/record_schema.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string>

namespace quillon {

int addHomeValueTable(const sqlite::Connection& db) {
    const int rc = db.exec(homeValueTableStatement().c_str());
    return rc == SQLITE_OK
               ? db.exec(
                     ("PRAGMA user_version = " + std::to_string(kHomeValueFormatVersion)).c_str())
               : rc;
}

int RecordStoreState::formatVersion(std::int64_t& version) {
    assert(holds());
    assert(reading() != ReadingState::Closed && "only an open file has a version");
    sqlite::ResetOnExit reset(versionQuery);
    const int rc = versionQuery.step();
    if (rc != SQLITE_ROW) {
        return rc;
    }
    version = versionQuery.columnInteger(0);
    return SQLITE_OK;
}

int RecordStoreState::upgradeForHomeValues(std::int64_t version) {
    assert(holds());
    assert(writable && inTransaction() && "the upgrade belongs to the transaction of the value");
    const int rc = version < kHomeValueFormatVersion ? addHomeValueTable(db) : SQLITE_OK;
    return rc == SQLITE_OK ? prepareHomeValueStatements() : rc;
}

} // namespace quillon
