// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a portfolio file at its opening.
#include "store/opening_checks.hpp"

#include "core/fixed_text.hpp"
#include "core/loan_record.hpp"
#include "store/format_upgrade.hpp"
#include "store/record_schema.hpp"
#include "store/sqlite_status.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quillon {

namespace {

// How long a write waits for readers of other programs to finish, and a reader for a commit.
constexpr int kBusyWaitMs = 1000;
// No value in a portfolio comes near this; a larger one can only come from a hostile file.
constexpr int kLargestValue = 1'000'000;

using SchemaRow = std::tuple<std::string, std::string, std::string, std::string>;

constexpr const char* kSchemaQuery =
    "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name";

int readSchema(const sqlite::Connection& db, std::vector<SchemaRow>& rows) {
    sqlite::Statement query;
    int rc = query.prepare(db, kSchemaQuery);
    while (rc == SQLITE_OK && (rc = query.step()) == SQLITE_ROW) {
        rows.emplace_back(query.columnText(0), query.columnText(1), query.columnText(2),
                          query.columnText(3));
        rc = SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::vector<SchemaRow> schemaOfVersion(std::int32_t version) {
    std::vector<SchemaRow> result;
    sqlite::Connection db;
    if (db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY) != SQLITE_OK ||
        createSchema(db) != SQLITE_OK ||
        addSideTables(db, kPortfolioFormatVersion, version) != SQLITE_OK) {
        return result;
    }
    readSchema(db, result);
    return result;
}

// What sqlite_master holds in a portfolio of a format version, as SQLite itself records our
// statements; nothing for a version we do not know.
const std::vector<SchemaRow>& expectedSchema(std::int64_t version) {
    static const std::vector<std::vector<SchemaRow>> schemas = [] {
        std::vector<std::vector<SchemaRow>> all;
        for (std::int32_t known = kPortfolioFormatVersion; known <= kNewestFormatVersion; ++known) {
            all.push_back(schemaOfVersion(known));
        }
        return all;
    }();
    static const std::vector<SchemaRow> none;
    return version >= kPortfolioFormatVersion && version <= kNewestFormatVersion
               ? schemas[static_cast<std::size_t>(version - kPortfolioFormatVersion)]
               : none;
}

// The first finding of SQLite's structural check ("ok" when there is none), of every page or
// of one table's.
StoreStatus checkPages(const sqlite::Connection& db, const char* table = nullptr) {
    sqlite::Statement check;
    int rc = check.prepare(db, table == nullptr ? std::string("PRAGMA quick_check(1)")
                                                : std::string("PRAGMA quick_check(") + table + ")");
    if (rc == SQLITE_OK) {
        rc = check.step();
    }
    if (rc != SQLITE_ROW) {
        return fromSqlite(db.get(), rc);
    }
    return check.columnText(0) == "ok" ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

// An order-free digest of rows: the sum, wrapping, of a mixed FNV-1a hash of each row's values
// with their types. Two scans of the same rows in any order give the same digest; a row more,
// a row less or one value different give another (but for a chance of one in 2^64).
struct RowDigest {
    std::uint64_t sum = 0;
};

void digestRow(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* digest = static_cast<RowDigest*>(sqlite3_aggregate_context(context, sizeof(RowDigest)));
    if (digest == nullptr) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    for (int i = 0; i < count; ++i) {
        sqlite3_value* value = values[i];
        const int type = sqlite3_value_type(value);
        mix(static_cast<std::uint8_t>(type));
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            std::uint64_t number = static_cast<std::uint64_t>(sqlite3_value_int64(value));
            if (type == SQLITE_FLOAT) {
                const double real = sqlite3_value_double(value);
                std::memcpy(&number, &real, sizeof number);
            }
            for (int shift = 0; shift < 64; shift += 8) {
                mix(static_cast<std::uint8_t>(number >> shift));
            }
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const auto* bytes = static_cast<const std::uint8_t*>(
                type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value))
                                    : sqlite3_value_blob(value));
            const int length = sqlite3_value_bytes(value);
            for (int k = 0; k < length; ++k) {
                mix(bytes[k]);
            }
            mix(0xff); // ends the value: "ab","c" is not "a","bc"
        }
    }
    // A sum of raw FNV values would let changes in one byte cancel out across rows.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    digest->sum += hash;
}

