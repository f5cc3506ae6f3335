// SPDX-License-Identifier: GPL-3.0-or-later
// How a screen reader reads a combo box. Qt's own interface gives a box's current text
// ("Monthly") as its name on this desktop, which leaves the reader to guess what the box is
// for. Ours reads the name the box was given (its accessible name, else its prompt's text) as
// its name and the current text as its value.
#pragma once

namespace quillon {

// From now on every combo box of the program is read so. Call it before the first box is read;
// calling it again does nothing.
void readComboBoxesByTheirNames();

} // namespace quillon
