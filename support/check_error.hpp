// SPDX-License-Identifier: GPL-3.0-or-later
// The check after a file or list operation: when it failed, the user reads the file layer's
// description of the error under a caption the caller chose, and the caller goes on either way.
#pragma once

#include "store/error_state.hpp"
#include "support/message_box.hpp"

#include <string_view>

namespace quillon {

// When `error` records a failure (code other than 0), shows a message titled `caption` with ten
// blanks and the error's text, the exclamation icon and an OK button; otherwise shows nothing.
void checkError(MessageBox& box, const ErrorState& error, std::string_view caption);

} // namespace quillon
