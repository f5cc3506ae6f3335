// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units measured from a font, and the conversions between units and pixels.
#include "ui/dialog_units.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>

namespace quillon {
namespace {

constexpr int minimumCharWidth = 4;  // one pixel per horizontal unit
constexpr int minimumCharHeight = 8; // one pixel per vertical unit

// The average width of the letters, as dialog units have traditionally been measured: a
// font's own "average width" field differs between fonts that look alike.
int averageLetterWidth(const QFontMetrics& metrics) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average = metrics.horizontalAdvance(letters) / static_cast<double>(letters.size());
    return static_cast<int>(std::lround(average));
}

int rounded(double value) {
    const double limited =
        std::clamp(value, static_cast<double>(INT_MIN) + 1.0, static_cast<double>(INT_MAX) - 1.0);
    return static_cast<int>(std::lround(limited));
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) : DialogUnits(QFontMetrics(font)) {}

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : DialogUnits(averageLetterWidth(metrics), metrics.height()) {}

DialogUnits::DialogUnits(int averageCharWidth, int charHeight)
    : averageCharWidth_(std::max(averageCharWidth, minimumCharWidth)),
      charHeight_(std::max(charHeight, minimumCharHeight)) {}

int DialogUnits::toPixelsX(double units) const {
    return rounded(units * averageCharWidth_ / 4.0);
}

int DialogUnits::toPixelsY(double units) const {
    return rounded(units * charHeight_ / 8.0);
}

int DialogUnits::fromPixelsX(int pixels) const {
    return rounded(pixels * 4.0 / averageCharWidth_);
}

int DialogUnits::fromPixelsY(int pixels) const {
    return rounded(pixels * 8.0 / charHeight_);
}

} // namespace quillon
