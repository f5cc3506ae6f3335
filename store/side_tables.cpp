// SPDX-License-Identifier: GPL-3.0-or-later
// The rows beside the records that a foreign hand left without their record.
#include "store/record_schema.hpp"
#include "store/record_store.hpp"
#include "store/record_store_state.hpp"

#include <cassert>
#include <string>
#include <string_view>

namespace quillon {

StoreStatus RecordStore::deleteStraySideRows() {
    assert(state_->holds());
    if (const StoreStatus status = requireOpen(true); !status.ok()) {
        return finish(status);
    }
    // A writable file has every side table: it is brought to the newest version at its opening.
    RecordStoreState& s = *state_;
    if (const StoreStatus checked = s.checkBeforeFirstWrite(); !checked.ok()) {
        return finish(checked);
    }
    if (!s.inTransaction()) {
        s.endScan();
    }
    s.endMapping();
    int rc = SQLITE_OK;
    for (const SideTable& table : sideTables()) {
        // The list keys name exactly the records: the opening's checks make them so.
        if (rc != SQLITE_OK || !table.byPosition || std::string_view(table.name) == "listkeys") {
            continue;
        }
        rc = s.db.exec((std::string("DELETE FROM ") + table.name +
                        " WHERE position NOT IN (SELECT position FROM records)")
                           .c_str());
    }
    if (rc != SQLITE_OK) {
        return finish(s.status(rc));
    }
    s.compactAfterOwnCommit();
    return finish({});
}

} // namespace quillon