void digestResult(sqlite3_context* context) {
    const auto* digest = static_cast<RowDigest*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(digest == nullptr ? 0 : digest->sum));
}

// Only this code calls it: the file's schema cannot (SQLITE_DIRECTONLY).
int registerRowDigest(const sqlite::Connection& db) {
    return sqlite3_create_function(db.get(), "quillon_row_digest", -1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   nullptr, digestRow, digestResult);
}

// Whether the list keys name exactly the records' positions: the positions as an index of the
// records holds them (a tree far smaller than the records), against the list keys'. The index
// itself is held to its table before the first write (checkIndexes).
StoreStatus checkListedPositions(const sqlite::Connection& db) {
    int rc = registerRowDigest(db);
    const auto ofRecords =
        rc == SQLITE_OK
            ? db.queryInteger("SELECT quillon_row_digest(position) FROM records INDEXED BY "
                              "deletekey",
                              rc)
            : 0;
    const auto ofKeys =
        rc == SQLITE_OK ? db.queryInteger("SELECT quillon_row_digest(position) FROM listkeys", rc)
                        : 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    return ofRecords == ofKeys ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

} // namespace

bool listKeysRowMatches(sqlite::Statement& keys, int first, const LoanRecord& record) {
    const bool live = record.deleted() == 0 && !isBlank(record.title());
    return keys.columnInteger(first) == (live ? 1 : 0) && keys.columnText(first + 4) == "text" &&
           keys.columnText(first + 5) == "text" &&
           keys.columnText(first + 1) == trimmedRight(record.titleKey()) &&
           keys.columnText(first + 2) == trimmedRight(record.rateKey()) &&
           keys.columnInteger(first + 3) == record.termYears();
}

StoreStatus listKeysMatchRecords(const sqlite::Connection& db, bool& match) {
    match = false;
    sqlite::Statement records;
    sqlite::Statement keys;
    int rc = records.prepare(db, "SELECT position, record FROM records ORDER BY position");
    if (rc == SQLITE_OK) {
        rc = keys.prepare(db, "SELECT position, listed, titlekey, ratekey, category, "
                              "typeof(titlekey), typeof(ratekey) FROM listkeys ORDER BY position");
    }
    auto record = std::make_unique<LoanRecord>();
    while (rc == SQLITE_OK) {
        const int recordStep = records.step();
        const int keyStep = keys.step();
        if (recordStep == SQLITE_DONE && keyStep == SQLITE_DONE) {
            match = true;
            return {};
        }
        if (recordStep != SQLITE_ROW || keyStep != SQLITE_ROW) {
            rc = recordStep != SQLITE_ROW && recordStep != SQLITE_DONE ? recordStep : keyStep;
            break;
        }
        const auto bytes = records.columnBlob(1);
        if (bytes.size() != LoanRecord::kSize) {
            return {StoreError::Damaged};
        }
        record->setBytes(bytes);
        if (keys.columnInteger(0) != records.columnInteger(0) ||
            !listKeysRowMatches(keys, 1, *record)) {
            return {};
        }
    }
    // One side ended before the other.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreStatus{} : fromSqlite(db.get(), rc);
}

