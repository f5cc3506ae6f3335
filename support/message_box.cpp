// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the answer for a dismissed message box, shared by the real box and the tests'
// stand-in so that both answer alike.
#include "support/message_box.hpp"

namespace quillon {

int dismissalButton(const Message& message) {
    if ((message.buttons & button::cancel) != 0) {
        return button::cancel;
    }
    if ((message.buttons & message.defaultButton) != 0) {
        return message.defaultButton;
    }
    for (int value : {button::ok, button::yes, button::no, button::retry, button::cancel}) {
        if ((message.buttons & value) != 0) {
            return value;
        }
    }
    return 0;
}

} // namespace quillon
