// The checks of a portfolio file at its opening.
#include "store/opening_checks.hpp"

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "store/format_upgrade.hpp"
#include "store/record_schema.hpp"
#include "store/sqlite_status.hpp"

#include <cstdint>
#include <string>
#include <tuple>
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

std::vector<SchemaRow> schemaOfVersion(std::int64_t version) {
    std::vector<SchemaRow> result;
    sqlite::Connection db;
    if (db.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY) != SQLITE_OK ||
        createSchema(db) != SQLITE_OK ||
        (version == kHomeValueFormatVersion && addHomeValueTable(db) != SQLITE_OK)) {
        return result;
    }
    readSchema(db, result);
    return result;
}

// What sqlite_master holds in a portfolio of a format version, as SQLite itself records our
// statements; nothing for a version we do not know.
const std::vector<SchemaRow>& expectedSchema(std::int64_t version) {
    static const std::vector<SchemaRow> first = schemaOfVersion(kPortfolioFormatVersion);
    static const std::vector<SchemaRow> second = schemaOfVersion(kHomeValueFormatVersion);
    static const std::vector<SchemaRow> none;
    return version == kPortfolioFormatVersion   ? first
           : version == kHomeValueFormatVersion ? second
                                                : none;
}

// The first finding of SQLite's structural check ("ok" when there is none). Its full form also
// holds every index entry to its row and counts both: an index another program left out of step
// with its table lists every record and fails only at the first deletion, when the purge or a
// delete finds no entry to remove.
StoreStatus checkPages(const sqlite::Connection& db) {
    sqlite::Statement check;
    int rc = check.prepare(db, "PRAGMA integrity_check(1)");
    if (rc == SQLITE_OK) {
        rc = check.step();
    }
    if (rc != SQLITE_ROW) {
        return fromSqlite(db.get(), rc);
    }
    return check.columnText(0) == "ok" ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

} // namespace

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

StoreStatus checkPortfolio(const sqlite::Connection& db, const StoreFile& file) {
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
    // A tree whose pages contradict each other can make a scan return a position twice or
    // leave records out; SQLite's own check of every page finds that before anything is shown.
    if (const StoreStatus status = checkPages(db); !status.ok()) {
        return status;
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
    // Lengths come from the cells' headers: this reads no record's bytes.
    const auto wrongSize = db.queryInteger(
        ("SELECT count(*) FROM records WHERE typeof(record) <> 'blob' OR length(record) <> " +
         std::to_string(LoanRecord::kSize))
            .c_str(),
        rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    if (wrongSize != 0) {
        return {StoreError::Damaged};
    }
    if (version < kHomeValueFormatVersion) {
        return {};
    }
    // The table's own check keeps these out of every file SQLite writes with its checks on.
    const auto wrongValue = db.queryInteger(
        ("SELECT count(*) FROM homevalues WHERE typeof(value) <> 'integer' OR value < 1 OR "
         "value > " +
         std::string(static_cast<std::size_t>(HomeValue::field.digits), '9'))
            .c_str(),
        rc);
    if (rc != SQLITE_OK) {
        return fromSqlite(db.get(), rc);
    }
    return wrongValue == 0 ? StoreStatus{} : StoreStatus{StoreError::Damaged};
}

} // namespace quillon
