// SPDX-License-Identifier: GPL-3.0-or-later
// A click on an entry's prompt enters the entry, as it does on desktop forms: the focus goes to
// the prompt's buddy with its text selected, ready to be typed over.
#pragma once

class QLabel;

namespace quillon {

// From now on a click on `prompt` focuses its buddy (set with QLabel::setBuddy) as a mouse
// click on the field would, and selects the field's text.
void enterBuddyOnClick(QLabel& prompt);

} // namespace quillon
