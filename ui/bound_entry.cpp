// SPDX-License-Identifier: GPL-3.0-or-later
// Entry fields: typed text taken into the bound variable on acceptance, refused text undone.
#include "ui/bound_entry.hpp"

#include "core/pictures.hpp"
#include "core/user_text.hpp"

#include <QFocusEvent>

namespace quillon {

// Passes typed text to a bound variable and shows the variable's formatted value in return. Enter,
// a focus change or a command leads to acceptEdit(), which offers the text to the binding,
// redisplays the variable, and on refusal reports the reason and takes the focus back. Pending
// text is tracked by QLineEdit's modified flag alone, which typing sets and the setText() call in
// showVariable() clears.
void tellRefusal(MessageBox& messages, const std::string& reason) {
    messages.show(Message{.title = userText("Entry", "Invalid Entry"),
                          .text = reason,
                          .icon = MessageIcon::exclamation,
                          .buttons = button::ok,
                          .defaultButton = button::ok});
}

BoundEntry::BoundEntry(const QString& picture, MessageBox& messages, QWidget* parent)
    : QLineEdit(parent), picture_(picture), messages_(messages) {
    const QChar kind = picture.isEmpty() ? QChar() : picture.front().toLower();
    if (kind == QLatin1Char('n')) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Only text pictures cap the typed length; the other kinds keep the edit's own limit.
    if (kind == QLatin1Char('s')) {
        setMaxLength(pictureWidth(picture.toStdString()));
    }
    connect(this, &QLineEdit::returnPressed, this, [this] { acceptEdit(); });
}

void BoundEntry::bind(std::unique_ptr<Binding> binding) {
    binding_ = std::move(binding);
    showVariable();
}

void BoundEntry::refresh() {
    if (!isBeingEdited()) {
        showVariable();
    }
}

bool BoundEntry::isBeingEdited() const {
    // A window remembers its focus widget while inactive, so refresh() still spares pending text
    // then.
    return isModified() && window()->focusWidget() == this;
}

bool BoundEntry::acceptEdit() {
    // After Enter has taken the text, the later focus change stops here, and accepted() is not
    // emitted twice.
    if (binding_ == nullptr || !isModified()) {
        return true;
    }
    const std::string refusal = binding_->take(text().toStdString(), picture_.toStdString());
    showVariable();
    if (!refusal.empty()) {
        tellRefusal(messages_, refusal);
        takeBackFocus();
        return false;
    }
    emit accepted();
    return true;
}

bool BoundEntry::acceptEditIfValid() {
    if (binding_ == nullptr || !isModified()) {
        return true;
    }
    // On refusal nothing is redisplayed, so the text stays modified and pending.
    if (!binding_->take(text().toStdString(), picture_.toStdString()).empty()) {
        return false;
    }
    showVariable();
    emit accepted();
    return true;
}

void BoundEntry::takeBackFocus() {
    // The user retypes the refused value: back in this entry with its text selected, so the
    // first key replaces it (a caret left at the start would make "150" into "1500.00").
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void BoundEntry::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Focus moved by code counts too, since setFocus() passes OtherFocusReason by default.
    if (isUserFocusReason(event->reason()) || event->reason() == Qt::OtherFocusReason) {
        acceptEdit();
    }
}

void BoundEntry::showVariable() {
    if (binding_ != nullptr) {
        setText(shownText(binding_->shown(picture_.toStdString()), picture_));
        setCursorPosition(0);
    }
}

} // namespace quillon
