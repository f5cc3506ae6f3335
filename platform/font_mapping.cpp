// Font names of another platform mapped to the desktop's own fonts.
#include "platform/font_mapping.hpp"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace quillon {
namespace {

// Turns a FontSpec into a font of the desktop and applies it to a widget. The two name tests,
// which ignore case, decide whether mapFont takes the system's general or fixed-pitch font or asks
// for the family by name; applyFont passes the widget's present font as the base.
bool isSansSerifName(const QString& family) {
    return family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("Ariel"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
}

bool isFixedPitchName(const QString& family) {
    return family.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0;
}

} // namespace

QFont mapFont(const FontSpec& spec, const QFont& base) {
    QFont font = base;
    if (isSansSerifName(spec.family)) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else if (isFixedPitchName(spec.family)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (!spec.family.isEmpty()) {
        font = QFont(spec.family);
        font.setStyleHint(QFont::SansSerif);
    }
    // A base font sized in pixels reports -1 points; the chosen font then keeps its own size.
    const int points = spec.points > 0 ? spec.points : base.pointSize();
    if (points > 0) {
        font.setPointSize(points);
    }
    // Bold is only ever added: a spec without it leaves a bold base bold.
    if (spec.bold) {
        font.setBold(true);
    }
    return font;
}

void applyFont(QWidget& widget, const FontSpec& spec) {
    if (!spec.family.isEmpty() || spec.points > 0 || spec.bold) {
        widget.setFont(mapFont(spec, widget.font()));
    }
    if (spec.colour.isValid()) {
        QPalette palette = widget.palette();
        // Labels, buttons and entry fields draw their text from different palette roles, so all
        // three are set.
        palette.setColor(QPalette::WindowText, spec.colour);
        palette.setColor(QPalette::ButtonText, spec.colour);
        palette.setColor(QPalette::Text, spec.colour);
        widget.setPalette(palette);
    }
}

} // namespace quillon
