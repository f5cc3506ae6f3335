// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the bound controls: the text they show, which focus changes are the
// user's, and accepting the edit pending in a window.
#include "ui/bound_control.hpp"

#include <QWidget>
#include <algorithm>

namespace quillon {

QString shownText(const std::string& formatted, const QString& picture) {
    const QString text = QString::fromStdString(formatted);
    const QChar kind = picture.isEmpty() ? QChar() : picture.front().toLower();
    if (kind == QLatin1Char('s')) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
            --end;
        }
        return text.left(end);
    }
    if (kind == QLatin1Char('d')) {
        const bool hasDigit =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        if (!hasDigit) {
            return {};
        }
    }
    return text.trimmed();
}

bool isUserFocusReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

namespace {

// The control with a pending edit that holds the focus of `window`, if any.
PendingEdit* focusedPendingEdit(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    QWidget* const top = window->window();
    for (QWidget* widget = top->focusWidget(); widget != nullptr;
         widget = widget == top ? nullptr : widget->parentWidget()) {
        if (auto* pending = dynamic_cast<PendingEdit*>(widget)) {
            return pending;
        }
    }
    return nullptr;
}

} // namespace

bool acceptPendingEdit(QWidget* window) {
    PendingEdit* pending = focusedPendingEdit(window);
    return pending == nullptr || pending->acceptEdit();
}

bool acceptPendingEditIfValid(QWidget* window) {
    PendingEdit* pending = focusedPendingEdit(window);
    return pending == nullptr || pending->acceptEditIfValid();
}

} // namespace quillon
