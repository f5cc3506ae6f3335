// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a portfolio file must pass before any record of it is read, and the connection
// settings under which nothing stored in it can run. A file from elsewhere is untrusted input:
// random bytes, another program's database, a file cut short, pages that contradict each other
// or values no portfolio holds are all refused here, and the refused file is left as it was.
#pragma once

#include "core/loan_record.hpp"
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

// The change counter of the file's header as it stands on disk (SQLite adds one with every
// commit).
StoreStatus changeCounter(const StoreFile& file, std::int64_t& counter);
// The number of pages the file's header says the last commit left it.
StoreStatus committedPageCount(const StoreFile& file, std::int64_t& pages);

// Whether a file of `version` was closed clean by Quillon and changed by nothing since: its mark
// of a clean close (version 4) names the change counter its header holds.
StoreStatus wasClosedClean(const sqlite::Connection& db, const StoreFile& file,
                           std::int64_t version, bool& closedClean);

struct OpeningFindings {
    // The records' checks (checkRecords, listKeysMatchRecords) are still to run, before the
    // first write: the file was closed clean.
    bool recordsUnchecked = false;
    // The list keys do not say what the records do: another program wrote records. The list is
    // read from the records, and an opening for writing makes the keys again.
    bool listKeysStale = false;
};

// Everything a file must pass, through its hardened connection, before its list is read. A file
// of format version 4 that Quillon closed clean, and nothing changed since (wasClosedClean), is
// checked as far as its list reads it; any other is checked in full.
StoreStatus checkPortfolio(const sqlite::Connection& db, const StoreFile& file,
                           OpeningFindings& findings);

// The checks of the records: every page (SQLite's quick_check), the indexes against their table
// and the records' sizes. A pass over the whole file.
StoreStatus checkRecords(const sqlite::Connection& db);

// Whether the list keys of a version-4 file are exactly those its records give, read side by
// side in position order: a row more or less on either side, or one value different, is not.
StoreStatus listKeysMatchRecords(const sqlite::Connection& db, bool& match);
// Whether the row of list keys `keys` stands on is what `record` gives: its columns from `first`
// on are listed, titlekey, ratekey, category, typeof(titlekey) and typeof(ratekey).
bool listKeysRowMatches(sqlite::Statement& keys, int first, const LoanRecord& record);

} // namespace quillon
