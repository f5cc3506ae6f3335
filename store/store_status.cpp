// SPDX-License-Identifier: GPL-3.0-or-later
// Store error texts and the mapping of errno values onto store codes.
#include "store/store_status.hpp"

#include "core/user_text.hpp"

#include <cerrno>
#include <cstring>

namespace quillon {

// Keeps three forms of one failure in step: the errno a system call left, the store's own code,
// and the words shown for it. An errno enters through fromErrno, which folds the familiar values
// into store codes and carries the rest along unchanged. On the way out, text(), describe() and
// toErrorState() all take their wording from storeErrorText, except for System, where the C
// library's text for the kept errno is used.
const char* storeErrorText(StoreError error) {
    switch (error) {
    case StoreError::None:
        return textId("StoreStatus", "No error");
    case StoreError::FileNotFound:
        return textId("StoreStatus", "File not found");
    case StoreError::AccessDenied:
        return textId("StoreStatus", "Access denied");
    case StoreError::Locked:
        return textId("StoreStatus", "Locked by another program");
    case StoreError::EndOfFile:
        return textId("StoreStatus", "End of file");
    case StoreError::RecordNotFound:
        return textId("StoreStatus", "Record not found");
    case StoreError::NoCurrentRecord:
        return textId("StoreStatus", "No current record");
    case StoreError::NotOpen:
        return textId("StoreStatus", "File not open");
    case StoreError::ReadOnly:
        return textId("StoreStatus", "File is open read-only");
    case StoreError::DiskFull:
        return textId("StoreStatus", "Disk full");
    case StoreError::FileExists:
        return textId("StoreStatus", "File already exists");
    case StoreError::AlreadyOpen:
        return textId("StoreStatus", "File already open");
    case StoreError::TransactionActive:
        return textId("StoreStatus", "Transaction already active");
    case StoreError::NoTransaction:
        return textId("StoreStatus", "No transaction active");
    case StoreError::NeedsRecovery:
        return textId("StoreStatus", "Unfinished change: open the file for writing to repair it");
    case StoreError::NotAPortfolio:
        return textId("StoreStatus", "Not a portfolio file");
    case StoreError::NewerVersion:
        return textId("StoreStatus", "Portfolio made by a newer version of Quillon");
    case StoreError::Damaged:
        return textId("StoreStatus", "File is damaged");
    case StoreError::Moved:
        return textId("StoreStatus", "File was moved or deleted while open");
    case StoreError::ChangeNotUndone:
        return textId("StoreStatus", "Unfinished change not undone");
    case StoreError::JournalNotThisFile:
        return textId("StoreStatus", "The journal beside the file belongs to another file");
    case StoreError::NoPositionsLeft:
        return textId(
            "StoreStatus",
            "No record positions left: open the portfolio again, or Save As, to renumber its "
            "records");
    case StoreError::NoBackupCopy:
        return textId("StoreStatus",
                      "Unfinished change not undone: no copy could be kept in the backup folder");
    case StoreError::System:
        return textId("StoreStatus", "File system error");
    }
    // Reached only by a number outside the enumerators. The switch has no default, so a compiler
    // can warn when a new code lacks its text.
    return "";
}

// The folded cases drop the errno: ENOENT and ENOTDIR give equal statuses with systemCode 0.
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
    // What flock reports when a non-blocking request meets a lock held elsewhere. On Linux EAGAIN
    // is the same number, so it lands here too.
    case EWOULDBLOCK:
        return {StoreError::Locked};
    case ENOSPC:
    case EDQUOT:
        return {StoreError::DiskFull};
    case EEXIST:
        return {StoreError::FileExists};
    case EISDIR:
        return {StoreError::NotAPortfolio};
    // The errno must travel with the code here, since System alone does not tell one failure from
    // another.
    default:
        return {StoreError::System, errnoValue};
    }
}

// For any code but System the system fields stay 0 and empty, success included.
ErrorState toErrorState(const StoreStatus& status) {
    ErrorState state{status.code(), userText("StoreStatus", storeErrorText(status.error)), 0, ""};
    if (status.error == StoreError::System) {
        state.systemCode = status.systemCode;
        state.systemText = std::strerror(status.systemCode);
    }
    return state;
}

std::string StoreStatus::text() const {
    // This text bypasses userText, as it is not one of the store's translation keys.
    if (error == StoreError::System) {
        return std::strerror(systemCode);
    }
    return userText("StoreStatus", storeErrorText(error));
}

std::string StoreStatus::describe() const {
    // The number alone is ambiguous: EACCES (13) becomes AccessDenied and shows 5, while EIO, kept
    // as System, also shows its errno 5. Only the text tells them apart.
    const int shown = error == StoreError::System ? systemCode : code();
    return text() + " (" + std::to_string(shown) + ")";
}

} // namespace quillon
