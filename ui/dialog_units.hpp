// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units: window positions and sizes are given in units of the window's font, so a window
// keeps its proportions with any font. One horizontal unit is a quarter of the font's average
// character width, one vertical unit an eighth of its height. This is the one place that turns
// units into pixels and back.
#pragma once

class QFont;
class QFontMetrics;

namespace quillon {

// Conversions round to the nearest pixel or unit (halves away from zero). A unit is never
// smaller than a pixel (a font too small to read counts as 4 pixels wide and 8 high), so units
// taken to pixels and back are always the units again: a placement stored in units and restored
// lands on the same pixel every time, and pixels taken to units and back settle after one round.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    explicit DialogUnits(const QFontMetrics& metrics);
    // From the font's average character width and height in pixels.
    DialogUnits(int averageCharWidth, int charHeight);

    int toPixelsX(double units) const;
    int toPixelsY(double units) const;
    int fromPixelsX(int pixels) const;
    int fromPixelsY(int pixels) const;

    int averageCharWidth() const { return averageCharWidth_; }
    int charHeight() const { return charHeight_; }

private:
    int averageCharWidth_;
    int charHeight_;
};

} // namespace quillon
