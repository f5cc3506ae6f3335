// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of standard warnings: messages with one wording for the problems of file, record
// and list handling. A caller names a warning and passes one or two texts (a file name, a field
// name); the warning is shown and the user's answer returned. A few end the program.
#pragma once

#include "store/error_state.hpp"
#include "support/message_box.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Ends the program with an exit code. The program's own ends the process; tests observe.
using ProgramEnd = std::function<void(int exitCode)>;

// Ends the process at once with `exitCode`, as a fatal warning requires: nothing after the
// warning runs.
[[noreturn]] void endProgramNow(int exitCode);

// E of the catalogue: the error's text without trailing blanks, " (", its code, ")". For the
// file-system error (90) the file system's own text and code take their place.
std::string errorDescription(const ErrorState& error);

enum class WarningResult {
    buttonPressed, // the value of the button the user pressed
    zero,          // 0 whatever the answer
};

// The warnings of the catalogue, in its order (the first is 1). The texts each one takes are
// those named after it.
enum class Warning {
    invalidFile = 1,         // file name; ends the program
    invalidKey,              // file name; ends the program when the user will not rebuild
    keyRebuildError,         // file name; ends the program
    fileCreationError,       // file name; ends the program
    createdFileOpenError,    // file name; ends the program
    procedureNotDefined,     // procedure name
    keyedRecordReadError,    // no texts
    valueNotLowerThan,       // field name, limit
    valueNotHigherThan,      // field name, limit
    valueNotBetween,         // field name, limits
    valueNotInFile,          // field name, file name
    referencedOnUpdate,      // referring file name
    referencedOnDelete,      // referring file name
    recordInsertError,       // no texts
    updateOperationError,    // probable cause
    saveChangeAgain,         // no texts
    deleteOperationError,    // file name
    saveDeletionAgain,       // no texts
    insertNotAllowed,        // no texts
    changeNotAllowed,        // no texts
    deleteNotAllowed,        // no texts
    fileCreationNotAllowed,  // file name; ends the program
    confirmCancel,           // no texts
    duplicateKey,            // key
    autoNumberingFailed,     // no texts
    fileLoadError,           // file name
    confirmStopLoading,      // file name
    fileHoldsNoText,         // file name
    endOfViewedFile,         // "Down" at the end, anything else at the beginning
    fileAccessError,         // file name
    processError,            // "Put" for a change, anything else for a deletion; file name
    confirmDelete,           // no texts
    saveChangesToRecord,     // no texts
    transactionFramingError, // the operation, e.g. "Begin"; file name
    recordAccessError,       // file name
    viewOpenError,           // no texts
    recordAdded,             // no texts
    recordChangedElsewhere,  // no texts
};

// One entry of the catalogue, filled in with its texts and ready to show.
struct WarningEntry {
    Message message;
    WarningResult result = WarningResult::buttonPressed;
    // Answers after which the program ends (a set of buttons; 0: none), showing "Halt" with
    // `haltText` first.
    int endsOn = 0;
    std::string haltText;
};

// The warning `warning` built from `text1`, `text2` (trailing blanks removed) and the error of
// the last file operation; nothing for a value that names no warning.
std::optional<WarningEntry> catalogueWarning(Warning warning, std::string_view text1,
                                             std::string_view text2, const ErrorState& error);

// Shows `warning` and returns the catalogue's result: the button pressed, or 0 for the entries
// that return 0 and for a value that names no warning (which shows nothing). The warnings that
// end the program then show "Halt" with an OK button and call `endProgram(0)`; the result is
// returned only when that returns (as it does in tests).
int standardWarning(MessageBox& box, const ErrorState& error, Warning warning,
                    std::string_view text1, std::string_view text2 = {},
                    const ProgramEnd& endProgram = endProgramNow);

} // namespace quillon
