// SPDX-License-Identifier: GPL-3.0-or-later
// The upgrade of a portfolio from format version 1 to 2: the home-value table and the version
// mark, added in the transaction that stores the file's first home value. Until then the file
// stays version 1, byte for byte, and builds that know no home values still open it.
#pragma once

#include "store/sqlite_handle.hpp"

namespace quillon {

// Adds the home-value table and marks the file version 2, inside the caller's transaction:
// SQLite's result code.
int addHomeValueTable(const sqlite::Connection& db);

} // namespace quillon
