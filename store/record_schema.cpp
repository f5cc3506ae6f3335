// SPDX-License-Identifier: GPL-3.0-or-later
// Schema statements, the making of an empty schema, and the derivation of key columns from a
// record.
#include "store/record_schema.hpp"

#include "core/fixed_text.hpp"
#include "core/home_value.hpp"
#include "core/packed_decimal.hpp"
#include "core/rate_schedule.hpp"

#include <cassert>
#include <cctype>
#include <cstring>
#include <string_view>

namespace quillon {

namespace {

// The order here decides the order of the columns in the table, and so the parameter numbers in
// the INSERT, the UPDATE and bindRecord. Moving, adding or dropping an entry or a component
// changes the SQL text that makeSchema builds. A key with no components stays declared but gets no
// index.
const std::vector<KeyDeclaration> kKeys = {
    {"MOV:CREATEDKEY", {"MOV:CREATEDDATE", "MOV:CREATEDTIME", "MOV:DELETED"}},
    {"MOV:DELETEKEY", {"MOV:DELETED"}},
    {"MOV:STARSKEY", {}},
    {"MOV:GIVENTOKEY", {"MOV:GIVENTO", "MOV:PAYMENT"}},
    {"MOV:DATEGIVENKEY", {"MOV:DATEGIVEN", "MOV:PAYMENT"}},
    {"MOV:LENTTOKEY", {"MOV:LENTTO", "MOV:DATELENT"}},
    {"MOV:DATELENTKEY", {"MOV:DATELENT", "MOV:LENTTO"}},
    {"MOV:STARSKEYKEY", {}},
    {"MOV:TITLEKEYKEY", {"MOV:PAYMENT", "MOV:CATEGORY", "MOV:AUTHOR"}},
    {"MOV:AUTHORKEYKEY", {"MOV:AUTHOR", "MOV:PAYMENT", "MOV:CATEGORY"}},
    {"MOV:LOCATIONKEY", {"MOV:LOCATION", "MOV:PAYMENT", "MOV:CATEGORY"}},
    {"MOV:EDITIONKEY", {"MOV:EDITION", "MOV:PAYMENT", "MOV:CATEGORY"}},
    {"MOV:COPYDATEKEY", {"MOV:COPYDATE", "MOV:PAYMENT"}},
    {"MOV:CATEGORYKEY", {"MOV:CATEGORY", "MOV:PAYMENT"}},
    {"MOV:REVIEWKEY", {"MOV:REVIEW", "MOV:PAYMENT"}},
    {"MOV:CUSTOM2KEY", {"MOV:CUSTOM2", "MOV:PAYMENT"}},
    {"MOV:LENGTHKEY", {"MOV:LENGTH", "MOV:PAYMENT"}},
    {"MOV:PUBLISHERKEY", {"MOV:PUBLISHER", "MOV:PAYMENT"}},
    {"MOV:PRINTDATEKEY", {"MOV:PRINTDATE", "MOV:PAYMENT"}},
    {"MOV:ISBNKEY", {"MOV:ISBN", "MOV:PAYMENT"}},
    {"MOV:CUSTOM1KEY", {"MOV:CUSTOM1", "MOV:PAYMENT"}},
    {"MOV:CONDITIONKEY", {"MOV:CONDITION", "MOV:PAYMENT"}},
    {"MOV:RATINGKEY", {"MOV:RATING", "MOV:PAYMENT"}},
    {"MOV:VALUEKEY", {"MOV:VALUE", "MOV:PAYMENT"}},
};

// "MOV:CREATEDDATE" -> "createddate".
std::string sqlName(std::string_view useName) {
    // A name without a colon is kept whole: find gives npos, and adding 1 wraps it round to 0.
    std::string name(useName.substr(useName.find(':') + 1));
    for (char& c : name) {
        // The cast to unsigned char comes first because tolower is undefined for negative values
        // other than EOF, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Matches the whole use name, prefix and case included, so a component in kKeys must be spelled
// exactly as the record's field table spells it.
const FieldInfo& fieldNamed(std::string_view useName) {
    for (const FieldInfo& field : loanRecordFields()) {
        if (useName == field.useName) {
            return field;
        }
    }
    assert(false && "key component names a field the record does not have");
    return loanRecordFields().front();
}

// Walks the keys in order and keeps a component the first time it appears. The first key gives
// createddate, createdtime and deleted; the second adds nothing, since deleted is there already;
// MOV:GIVENTOKEY then adds givento and payment.
std::vector<KeyColumn> makeKeyColumns() {
    std::vector<KeyColumn> columns;
    for (const KeyDeclaration& key : kKeys) {
        for (const char* component : key.components) {
            std::string name = sqlName(component);
            bool known = false;
            for (const KeyColumn& column : columns) {
                known = known || column.name == name;
            }
            if (!known) {
                columns.push_back({std::move(name), fieldNamed(component)});
            }
        }
    }
    return columns;
}

const char* sqlType(FieldKind kind) {
    return kind == FieldKind::String ? "TEXT" : "INTEGER";
}

// The table's statement comes first because the index statements refer to it. AUTOINCREMENT makes
// SQLite keep the highest position in sqlite_sequence, the counter that renumbering reads and
// resets.
std::vector<std::string> makeSchema() {
    std::string table = "CREATE TABLE records (\n    position INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const KeyColumn& column : keyColumns()) {
        table += ",\n    " + column.name + " " + sqlType(column.field.kind) + " NOT NULL";
    }
    // For a blob, length counts bytes, so SQLite itself refuses a record of another size. STRICT
    // makes it refuse values that do not fit a column's declared type as well.
    table +=
        ",\n    record BLOB NOT NULL CHECK (length(record) = " + std::to_string(LoanRecord::kSize) +
        ")\n) STRICT";
    std::vector<std::string> statements{table};
    for (const KeyDeclaration& key : kKeys) {
        // An index needs at least one column, so a key without components is passed over.
        if (key.components.empty()) {
            continue;
        }
        // The first key becomes "CREATE INDEX createdkey ON records (createddate, createdtime,
        // deleted)". Component order matters: it is the sort order within the index.
        std::string index = "CREATE INDEX " + sqlName(key.name) + " ON records (";
        for (std::size_t i = 0; i < key.components.size(); ++i) {
            index += (i == 0 ? "" : ", ") + sqlName(key.components[i]);
        }
        statements.push_back(index + ")");
    }
    return statements;
}

// Reads a number straight from the record's bytes, at the field's own offset and size. The callers
// must keep strings away from it, as bindRecord does by testing the kind first.
std::int64_t fieldInteger(const LoanRecord& record, const FieldInfo& field) {
    const auto bytes = std::span(record.bytes()).subspan(field.offset, field.size);
    switch (field.kind) {
    case FieldKind::Decimal:
        return decodePacked(bytes, field.digits);
    case FieldKind::Short:
        // The low byte comes first. The bytes FE FF join to 0xFFFE, which the last cast turns into
        // -2.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    case FieldKind::Long: {
        std::uint32_t raw = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an
            // int; the sign is taken afterwards, from all 32 bits at once.
            raw |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
        }
        return static_cast<std::int32_t>(raw);
    }
    case FieldKind::Byte:
        return bytes[0];
    default:
        assert(false && "arrays and texts are not integer columns");
        return 0;
    }
}

// SQLite's header stores its numbers high byte first, unlike the record's fields. The bytes 51 4C
// 4F 4E give 0x514C4F4E. There is no length check here: the caller must have made sure that offset
// + 3 lies within the span.
std::int32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset]) << 24 |
                                     static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[offset + 2]) << 8 |
                                     static_cast<std::uint32_t>(bytes[offset + 3]));
}

} // namespace

