// SPDX-License-Identifier: GPL-3.0-or-later
// Store error texts and the mapping of errno values onto store codes.
#include "store/store_status.hpp"

#include <cerrno>
#include <cstring>

namespace quillon {

const char* storeErrorText(StoreError error) {
    switch (error) {
    case StoreError::None:
        return "No error";
    case StoreError::FileNotFound:
        return "File not found";
    case StoreError::AccessDenied:
        return "Access denied";
    case StoreError::Locked:
        return "Locked by another program";
    case StoreError::EndOfFile:
        return "End of file";
    case StoreError::RecordNotFound:
        return "Record not found";
    case StoreError::NoCurrentRecord:
        return "No current record";
    case StoreError::NotOpen:
        return "File not open";
    case StoreError::ReadOnly:
        return "File is open read-only";
    case StoreError::DiskFull:
        return "Disk full";
    case StoreError::FileExists:
        return "File already exists";
    case StoreError::AlreadyOpen:
        return "File already open";
    case StoreError::TransactionActive:
        return "Transaction already active";
    case StoreError::NoTransaction:
        return "No transaction active";
    case StoreError::NeedsRecovery:
        return "Unfinished change: open the file for writing to repair it";
    case StoreError::NotAPortfolio:
        return "Not a portfolio file";
    case StoreError::NewerVersion:
        return "Portfolio made by a newer version of Quillon";
    case StoreError::Damaged:
        return "File is damaged";
    case StoreError::Moved:
        return "File was moved or deleted while open";
    case StoreError::ChangeNotUndone:
        return "Unfinished change not undone";
    case StoreError::JournalNotThisFile:
        return "The journal beside the file belongs to another file";
    case StoreError::NoPositionsLeft:
        return "No record positions left: open the portfolio again, or Save As, to renumber its "
               "records";
    case StoreError::NoBackupCopy:
        return "Unfinished change not undone: no copy could be kept in the backup folder";
    case StoreError::System:
        return "File system error";
    }
    return "";
}

StoreStatus StoreStatus::fromErrno(int errnoValue) {
    switch (errnoValue) {
    case 0:
        return {};
    case ENOENT:
    case ENOTDIR:
        return {StoreError::FileNotFound};
    case EACCES:
    case EPERM:
    case EROFS:
        return {StoreError::AccessDenied};
    case EWOULDBLOCK:
        return {StoreError::Locked};
    case ENOSPC:
    case EDQUOT:
        return {StoreError::DiskFull};
    case EEXIST:
        return {StoreError::FileExists};
    case EISDIR:
        return {StoreError::NotAPortfolio};
    default:
        return {StoreError::System, errnoValue};
    }
}

ErrorState toErrorState(const StoreStatus& status) {
    ErrorState state{status.code(), storeErrorText(status.error), 0, ""};
    if (status.error == StoreError::System) {
        state.systemCode = status.systemCode;
        state.systemText = std::strerror(status.systemCode);
    }
    return state;
}

std::string StoreStatus::text() const {
    if (error == StoreError::System) {
        return std::strerror(systemCode);
    }
    return storeErrorText(error);
}

std::string StoreStatus::describe() const {
    const int shown = error == StoreError::System ? systemCode : code();
    return text() + " (" + std::to_string(shown) + ")";
}

} // namespace quillon
