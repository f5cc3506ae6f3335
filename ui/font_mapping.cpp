// SPDX-License-Identifier: GPL-3.0-or-later
// Font names of another platform mapped to the desktop's own fonts.
#include "ui/font_mapping.hpp"

#include "ui/text_colour.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

// Turns a definition's FontChoice into a font and colour for a widget. applyFont takes its font
// from shownFont, which scales mapFont's result by the desktop's font size, while mapFont alone
// gives the unscaled font. The family names are compared without regard to case.
bool isSansSerifName(const QString& family) {
    return family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("Ariel"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
}

bool isFixedPitchName(const QString& family) {
    return family.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0;
}

} // namespace

// A named family replaces `base` as a whole, its size included, which is why the size is set again
// below. `bold` can only add weight: false leaves the font as it is.
QFont mapFont(const FontChoice& wanted, const QFont& base) {
    QFont font = base;
    if (isSansSerifName(wanted.family)) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else if (isFixedPitchName(wanted.family)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (!wanted.family.isEmpty()) {
        font = QFont(wanted.family);
        // Guides the choice of a substitute when the named family is not installed.
        font.setStyleHint(QFont::SansSerif);
    }
    const double points = wanted.points > 0 ? wanted.points : base.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels; the font chosen above then keeps its own size.
    if (points > 0) {
        font.setPointSizeF(points);
    }
    if (wanted.bold) {
        font.setBold(true);
    }
    return font;
}

double desktopFontScale() {
    const double points = QApplication::font().pointSizeF();
    return points > 0 ? points / kPlainDesktopPoints : 1.0;
}

QSize scaledByDesktopFont(QSize designed) {
    // At 14 points, 400 by 300 becomes 622 by 467; at 8 points the scale of 0.89 is raised to 1.
    const double scale = std::max(1.0, desktopFontScale());
    return QSize(static_cast<int>(std::lround(designed.width() * scale)),
                 static_cast<int>(std::lround(designed.height() * scale)));
}

QFont shownFont(const FontChoice& wanted, const QFont& base) {
    QFont font = mapFont(wanted, base);
    if (wanted.points > 0) {
        // Scaled from the definition's size: 12 points on a 14-point desktop become about 18.7.
        // Scaling an open size here would enlarge it twice.
        font.setPointSizeF(wanted.points * desktopFontScale());
    }
    return font;
}

void applyFont(QWidget& widget, const FontChoice& wanted) {
    if (!wanted.family.isEmpty() || wanted.points > 0 || wanted.bold) {
        widget.setFont(shownFont(wanted, widget.font()));
    }
    if (wanted.colour.isValid()) {
        // The colour of an enabled control only: a disabled one keeps the palette's disabled
        // text colour, the one cue that it cannot be used.
        QPalette palette = widget.palette();
        const QColor colour = readableTextColour(wanted.colour, palette);
        // Labels, buttons and entries draw their text with different roles, so all three are set
        // whatever the widget is.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, colour);
            palette.setColor(group, QPalette::ButtonText, colour);
            palette.setColor(group, QPalette::Text, colour);
        }
        widget.setPalette(palette);
    }
}

} // namespace quillon