StoreStatus checkIndexes(const sqlite::Connection& db) {
    int rc = registerRowDigest(db);
    // Each index's columns, as the file's own schema (checked to be ours) declares them.
    std::vector<std::pair<std::string, std::string>> indexes; // name, "col, col, position"
    {
        sqlite::Statement list;
        if (rc == SQLITE_OK) {
            rc = list.prepare(db, "SELECT name, (SELECT group_concat(name, ', ') FROM "
                                  "pragma_index_info(m.name)) FROM sqlite_master AS m WHERE "
                                  "type = 'index' AND tbl_name = 'records' ORDER BY name");
        }
        while (rc == SQLITE_OK && (rc = list.step()) == SQLITE_ROW) {
            indexes.emplace_back(list.columnText(0), list.columnText(1) + ", position");
            rc = SQLITE_OK;
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc != SQLITE_OK || indexes.empty()) {
        return rc == SQLITE_OK ? StoreStatus{} : fromSqlite(db.get(), rc);
    }
    // One pass over the table's rows for every index at once (the key columns lie in each row's
    // first page, so no record's bytes are read); then each index alone, from its own pages.
    std::string fromTable = "SELECT ";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        fromTable +=
            (i == 0 ? "" : ", ") + std::string("quillon_row_digest(") + indexes[i].second + ")";
    }
    fromTable += " FROM records NOT INDEXED";
    sqlite::Statement table;
    rc = table.prepare(db, fromTable);
    if (rc == SQLITE_OK) {
        rc = table.step();
    }
    if (rc != SQLITE_ROW) {
        return fromSqlite(db.get(), rc);
    }
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const std::string fromIndex = "SELECT quillon_row_digest(" + indexes[i].second +
                                      ") FROM records INDEXED BY \"" + indexes[i].first + "\"";
        const auto digest = db.queryInteger(fromIndex.c_str(), rc);
        if (rc != SQLITE_OK) {
            return fromSqlite(db.get(), rc);
        }
        if (digest != table.columnInteger(static_cast<int>(i))) {
            return {StoreError::Damaged};
        }
    }
    return {};
}

StoreStatus checkFileHeader(const StoreFile& file) {
    std::vector<std::uint8_t> header;
    const StoreStatus status = file.readStart(kDatabaseHeaderSize, header);
    return status.ok() ? checkDatabaseHeader(header) : status;
}

void harden(const sqlite::Connection& db) {
    sqlite3* raw = db.get();
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kLargestValue);
    db.exec("PRAGMA cell_size_check = ON");
    sqlite3_busy_timeout(raw, kBusyWaitMs);
}

namespace {

// A 32-bit big-endian field of the file's header as it stands on disk.
StoreStatus headerField(const StoreFile& file, std::size_t offset, std::int64_t& value) {
    std::vector<std::uint8_t> header;
    const StoreStatus status = file.readStart(kDatabaseHeaderSize, header);
    if (!status.ok()) {
        return status;
    }
    if (header.size() < kDatabaseHeaderSize) {
        return {StoreError::Damaged};
    }
    value = static_cast<std::int64_t>(static_cast<std::uint32_t>(header[offset]) << 24 |
                                      static_cast<std::uint32_t>(header[offset + 1]) << 16 |
                                      static_cast<std::uint32_t>(header[offset + 2]) << 8 |
                                      static_cast<std::uint32_t>(header[offset + 3]));
    return {};
}

} // namespace

StoreStatus changeCounter(const StoreFile& file, std::int64_t& counter) {
    return headerField(file, 24, counter);
}

StoreStatus committedPageCount(const StoreFile& file, std::int64_t& pages) {
    return headerField(file, 28, pages);
}

StoreStatus wasClosedClean(const sqlite::Connection& db, const StoreFile& file,
                           std::int64_t version, bool& closedClean) {
    closedClean = false;
    if (version < kListKeysFormatVersion) {
        return {};
    }
    int rc = SQLITE_OK;
    const auto mark = db.queryInteger("SELECT changecounter FROM cleanclose", rc, -1);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    std::int64_t counter = 0;
    if (const StoreStatus status = changeCounter(file, counter); !status.ok()) {
        return status;
    }
    closedClean = mark == counter;
    return {};
}

