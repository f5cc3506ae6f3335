// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a window's widgets from its definition.
#pragma once

#include "support/message_box.hpp"
#include "ui/window_definition.hpp"
#include "ui/window_form.hpp"

class QWidget;

namespace quillon {

// Builds the controls of `definition` on `host`, in the definition's order, which becomes the
// Tab order. `host` is a dialog, or the central widget of a main window; it takes the
// definition's font, and its client size when it is a window of its own. The window (the
// host's own or the one it sits in) takes the caption and the icon. Entries and combo boxes
// show refusals of typed text through `messages`, which must outlive the host. The form
// belongs to the host.
WindowForm* buildWindow(const WindowDef& definition, QWidget& host, MessageBox& messages);

// The same for a window without entries and combo boxes, which never refuses typed text.
WindowForm* buildWindow(const WindowDef& definition, QWidget& host);

} // namespace quillon
