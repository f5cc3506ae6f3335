// SPDX-License-Identifier: GPL-3.0-or-later
// Combo boxes with fixed choices that also take typed text.
#include "ui/bound_combo.hpp"

#include "core/pictures.hpp"
#include "ui/bound_entry.hpp"
#include "ui/combo_access.hpp"

#include <QFocusEvent>
#include <QLineEdit>

namespace quillon {
// Joins an editable combo box to a variable behind a Binding. List picks and text accepted by
// acceptEdit() go through take(), which hands the text to the binding and then shows the variable
// again, so the box displays what the variable holds. The line edit's modified flag marks pending
// text: typing sets it, showVariable() clears it, and the accept and refresh paths test it. Until
// bind() supplies a binding, accepting typed text succeeds without effect.
BoundCombo::BoundCombo(const QString& picture, const QStringList& choices, MessageBox& messages,
                       QWidget* parent)
    : QComboBox(parent), picture_(picture), messages_(messages) {
    readComboBoxesByTheirNames();
    setEditable(true);
    for (const QString& choice : choices) {
        // The second copy becomes the item's data, which showChoicesAs() leaves alone, so lookups
        // by value survive a change of words.
        addItem(choice, choice);
    }
    // Typed text stays as typed: no completion while typing, and no choice added on Enter.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    const int width = pictureWidth(picture.toStdString());
    if (width > 0) {
        lineEdit()->setMaxLength(width);
    }
    // activated comes from the user only, so the setCurrentIndex() call in showVariable() does not
    // loop back here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (take(itemData(index).toString())) {
            emit newSelection();
            emit accepted();
        }
    });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { acceptEdit(); });
}

void BoundCombo::showChoicesAs(const QStringList& shown) {
    for (int n = 0; n < count() && n < shown.size(); ++n) {
        setItemText(n, shown[n]);
    }
}

QString BoundCombo::heldText(const QString& text) const {
    // With "M" shown as "Monthly", typing "Monthly" yields "M"; "monthly" matches nothing and
    // passes through as typed.
    const int choice = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return choice < 0 ? text : itemData(choice).toString();
}

void BoundCombo::bind(std::unique_ptr<Binding> binding) {
    binding_ = std::move(binding);
    showVariable();
}

void BoundCombo::refresh() {
    if (!isBeingEdited()) {
        showVariable();
    }
}

bool BoundCombo::isBeingEdited() const {
    return lineEdit()->isModified() && window()->focusWidget() == this;
}

bool BoundCombo::acceptEdit() {
    if (binding_ == nullptr || !lineEdit()->isModified()) {
        return true;
    }
    if (!take(heldText(currentText()))) {
        return false;
    }
    emit accepted();
    return true;
}

bool BoundCombo::acceptEditIfValid() {
    if (binding_ == nullptr || !lineEdit()->isModified()) {
        return true;
    }
    // Bypasses take(), which would overwrite refused text and show a message.
    if (!binding_->take(heldText(currentText()).toStdString(), picture_.toStdString()).empty()) {
        return false;
    }
    showVariable();
    emit accepted();
    return true;
}

void BoundCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (isUserFocusReason(event->reason()) || event->reason() == Qt::OtherFocusReason) {
        acceptEdit();
    }
}

bool BoundCombo::take(const QString& text) {
    if (binding_ == nullptr) {
        return true;
    }
    const std::string refusal = binding_->take(text.toStdString(), picture_.toStdString());
    // Clears the modified flag before the message appears, so an acceptEdit() meanwhile finds
    // nothing pending.
    showVariable();
    if (!refusal.empty()) {
        tellRefusal(messages_, refusal);
        // Back in the box with its text selected, for the user to type the value again.
        setFocus(Qt::OtherFocusReason);
        if (QLineEdit* edit = lineEdit()) {
            edit->selectAll();
        }
        return false;
    }
    return true;
}

void BoundCombo::showVariable() {
    if (binding_ == nullptr) {
        return;
    }
    const QString text = shownText(binding_->shown(picture_.toStdString()), picture_);
    const int choice = findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An index of -1 selects no choice; the variable's text is then set directly.
    setCurrentIndex(choice);
    if (choice < 0) {
        setEditText(text);
    }
    // Typed text equal to the choice's words may not be rewritten above, which would leave the
    // flag set.
    lineEdit()->setModified(false);
    lineEdit()->setCursorPosition(0);
}

} // namespace quillon
