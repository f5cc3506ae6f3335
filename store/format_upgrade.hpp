// SPDX-License-Identifier: GPL-3.0-or-later
// The upgrade of a portfolio to the newest format version at its first opening for writing:
// every side table of a later version than the file's is added (the home values of version 2,
// the rate changes and plans of version 3, the list keys of version 4, filled from the records)
// and the version mark set, in one transaction. Cut off before its commit, the file is the one
// it was, byte for byte.
#pragma once

#include "store/sqlite_handle.hpp"

#include <cstdint>

namespace quillon {

// Adds every side table of a version above `fromVersion` up to `toVersion`, empty, inside the
// caller's transaction: SQLite's result code. The version mark is the caller's.
int addSideTables(const sqlite::Connection& db, std::int64_t fromVersion, std::int64_t toVersion);

} // namespace quillon
