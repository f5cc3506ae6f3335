// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts of window definitions on this desktop. The definitions name fonts of another platform
// ("MS Sans Serif", "Ariel", "FixedSys"); they stand for the desktop's sans-serif and
// fixed-pitch fonts at the sizes given.
#pragma once

#include "ui/window_definition.hpp"

#include <QFont>

class QWidget;

namespace quillon {

// The font `wanted` asks for; what it leaves open (family, size) is taken from `base`.
QFont mapFont(const FontChoice& wanted, const QFont& base);

// Applies `wanted` to the widget: its font (from the widget's own font) and its text colour,
// made readable on the widget's palette, for the enabled states only.
void applyFont(QWidget& widget, const FontChoice& wanted);

} // namespace quillon
