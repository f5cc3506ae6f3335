// SPDX-License-Identifier: GPL-3.0-or-later
// A window opened over another is brought inside the screen it opens on: a design size or a
// placement remembered from a larger screen would otherwise leave its buttons below the
// screen's edge.
#pragma once

class QWidget;

namespace quillon {

// Bounds `window`'s size by the available area of the screen it opens on (its parent's) less the
// frame the window manager gives a window there, known from the parent's own frame; and, when
// the window has been placed (a remembered placement), moves its frame inside that area. Call
// it after the placement is restored, before the window is shown. A maximised window is left
// as it is.
void fitOnScreen(QWidget& window, const QWidget* parent);

} // namespace quillon
