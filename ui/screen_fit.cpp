// SPDX-License-Identifier: GPL-3.0-or-later
// Windows fitted to their screen (see screen_fit.hpp).
#include "ui/screen_fit.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quillon {

void fitOnScreen(QWidget& window, const QWidget* parent) {
    if (window.isMaximized() || window.isFullScreen()) {
        return;
    }
    const QScreen* screen = parent != nullptr ? parent->screen() : window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The window has no frame before it is shown; the one its parent has is what it will get.
    const QWidget* framed = parent != nullptr ? parent->window() : nullptr;
    const QSize decoration = framed != nullptr && framed->isVisible()
                                 ? framed->frameGeometry().size() - framed->size()
                                 : QSize(0, 0);
    const QSize fitting =
        window.size().boundedTo((available.size() - decoration).expandedTo(window.minimumSize()));
    if (fitting != window.size()) {
        window.resize(fitting);
    }
    if (!window.testAttribute(Qt::WA_Moved)) {
        return; // placed by the window manager, which keeps it on the screen
    }
    const QSize outer = fitting + decoration;
    const QPoint at = window.pos();
    const QPoint inside(
        std::clamp(at.x(), available.left(),
                   std::max(available.left(), available.right() + 1 - outer.width())),
        std::clamp(at.y(), available.top(),
                   std::max(available.top(), available.bottom() + 1 - outer.height())));
    if (inside != at) {
        window.move(inside);
    }
}

} // namespace quillon
