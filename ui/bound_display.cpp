// SPDX-License-Identifier: GPL-3.0-or-later
// Display fields.
#include "ui/bound_display.hpp"

namespace quillon {

BoundDisplay::BoundDisplay(const QString& picture, QWidget* parent)
    : QLabel(parent), picture_(picture) {
    if (!picture.isEmpty() && picture.front().toLower() == QLatin1Char('n')) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    setTextFormat(Qt::PlainText);
}

void BoundDisplay::bind(std::unique_ptr<Binding> binding) {
    binding_ = std::move(binding);
    refresh();
}

void BoundDisplay::refresh() {
    if (binding_ != nullptr) {
        setText(shownText(binding_->shown(picture_.toStdString()), picture_));
    }
    updateAccessibleName();
}

void BoundDisplay::setNameWhileShowing(const QString& name) {
    nameWhileShowing_ = name;
    updateAccessibleName();
}

void BoundDisplay::updateAccessibleName() {
    if (nameWhileShowing_.isEmpty()) {
        return;
    }
    // With no name of its own a label is read by its text: the picture's blank padding,
    // which a reader passes over as nothing.
    setAccessibleName(text().trimmed().isEmpty() ? QString() : nameWhileShowing_);
}

} // namespace quillon
