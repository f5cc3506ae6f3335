// SPDX-License-Identifier: GPL-3.0-or-later
// The record store's error state: a code and its text after every operation, for the
// caller's error check and for the "text (code)" form that warnings show. Expected failures
// are values of this type; nothing is thrown across the store's interface.
#pragma once

#include "store/error_state.hpp"

#include <string>

namespace quillon {

// The codes are part of the program's messages; the numbers never change meaning.
enum class StoreError : int {
    None = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    Locked = 32,
    EndOfFile = 33,
    RecordNotFound = 35,
    NoCurrentRecord = 36,
    NotOpen = 37,
    ReadOnly = 38,
    DiskFull = 39,
    FileExists = 40,
    AlreadyOpen = 41,
    TransactionActive = 42,
    NoTransaction = 43,
    // A change was cut off (crash, power cut); only a writer can put the file back.
    NeedsRecovery = 46,
    NotAPortfolio = 47,
    NewerVersion = 48,
    Damaged = 49,
    // The name no longer leads to the open file: a change there would reach no one.
    Moved = 50,
    // A writable opening found a change cut off by a crash and was not allowed to undo it.
    ChangeNotUndone = 51,
    // The journal beside the file cannot be this file's: it is never played back.
    JournalNotThisFile = 52,
    // Every record position has been handed out; renumbering the records frees them.
    NoPositionsLeft = 53,
    // The copies kept before an unfinished change is undone could not be made: not undone.
    NoBackupCopy = 54,
    // Reported by the file system below the store; systemCode holds its errno.
    System = fileSystemErrorCode,
};

struct [[nodiscard]] StoreStatus {
    StoreError error = StoreError::None;
    int systemCode = 0; // errno, for StoreError::System only

    static StoreStatus fromErrno(int errnoValue);

    bool ok() const { return error == StoreError::None; }
    int code() const { return static_cast<int>(error); }
    // The store's text for the error; for a file-system error the file system's own text.
    std::string text() const;
    // text + " (" + code + ")", where a file-system error shows its errno as the code.
    std::string describe() const;

    friend bool operator==(const StoreStatus&, const StoreStatus&) = default;
};

// The text of a code in English, the key of its translation (the statuses' text() and the
// error states are in the user's language); empty for a number that is not a store code.
const char* storeErrorText(StoreError error);

// The status as the error check and the warnings read it.
ErrorState toErrorState(const StoreStatus& status);

} // namespace quillon
