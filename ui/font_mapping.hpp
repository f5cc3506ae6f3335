// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts of window definitions on this desktop. The definitions name fonts of another platform
// ("MS Sans Serif", "Ariel", "FixedSys"); they stand for the desktop's sans-serif and
// fixed-pitch fonts at the sizes given.
#pragma once

#include "ui/window_definition.hpp"

#include <QFont>
#include <QSize>

class QWidget;

namespace quillon {

// The font `wanted` asks for; what it leaves open (family, size) is taken from `base`. Sizes
// are as the definition names them: this is the font of a page printed.
QFont mapFont(const FontChoice& wanted, const QFont& base);

// A desktop that names no font of its own shows the toolkit's 9 points: on it the definitions'
// sizes are shown as they stand.
inline constexpr double kPlainDesktopPoints = 9.0;

// How much larger the desktop's font is than kPlainDesktopPoints (1 when the desktop gives its
// font in pixels): a user who chose 14 points reads every size of a definition 14/9 larger.
double desktopFontScale();

// A window's size in pixels as designed for kPlainDesktopPoints, grown as the desktop's font
// is (never smaller than designed): a window laid out by its widgets keeps room for larger text.
QSize scaledByDesktopFont(QSize designed);

// The font `wanted` asks for on the screen: mapFont's, its size scaled by desktopFontScale().
// A size left open is `base`'s, which is scaled already.
QFont shownFont(const FontChoice& wanted, const QFont& base);

// Applies `wanted` to the widget: its font on the screen (from the widget's own font) and its
// text colour, made readable on the widget's palette, for the enabled states only.
void applyFont(QWidget& widget, const FontChoice& wanted);

} // namespace quillon
