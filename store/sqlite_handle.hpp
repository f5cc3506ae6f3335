// SPDX-License-Identifier: GPL-3.0-or-later
// Ownership of SQLite connections and prepared statements. Each handle closes or finalizes
// what it owns, so no path out of a function leaks one. The layer is thin on purpose: it adds
// no policy, and every call returns SQLite's own result code.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace quillon::sqlite {

class Connection {
public:
    Connection() = default;

    // Opens `path` with the sqlite3_open_v2 `flags`. On failure the connection stays closed
    // and the result code is returned; the error state of the failed open is not kept.
    int open(const std::string& path, int flags);

    // Closes the connection (statements still alive keep it as a zombie until finalized).
    void close() { db_.reset(); }

    sqlite3* get() const { return db_.get(); }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs SQL without results (one or more statements).
    int exec(const char* sql) const;

    // The single integer a one-row query returns; `fallback` when it returns no row.
    // The result code goes to `rc`.
    std::int64_t queryInteger(const char* sql, int& rc, std::int64_t fallback = 0) const;

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

class Statement {
public:
    Statement() = default;

    // Compiles one statement for repeated use.
    int prepare(const Connection& connection, std::string_view sql);

    explicit operator bool() const { return stmt_ != nullptr; }
    void finalize() { stmt_.reset(); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_.get()); }
    // Whether it was stepped and has neither run to its end nor been reset since.
    bool isStepped() const { return sqlite3_stmt_busy(stmt_.get()) != 0; }

    // Makes the statement ready to run again and drops its bindings. A statement left
    // stepped would keep its read transaction open, so every use ends with a reset.
    void reset();

    void bindNull(int index) { sqlite3_bind_null(stmt_.get(), index); }
    void bindInteger(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_.get(), index, value);
    }
    // The bytes must outlive the next step.
    void bindText(int index, std::string_view text);
    void bindBlob(int index, std::span<const std::uint8_t> bytes);

    std::int64_t columnInteger(int index) { return sqlite3_column_int64(stmt_.get(), index); }
    std::span<const std::uint8_t> columnBlob(int index);
    // NULL reads as an empty text.
    std::string columnText(int index);
    int columnType(int index) { return sqlite3_column_type(stmt_.get(), index); }
    int columnCount() { return sqlite3_column_count(stmt_.get()); }
    // Binds column `column` of the row `from` stands on, as it is (its type and value).
    void bindColumnOf(int index, Statement& from, int column) {
        sqlite3_bind_value(stmt_.get(), index, sqlite3_column_value(from.stmt_.get(), column));
    }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

// Resets a statement when the scope that uses it ends.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

} // namespace quillon::sqlite
