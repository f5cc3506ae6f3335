// SPDX-License-Identifier: GPL-3.0-or-later
// The check after a file or list operation.
#include "support/check_error.hpp"

#include <string>

namespace quillon {

void checkError(MessageBox& box, const ErrorState& error, std::string_view caption) {
    if (!error.failed()) {
        return;
    }
    box.show(Message{std::string(caption), std::string(10, ' ') + error.text,
                     MessageIcon::exclamation, button::ok, button::ok});
}

} // namespace quillon
