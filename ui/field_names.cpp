// SPDX-License-Identifier: GPL-3.0-or-later
// Fields named by their prompts (see field_names.hpp).
#include "ui/field_names.hpp"

#include "ui/prompt_click.hpp"
#include "ui/window_form.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

QString spokenName(const QString& promptText) {
    QString name = promptText.trimmed();
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('='))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name;
}

void nameFieldsByPrompts(WindowForm& form, std::span<const PromptOf> pairs) {
    for (const PromptOf& pair : pairs) {
        auto* prompt = form.control<QLabel>(QLatin1String(pair.prompt));
        QWidget* field = form.control(QLatin1String(pair.field));
        if (prompt == nullptr || field == nullptr) {
            continue;
        }
        prompt->setBuddy(field);
        enterBuddyOnClick(*prompt);
        field->setAccessibleName(spokenName(prompt->text()));
        // The edit field inside a combo box is where the reader lands to type: it says what
        // it is for as the box does.
        if (auto* box = qobject_cast<QComboBox*>(field); box != nullptr && box->lineEdit()) {
            box->lineEdit()->setAccessibleName(field->accessibleName());
        }
    }
}

} // namespace quillon
