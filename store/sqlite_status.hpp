// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's result codes as the store's statuses: the code a caller sees for a busy file, a full
// disk, a file that is no database, and the errno behind an I/O error.
#pragma once

#include "store/store_status.hpp"

#include <sqlite3.h>

namespace quillon {

// The status for `rc`; `db` (null when no connection was made) gives the errno of an I/O error.
StoreStatus fromSqlite(sqlite3* db, int rc);

} // namespace quillon
