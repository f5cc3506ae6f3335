// The catalogue of standard warnings: numbered messages with one wording for the problems of
// file, record and list handling. A caller names a warning and passes one or two texts (a file
// name, a field name); the warning is shown and the user's answer returned. A few end the
// program.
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

// One entry of the catalogue, filled in with its texts and ready to show.
struct Warning {
    Message message;
    WarningResult result = WarningResult::buttonPressed;
    // Answers after which the program ends (a set of buttons; 0: none), showing "Halt" with
    // `haltText` first.
    int endsOn = 0;
    std::string haltText;
};

// The warning `warningId` (1 .. 38) built from `text1`, `text2` (trailing blanks removed) and
// the error of the last file operation; nothing for any other number.
std::optional<Warning> catalogueWarning(int warningId, std::string_view text1,
                                        std::string_view text2, const ErrorState& error);

// Shows warning `warningId` and returns the catalogue's result: the button pressed, or 0 for
// the entries that return 0 and for a number outside 1 .. 38 (which shows nothing). Warnings
// 1, 3, 4, 5 and 22, and 2 answered No, then show "Halt" with an OK button and call
// `endProgram(0)`; the result is returned only when that returns (as it does in tests).
int standardWarning(MessageBox& box, const ErrorState& error, int warningId, std::string_view text1,
                    std::string_view text2 = {}, const ProgramEnd& endProgram = endProgramNow);

} // namespace quillon