std::span<const KeyDeclaration> keyDeclarations() {
    return kKeys;
}

std::span<const KeyColumn> keyColumns() {
    // Built once, at the first call, and kept until the program ends, so spans and references to
    // the columns stay valid.
    static const std::vector<KeyColumn> columns = makeKeyColumns();
    return columns;
}

const std::vector<std::string>& schemaStatements() {
    static const std::vector<std::string> statements = makeSchema();
    return statements;
}

// After a failure the remaining statements and the COMMIT are skipped and the first error code is
// returned. Nothing is rolled back here, so the transaction may still be open on the connection.
// The application id and format version that checkDatabaseHeader asks for are not set here either.
int createSchema(const sqlite::Connection& db) {
    int rc = db.exec("BEGIN");
    for (const std::string& statement : schemaStatements()) {
        if (rc == SQLITE_OK) {
            rc = db.exec(statement.c_str());
        }
    }
    return rc == SQLITE_OK ? db.exec("COMMIT") : rc;
}

// The upper bound is written as a row of nines, one for each digit of the field: five digits would
// give 99999. homeValueCondition states the same range for the opening's count, so the two must
// change together.
const std::string& homeValueTableStatement() {
    static const std::string statement =
        "CREATE TABLE homevalues (\n    position INTEGER PRIMARY KEY,\n"
        "    value INTEGER NOT NULL CHECK (value BETWEEN 1 AND " +
        std::string(static_cast<std::size_t>(HomeValue::field.digits), '9') + ")\n) STRICT";
    return statement;
}

