// SPDX-License-Identifier: GPL-3.0-or-later
// Text colours readable on the desktop's palette (see text_colour.hpp).
#include "ui/text_colour.hpp"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// sRGB channel to linear light, as WCAG 2 defines relative luminance.
double linear(double channel) {
    // Near black the curve is a straight line, above that a power: a channel of 0.5 becomes (0.555
    // / 1.055) ^ 2.4, about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    // Qt 6 gives the channels as floats.
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so the result runs from 0 for black to 1 for white.
    return 0.2126 * linear(static_cast<double>(rgb.redF())) +
           0.7152 * linear(static_cast<double>(rgb.greenF())) +
           0.0722 * linear(static_cast<double>(rgb.blueF()));
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger luminance first makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkPalette(const QPalette& palette) {
    // The window is compared with its own text, not with a fixed limit; equal luminances count as
    // light.
    return relativeLuminance(palette.color(QPalette::Active, QPalette::Window)) <
           relativeLuminance(palette.color(QPalette::Active, QPalette::WindowText));
}

QColor textBackground(const QPalette& palette) {
    QColor lightest = palette.color(QPalette::Active, QPalette::Window);
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Midlight}) {
        const QColor colour = palette.color(QPalette::Active, role);
        // Light text reads worst on the lightest background, so a colour that passes there passes
        // on the darker ones too.
        if (relativeLuminance(colour) > relativeLuminance(lightest)) {
            lightest = colour;
        }
    }
    return lightest;
}

QColor readableTextColour(const QColor& wanted, const QPalette& palette) {
    const QColor window = textBackground(palette);
    if (!isDarkPalette(palette) || contrastRatio(wanted, window) >= kReadableContrast) {
        return wanted;
    }
    const QColor hsl = wanted.toHsl();
    constexpr int kLightest = 255;
    // Rising one step at a time from the colour's own lightness makes the first hit the smallest
    // change.
    for (int lightness = hsl.lightness(); lightness <= kLightest; ++lightness) {
        const QColor lighter =
            QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (contrastRatio(lighter, window) >= kReadableContrast) {
            return lighter;
        }
    }
    // Reached when even white misses 4.5, that is on a background luminance above 1.05 / 4.5 -
    // 0.05, about 0.183.
    return QColor(Qt::white);
}

} // namespace quillon
