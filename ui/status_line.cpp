// SPDX-License-Identifier: GPL-3.0-or-later
// The status line (see status_line.hpp).
#include "ui/status_line.hpp"

#include <QEvent>
#include <QFontMetrics>

namespace quillon {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("STATUS"));
    setTextFormat(Qt::PlainText);
    // The line takes the width its window gives it; its text never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::say(const QString& text) {
    said_ = text;
    setToolTip(text);
    setAccessibleDescription(text);
    fit();
}

QSize StatusLine::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

QSize StatusLine::sizeHint() const {
    return {fontMetrics().horizontalAdvance(said_), fontMetrics().height()};
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLine::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
    }
}

void StatusLine::fit() {
    const QString shown = fontMetrics().elidedText(said_, Qt::ElideMiddle, contentsRect().width());
    if (shown != text()) {
        setText(shown);
    }
}

} // namespace quillon
