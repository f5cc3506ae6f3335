// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio's database layout: one table of records, a plain column for every component
// of the file's declared keys (derived from the record on every write), one index per key,
// from format version 2 a table of home values beside the records, from version 3 the loans'
// rate changes and adjustable-rate plans beside them as well, from version 4 a table of the
// list's keys and the mark of a clean close, and the header marks that tell a portfolio from
// any other file. The exact statements are part of the file format: an opened file must carry
// exactly those of its version and nothing else.
#pragma once

#include "core/loan_record.hpp"
#include "store/sqlite_handle.hpp"
#include "store/store_status.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillon {

constexpr std::int32_t kPortfolioApplicationId = 0x514C4F4E; // "QLON"
// The version of a portfolio without home values, and of every new one: builds that know no
// home values open it.
constexpr std::int32_t kPortfolioFormatVersion = 1;
// A portfolio with the home-value table. A file becomes one when its first home value is
// stored, in the transaction that stores it.
constexpr std::int32_t kHomeValueFormatVersion = 2;
// A portfolio with the tables of rate changes and adjustable-rate plans, beside the home-value
// table. A build before version 4 made a file one when it stored the first loan with a rate
// change or a plan; this one opens such a file read-only as it is, and brings it to version 4
// at its first opening for writing, as it does every older file.
constexpr std::int32_t kRateScheduleFormatVersion = 3;
// A portfolio with the table of list keys beside the records (and every table of the versions
// before). A file becomes one at its first opening for writing, and every new file is one.
constexpr std::int32_t kListKeysFormatVersion = 4;
constexpr std::int32_t kNewestFormatVersion = kListKeysFormatVersion;
constexpr int kPortfolioPageSize = 4096;
constexpr std::size_t kDatabaseHeaderSize = 100;

// A declared key of the file and its components, by use name.
struct KeyDeclaration {
    const char* name;
    std::vector<const char*> components;
};

// A column derived from the record: integers for numbers (decimals as their units of
// 10^-places), text without trailing blanks for strings.
struct KeyColumn {
    std::string name;
    FieldInfo field;
};

std::span<const KeyDeclaration> keyDeclarations();

// Every key component once, in order of first appearance.
std::span<const KeyColumn> keyColumns();

// The statements that make an empty portfolio's schema, in order.
const std::vector<std::string>& schemaStatements();
// Runs those statements on an empty database in one transaction: SQLite's result code.
int createSchema(const sqlite::Connection& db);
// The statement that a file's upgrade to version 2 adds to it: home values in cents, keyed by
// the position of their record.
const std::string& homeValueTableStatement();
// The statement of version 4's table of list keys: for every record, whether it is a live loan
// (listed), and the title key, rate key and term the list shows, so that the list is read
// without reading the records.
const std::string& listKeysTableStatement();

// The statement of version 4's mark of a clean close: the change counter of the file's header
// as Quillon's last commit before it closed the file left it (one row, or none). A file whose
// counter still says so has not been changed since by anything but Quillon.
const std::string& cleanCloseTableStatement();

// The statements of version 3's tables: a loan's rate changes in their order (keyed by the
// position of their record and their place), and its plan (keyed by the position).
const std::string& rateChangeTableStatement();
const std::string& ratePlanTableStatement();

// A table a format version adds beside the records.
struct SideTable {
    const char* name;
    // The format version that added it: a file of that version or later holds it.
    std::int32_t formatVersion;
    const std::string& (*statement)();
    // Whether its rows belong to the record at their `position` (one row each, or several in
    // their places): they go with their record when the record is deleted and move with it when
    // it is renumbered.
    bool byPosition;
    // What every row meets, as the table's own checks say it (with the types besides): the
    // opening counts the rows that do not, which only another program can have written. Empty
    // for a table the opening checks in its own way.
    std::string rowCondition;
};
// Every side table, by the version that added it.
std::span<const SideTable> sideTables();
// The side tables a file of `version` has.
std::vector<const SideTable*> sideTablesOf(std::int64_t version);

// "INSERT ... VALUES (?1 position, key columns..., record)".
const std::string& insertRecordSql();
// "UPDATE ... SET key columns..., record WHERE position = ?1".
const std::string& updateRecordSql();

// Binds the key columns of `record` to parameters 2 .. and the record itself after them.
// Texts are bound in place: `record` must outlive the statement's next step.
void bindRecord(sqlite::Statement& statement, const LoanRecord& record);

// Checks the first bytes of a file, before SQLite reads it: SQLite's magic, our application
// id, a format version we know and a rollback-journal file (a WAL file would make SQLite create
// files next to it).
StoreStatus checkDatabaseHeader(std::span<const std::uint8_t> header);

} // namespace quillon