StoreStatus checkRecords(const sqlite::Connection& db) {
    // A tree whose pages contradict each other can make a scan return a position twice or
    // leave records out; SQLite's own check of every page finds that.
    if (const StoreStatus status = checkPages(db); !status.ok()) {
        return status;
    }
    // The page check takes each index for a tree of its own: one out of step with its table
    // (another program wrote the table without it) lists every record and fails at the first
    // deletion, when the purge or a delete finds no entry to remove.
    if (const StoreStatus status = checkIndexes(db); !status.ok()) {
        return status;
    }
    // Lengths come from the cells' headers: this reads no record's bytes.
    int rc = SQLITE_OK;
    const auto wrongSize = db.queryInteger(
        ("SELECT count(*) FROM records WHERE typeof(record) <> 'blob' OR length(record) <> " +
         std::to_string(LoanRecord::kSize))
            .c_str(),
        rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    return wrongSize == 0 ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

StoreStatus checkPortfolio(const sqlite::Connection& db, const StoreFile& file,
                           OpeningFindings& findings) {
    findings = {};
    std::vector<SchemaRow> schema;
    int rc = readSchema(db, schema); // the first read: SQLite parses the file from here
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    // Again after SQLite may have rolled back an interrupted commit.
    const auto applicationId = db.queryInteger("PRAGMA application_id", rc);
    const auto version = rc == SQLITE_OK ? db.queryInteger("PRAGMA user_version", rc) : 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (applicationId == kPortfolioApplicationId && version > kNewestFormatVersion) {
        return {StoreError::NewerVersion};
    }
    // Each version has its schema: a home-value table in a version-1 file, or a version-2
    // file without it, is as foreign as any other difference.
    if (applicationId != kPortfolioApplicationId || schema.empty() ||
        schema != expectedSchema(version)) {
        return {StoreError::NotAPortfolio};
    }
    // A file cut short reads as zeros past its end; the header knows how long it should be.
    const auto pageSize = db.queryInteger("PRAGMA page_size", rc);
    const auto pageCount = rc == SQLITE_OK ? db.queryInteger("PRAGMA page_count", rc) : 0;
    std::int64_t fileSize = 0;
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (const StoreStatus status = file.size(fileSize); !status.ok()) {
        return status;
    }
    if (pageSize * pageCount > fileSize) {
        return {StoreError::Damaged};
    }
    // Positions start at 1 and the scans start above 0: a record below would be neither listed
    // nor purged, kept unseen in every copy. SQLite never writes one; another program did.
    const auto hidden = db.queryInteger("SELECT count(*) FROM records WHERE position <= 0", rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (hidden != 0) {
        return {StoreError::Damaged};
    }
    bool closedClean = false;
    if (const StoreStatus status = wasClosedClean(db, file, version, closedClean); !status.ok()) {
        return status;
    }
    if (!closedClean) {
        // The list of an older file is read from its records, and a file changed by another
        // program or cut off by a crash since Quillon last closed it may be anything: they are
        // checked here, in full.
        if (const StoreStatus status = checkRecords(db); !status.ok()) {
            return status;
        }
        // Another program that wrote records knows nothing of their list keys: the records say
        // what is stored, and the keys are made again from them.
        bool match = true;
        if (version >= kListKeysFormatVersion) {
            if (const StoreStatus status = listKeysMatchRecords(db, match); !status.ok()) {
                return status;
            }
        }
        findings.listKeysStale = !match;
    } else {
        // The list is read from its keys alone: their pages, those of the home values and the
        // rate schedules (read with the loan shown), and that the keys name exactly the records.
        // The rest waits for the first write (checkRecords); until then SQLite's own checks of
        // each page it reads guard the records shown.
        for (const char* table : {"listkeys", "homevalues", "ratechanges", "rateplans"}) {
            if (const StoreStatus status = checkPages(db, table); !status.ok()) {
                return status;
            }
        }
        if (const StoreStatus status = checkListedPositions(db); !status.ok()) {
            return status;
        }
        findings.recordsUnchecked = true;
    }
    // Each side table's own checks keep these out of every file SQLite writes with its checks
    // on: a row that breaks them (a rate out of range, a change at no payment, a plan that
    // adjusts never) comes from another program, and is refused before any loan is shown.
    for (const SideTable* table : sideTablesOf(version)) {
        if (table->rowCondition.empty()) {
            continue;
        }
        const auto broken = db.queryInteger((std::string("SELECT count(*) FROM ") + table->name +
                                             " WHERE NOT coalesce(" + table->rowCondition + ", 0)")
                                                .c_str(),
                                            rc);
        if (rc != SQLITE_OK) {
            return fromSqlite(db.get(), rc);
        }
        if (broken != 0) {
            return {StoreError::Damaged};
        }
    }
    return {};
}

} // namespace quillon
