// SPDX-License-Identifier: GPL-3.0-or-later
// The message box the user sees: a modal QMessageBox over the active window.
#pragma once

#include "support/message_box.hpp"

class QWidget;

namespace quillon {

// Enter presses the message's default button; Escape or the window's close button answer with
// dismissalButton(message). Texts are shown as plain text, never as markup.
class QtMessageBox final : public MessageBox {
public:
    // `parent` is the window the box stands over; none: the window active when it is shown.
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}

    int show(const Message& message) override;
    int ask(const Message& message, const ButtonWords& words) override;

private:
    QWidget* parent_;
};

} // namespace quillon