// No foreign key ties these rows to their records; deletion and renumbering handle them through
// the byPosition flag in sideTables.
const std::string& listKeysTableStatement() {
    static const std::string statement =
        "CREATE TABLE listkeys (\n    position INTEGER PRIMARY KEY,\n"
        "    listed INTEGER NOT NULL CHECK (listed IN (0, 1)),\n"
        "    titlekey TEXT NOT NULL,\n"
        "    ratekey TEXT NOT NULL,\n"
        "    category INTEGER NOT NULL\n) STRICT";
    return statement;
}

// The table itself does not limit the number of rows, so whoever writes the mark has to keep it to
// one.
const std::string& cleanCloseTableStatement() {
    static const std::string statement =
        "CREATE TABLE cleanclose (\n    changecounter INTEGER NOT NULL\n) STRICT";
    return statement;
}

namespace {

std::string digits(int count) {
    return std::string(static_cast<std::size_t>(count), '9');
}

// Rates and points are thousandths of a percent, in the digits of the rate entry.
std::string rateRange(const char* column, bool signedRate) {
    // The typeof test also settles NULL: a bare BETWEEN would yield NULL, which a CHECK lets pass,
    // while typeof makes the whole condition false. With five digits a signed rate runs from
    // -99999 to 99999, an unsigned one from 0.
    const std::string largest = digits(AnnualRate::field.digits);
    return std::string("typeof(") + column + ") = 'integer' AND " + column + " BETWEEN " +
           (signedRate ? "-" + largest : std::string("0")) + " AND " + largest;
}

// Both bounds are inclusive.
std::string integerRange(const char* column, std::int64_t lowest, std::int64_t highest) {
    return std::string("typeof(") + column + ") = 'integer' AND " + column + " BETWEEN " +
           std::to_string(lowest) + " AND " + std::to_string(highest);
}

const std::string& homeValueCondition() {
    static const std::string condition =
        "typeof(value) = 'integer' AND value BETWEEN 1 AND " + digits(HomeValue::field.digits);
    return condition;
}

// A change starts at a payment number or on a date, never both.
const std::string& rateChangeCondition() {
    // The inequality compares two truth values, so exactly one of the columns must be zero. Period
    // 13 with date 0 passes (0 <> 1); both zero (1 <> 1) and both set (0 <> 0) fail.
    static const std::string condition = integerRange("place", 1, kMostRateChanges) + " AND " +
                                         integerRange("period", 0, LoanRecord::kPeriods) + " AND " +
                                         integerRange("date", 0, kLastDateNumber) +
                                         " AND (period = 0) <> (date = 0) AND " +
                                         rateRange("rate", false);
    return condition;
}

// The index rate and its move may be negative; the margin, caps and floor may not. The floor alone
// may be NULL, and needs its own alternative because the typeof test would refuse it. The
// parentheses around that alternative keep the OR from splitting the chain of ANDs.
const std::string& ratePlanCondition() {
    static const std::string condition =
        integerRange("fixedyears", 0, kMostPlanYears) + " AND " +
        integerRange("adjustmentmonths", 1, kMostAdjustmentMonths) + " AND " +
        rateRange("indexrate", true) + " AND " + rateRange("margin", false) + " AND " +
        rateRange("firstcap", false) + " AND " + rateRange("periodiccap", false) + " AND " +
        rateRange("lifetimecap", false) + " AND (floor IS NULL OR (" + rateRange("floor", false) +
        ")) AND indexpath IN ('stays', 'moves', 'worst') AND " + rateRange("indexmove", true);
    return condition;
}

} // namespace

// WITHOUT ROWID stores the rows in primary key order, so the changes of one loan lie together,
// sorted by place. The CHECK uses the same text as the opening's count of bad rows, so the two
// cannot drift apart.
const std::string& rateChangeTableStatement() {
    static const std::string statement =
        "CREATE TABLE ratechanges (\n    position INTEGER NOT NULL,\n    place INTEGER NOT NULL,\n"
        "    period INTEGER NOT NULL,\n    date INTEGER NOT NULL,\n    rate INTEGER NOT NULL,\n"
        "    PRIMARY KEY (position, place),\n    CHECK (" +
        rateChangeCondition() + ")\n) STRICT, WITHOUT ROWID";
    return statement;
}

// With position as the primary key a record has at most one plan.
const std::string& ratePlanTableStatement() {
    static const std::string statement =
        "CREATE TABLE rateplans (\n    position INTEGER PRIMARY KEY,\n"
        "    fixedyears INTEGER NOT NULL,\n    adjustmentmonths INTEGER NOT NULL,\n"
        "    indexrate INTEGER NOT NULL,\n    margin INTEGER NOT NULL,\n"
        "    firstcap INTEGER NOT NULL,\n    periodiccap INTEGER NOT NULL,\n"
        "    lifetimecap INTEGER NOT NULL,\n    floor INTEGER,\n    indexpath TEXT NOT NULL,\n"
        "    indexmove INTEGER NOT NULL,\n    CHECK (" +
        ratePlanCondition() + ")\n) STRICT";
    return statement;
}

