// SPDX-License-Identifier: GPL-3.0-or-later
// Text colours that stay readable on the desktop's palette. Window definitions name fixed
// colours (navy prompts, dark red notes) chosen for a light window; on a dark palette the same
// hue is lightened until it reads against the window.
#pragma once

#include <QColor>

class QPalette;

namespace quillon {

// The WCAG 2 contrast ratio of two colours: 1 for equal colours up to 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// A dark palette shows light text on a dark window.
bool isDarkPalette(const QPalette& palette);

// The least contrast between text and its window that reads well (WCAG AA for normal text).
inline constexpr double kReadableContrast = 4.5;

// The lightest colour a control's text may stand on: the window, or the button face and the
// panes a style draws lighter than the window (from the button and midlight colours).
QColor textBackground(const QPalette& palette);

// `wanted` on a light palette, as the definition names it. On a dark palette, `wanted` when it
// already reads against textBackground(), else the same hue lightened just far enough to reach
// kReadableContrast against it (and so against the window colour too).
QColor readableTextColour(const QColor& wanted, const QPalette& palette);

} // namespace quillon
