// SPDX-License-Identifier: GPL-3.0-or-later
// The names a screen reader announces for the main window's fields: each entry, combo box and
// result takes the text of the prompt beside it, the loan list is "Loans" and the sheet is read
// by its tab. The buttons and the check box are named by their own texts.
#pragma once

namespace quillon {

class WindowForm;

// Names every field of the main window's form after its prompt and makes the prompt its buddy:
// a click on the prompt enters the field.
void nameFieldsByPrompts(WindowForm& form);

} // namespace quillon
