// SPDX-License-Identifier: GPL-3.0-or-later
// A combo box bound to a text variable: it offers fixed choices and also takes typed text.
// It reports a choice picked from its list, and typed text when it is accepted (the focus
// leaves for another control, Enter, or a command asks for it), never a keystroke: a
// half-typed "Bi-W" is not taken until the user is done with it.
#pragma once

#include "support/message_box.hpp"
#include "ui/bound_control.hpp"

#include <QComboBox>
#include <memory>

namespace quillon {

class BoundCombo final : public QComboBox, public BoundControl, public PendingEdit {
    Q_OBJECT
public:
    BoundCombo(const QString& picture, const QStringList& choices, MessageBox& messages,
               QWidget* parent);

    void bind(std::unique_ptr<Binding> binding) override;
    void refresh() override;
    bool acceptEdit() override;
    bool acceptEditIfValid() override;

    bool isBeingEdited() const;
    // Shows the choices in these words (the user's language), one for each choice in its
    // order; the variable still receives and is matched against the choices as given.
    void showChoicesAs(const QStringList& shown);

signals:
    // The variable took a choice from the list or typed text.
    void accepted();
    // The user picked a choice from the list (accepted() follows).
    void newSelection();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool take(const QString& text);
    // What the variable receives for the box's text: a choice's own text for its shown words.
    QString heldText(const QString& text) const;
    void showVariable();
    QString picture_;
    MessageBox& messages_;
    std::unique_ptr<Binding> binding_;
};

} // namespace quillon
