// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a portfolio file must pass before any record of it is read, and the connection
// settings under which nothing stored in it can run. A file from elsewhere is untrusted input:
// random bytes, another program's database, a file cut short, pages that contradict each other
// or values no portfolio holds are all refused here, and the refused file is left as it was.
#pragma once

#include "store/sqlite_handle.hpp"
#include "store/store_file.hpp"
#include "store/store_status.hpp"

namespace quillon {

// The file's first bytes, read before SQLite reads a page: SQLite's own, ours and a format
// version we know.
StoreStatus checkFileHeader(const StoreFile& file);

// Settings of a new connection, before its first read: nothing stored in the file may run (no
// triggers, no views, no functions with side effects from the schema, no extensions, no writes
// to the schema itself), no value may be larger than a portfolio's, and a busy file is waited
// for a second.
void harden(const sqlite::Connection& db);

// Whether every index of the records holds exactly the table's rows, with their values: an
// order-free digest of each index's entries, read from its own pages, against that of the
// table's rows (Damaged when they differ). Far cheaper than SQLite's integrity_check, which
// looks every row up in every index.
StoreStatus checkIndexes(const sqlite::Connection& db);

// Everything a file must pass, through its hardened connection, before a record of it is read.
StoreStatus checkPortfolio(const sqlite::Connection& db, const StoreFile& file);

} // namespace quillon
