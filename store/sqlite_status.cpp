// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's result codes mapped onto store codes.
#include "store/sqlite_status.hpp"

#include <cerrno>

namespace quillon {

namespace {

// The errno behind SQLite's last I/O error. SQLite takes the connection's copy from errno
// after its own clean-up may have changed it; the file's copy is taken at the failing call.
int systemErrno(sqlite3* db) {
    if (db == nullptr) {
        return 0;
    }
    int fileErrno = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &fileErrno) == SQLITE_OK &&
        fileErrno != 0) {
        return fileErrno;
    }
    return sqlite3_system_errno(db);
}

} // namespace

StoreStatus fromSqlite(sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_ROLLBACK) {
        return {StoreError::NeedsRecovery};
    }
    if (rc == SQLITE_READONLY_DBMOVED) {
        return {StoreError::Moved};
    }
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {StoreError::Locked};
    case SQLITE_FULL:
        return {StoreError::DiskFull};
    case SQLITE_NOTADB:
        return {StoreError::NotAPortfolio};
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
        return {StoreError::AccessDenied};
    case SQLITE_NOMEM:
        return {StoreError::System, ENOMEM};
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int systemError = systemErrno(db);
        return systemError != 0 ? StoreStatus::fromErrno(systemError)
                                : StoreStatus{StoreError::System, EIO};
    }
    default: // corrupt pages, broken constraints, anything a sound file cannot cause
        return {StoreError::Damaged};
    }
}

} // namespace quillon
