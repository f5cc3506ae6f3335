// SPDX-License-Identifier: GPL-3.0-or-later
// The names a screen reader announces for the fields of a window built from a definition: an
// entry or a combo box stands beside its prompt, which says what it is for; the reader is told
// the same. A combo box's current choice is its value, never its name.
#pragma once

#include <QString>
#include <span>

namespace quillon {

class WindowForm;

struct PromptOf {
    const char* prompt;
    const char* field;
};

// Names each field after the text of its prompt ("Monthly PMI:" is read "Monthly PMI"), the
// edit field inside a combo box too, and makes the prompt the field's buddy: a click on the
// prompt enters the field. Pairs whose controls the form lacks are passed over.
void nameFieldsByPrompts(WindowForm& form, std::span<const PromptOf> pairs);

// The prompt's text as it is read: without the colon or equals sign that ends it.
QString spokenName(const QString& promptText);

} // namespace quillon