// A table marked byPosition must have a column named position, since renumbering builds its DELETE
// and UPDATE from the table name and that column. The clean-close table has none and is marked
// false.
std::span<const SideTable> sideTables() {
    // The list keys and the clean-close mark are checked against the records and the header
    // (opening_checks.cpp), not row by row.
    static const SideTable tables[] = {
        {"homevalues", kHomeValueFormatVersion, homeValueTableStatement, true,
         homeValueCondition()},
        {"ratechanges", kRateScheduleFormatVersion, rateChangeTableStatement, true,
         rateChangeCondition()},
        {"rateplans", kRateScheduleFormatVersion, ratePlanTableStatement, true,
         ratePlanCondition()},
        {"listkeys", kListKeysFormatVersion, listKeysTableStatement, true, {}},
        {"cleanclose", kListKeysFormatVersion, cleanCloseTableStatement, false, {}},
    };
    return tables;
}

// Version 1 gives an empty list, version 2 homevalues, version 3 adds ratechanges and rateplans,
// and version 4 gives all five. The pointers lead into the static array and stay valid.
std::vector<const SideTable*> sideTablesOf(std::int64_t version) {
    std::vector<const SideTable*> tables;
    for (const SideTable& table : sideTables()) {
        if (version >= table.formatVersion) {
            tables.push_back(&table);
        }
    }
    return tables;
}

// Parameter 1 is the position, and binding NULL to it lets SQLite choose the next one. With n key
// columns these take ?2 to ?(n + 1) and the record ?(n + 2), the numbering bindRecord relies on.
const std::string& insertRecordSql() {
    static const std::string sql = [] {
        std::string names = "position";
        std::string values = "?1";
        int parameter = 2;
        for (const KeyColumn& column : keyColumns()) {
            names += ", " + column.name;
            values += ", ?" + std::to_string(parameter++);
        }
        return "INSERT INTO records (" + names + ", record) VALUES (" + values + ", ?" +
               std::to_string(parameter) + ")";
    }();
    return sql;
}

// The position keeps number 1 although it stands last in the text, so that bindRecord fits this
// statement and the INSERT alike.
const std::string& updateRecordSql() {
    static const std::string sql = [] {
        std::string sets;
        int parameter = 2;
        for (const KeyColumn& column : keyColumns()) {
            sets += column.name + " = ?" + std::to_string(parameter++) + ", ";
        }
        return "UPDATE records SET " + sets + "record = ?" + std::to_string(parameter) +
               " WHERE position = ?1";
    }();
    return sql;
}

// Parameter 1 is left to the caller. Key columns and record are bound from the same bytes, which
// keeps the indexed values in step with the blob.
void bindRecord(sqlite::Statement& statement, const LoanRecord& record) {
    int parameter = 2;
    for (const KeyColumn& column : keyColumns()) {
        if (column.field.kind == FieldKind::String) {
            const std::string_view text(
                reinterpret_cast<const char*>(record.bytes().data() + column.field.offset),
                column.field.size);
            statement.bindText(parameter++, trimmedRight(text));
        } else {
            statement.bindInteger(parameter++, fieldInteger(record, column.field));
        }
    }
    // The loop has left the counter one past the last key column, which is the record's place in
    // both statements.
    statement.bindBlob(parameter, record.bytes());
}

// The order of the tests decides which error is reported. A file that lacks the magic is no
// portfolio however short it is, while one that starts with it but ends before 100 bytes counts as
// damaged. The magic's size includes its closing zero byte, which belongs to SQLite's 16-byte
// signature.
StoreStatus checkDatabaseHeader(std::span<const std::uint8_t> header) {
    static constexpr char kMagic[] = "SQLite format 3";
    if (header.size() < sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        return {StoreError::NotAPortfolio};
    }
    if (header.size() < kDatabaseHeaderSize) {
        return {StoreError::Damaged};
    }
    // Tested before the version, so that another program's database with a high version number is
    // not reported as a newer portfolio.
    if (bigEndian32(header, 68) != kPortfolioApplicationId) {
        return {StoreError::NotAPortfolio};
    }
    const std::int32_t version = bigEndian32(header, 60);
    // This comes before the journal bytes are looked at, so a later version is named as such
    // whatever those bytes hold. A negative version passes here and is turned away by the lower
    // bound below.
    if (version > kNewestFormatVersion) {
        return {StoreError::NewerVersion};
    }
    // Bytes 18 and 19 are the write and read format versions: 1 for a rollback journal.
    if (version < kPortfolioFormatVersion || header[18] != 1 || header[19] != 1) {
        return {StoreError::NotAPortfolio};
    }
    return {};
}

} // namespace quillon
