// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of the last file or list operation, as the messages after it report it: the file
// layer's own code and description, and for failures the file system reported beneath it the
// file system's own.
#pragma once

#include <string>

namespace quillon {

// The file layer's code for "the file system below reported an error": its messages then give
// the file system's code and text instead of their own.
inline constexpr int fileSystemErrorCode = 90;

struct ErrorState {
    int code = 0;           // 0: the operation succeeded
    std::string text;       // the file layer's description of `code`
    int systemCode = 0;     // with code 90: the file system's code (errno) ...
    std::string systemText; // ... and its description

    bool failed() const { return code != 0; }
};

} // namespace quillon
