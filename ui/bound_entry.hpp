// SPDX-License-Identifier: GPL-3.0-or-later
// An entry field bound to a variable through its picture. What the user types lands in the
// variable when the entry is accepted: the focus leaves it for another control, Enter is
// pressed, or a command asks for it (acceptPendingEdit). The focus leaving because the window
// is deactivated, or a popup opens, does not accept: the text stays pending.
#pragma once

#include "support/message_box.hpp"
#include "ui/bound_control.hpp"

#include <QLineEdit>
#include <memory>

namespace quillon {

class BoundEntry final : public QLineEdit, public BoundControl, public PendingEdit {
    Q_OBJECT
public:
    // Refusals of typed text are shown through `messages`.
    BoundEntry(const QString& picture, MessageBox& messages, QWidget* parent);

    void bind(std::unique_ptr<Binding> binding) override;
    void refresh() override;
    bool acceptEdit() override;
    bool acceptEditIfValid() override;

    // Focused in its window and changed by the user since it last showed its variable.
    bool isBeingEdited() const;

signals:
    // The variable took text the user typed.
    void accepted();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showVariable(); // replaces whatever the entry shows
    void takeBackFocus();
    QString picture_;
    MessageBox& messages_;
    std::unique_ptr<Binding> binding_;
};

// Tells the user why typed text was refused.
void tellRefusal(MessageBox& messages, const std::string& reason);

} // namespace quillon
