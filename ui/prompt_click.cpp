// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on prompts handed to their fields.
#include "ui/prompt_click.hpp"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

namespace {

// Watches a label through an event filter and passes mouse presses on to its buddy, which is
// looked up at each press and so may be set after enterBuddyOnClick.
class PromptClick final : public QObject {
public:
    explicit PromptClick(QLabel& prompt) : QObject(&prompt), prompt_(prompt) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* field = prompt_.buddy();
        if (watched != &prompt_ || event->type() != QEvent::MouseButtonPress || field == nullptr ||
            !field->isEnabled()) {
            // Without an enabled buddy the label handles the event as usual.
            return false;
        }
        field->setFocus(Qt::MouseFocusReason);
        if (auto* entry = qobject_cast<QLineEdit*>(field)) {
            entry->selectAll();
        } else if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit()) {
            box->lineEdit()->selectAll();
        }
        return true;
    }

private:
    QLabel& prompt_;
};

} // namespace

void enterBuddyOnClick(QLabel& prompt) {
    // The label is the filter's parent and deletes it.
    prompt.installEventFilter(new PromptClick(prompt));
}

} // namespace quillon
