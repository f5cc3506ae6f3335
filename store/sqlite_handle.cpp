// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite connection and statement handles.
#include "store/sqlite_handle.hpp"

namespace quillon::sqlite {

int Connection::open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // A failed open usually still hands back a handle, which has to be closed here because `db_`
    // never takes it over.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return rc;
    }
    db_.reset(raw);
    // With extended codes on, fromSqlite can tell SQLITE_READONLY_ROLLBACK from a plain
    // SQLITE_READONLY; it masks the rest with 0xFF.
    sqlite3_extended_result_codes(raw, 1);
    return SQLITE_OK;
}

int Connection::exec(const char* sql) const {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

std::int64_t Connection::queryInteger(const char* sql, int& rc, std::int64_t fallback) const {
    Statement statement;
    rc = statement.prepare(*this, sql);
    if (rc != SQLITE_OK) {
        return fallback;
    }
    rc = statement.step();
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return statement.columnInteger(0);
    }
    // No row is a success, so `rc` tells an empty result from a failure; both return `fallback`.
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return fallback;
}

int Statement::prepare(const Connection& connection, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(connection.get(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Finalizes the statement held before; after a failed compile `raw` is null and the handle is
    // left empty.
    stmt_.reset(raw);
    return rc;
}

void Statement::reset() {
    sqlite3_reset(stmt_.get());
    // sqlite3_reset keeps the bindings, and SQLITE_STATIC ones would go on pointing at the
    // caller's bytes.
    sqlite3_clear_bindings(stmt_.get());
}

void Statement::bindText(int index, std::string_view text) {
    // A null pointer would bind NULL; an empty text is still a text.
    sqlite3_bind_text(stmt_.get(), index, text.data() != nullptr ? text.data() : "",
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    // Unlike bindText, a span with a null pointer binds NULL here.
    sqlite3_bind_blob(stmt_.get(), index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

std::span<const std::uint8_t> Statement::columnBlob(int index) {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), index));
    const int size = sqlite3_column_bytes(stmt_.get(), index);
    if (data == nullptr || size <= 0) {
        return {};
    }
    // The span points into SQLite's memory: copy it before the next step, reset or finalize.
    return {data, static_cast<std::size_t>(size)};
}

std::string Statement::columnText(int index) {
    const auto* data = sqlite3_column_text(stmt_.get(), index);
    const int size = sqlite3_column_bytes(stmt_.get(), index);
    if (data == nullptr || size <= 0) {
        return {};
    }
    // The copy outlives the row, and the explicit size keeps embedded NULs.
    return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)};
}

} // namespace quillon::sqlite
