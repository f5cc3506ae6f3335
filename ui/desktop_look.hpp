// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of the program looks like on the desktop it runs on: the desktop's palette,
// held to the contrast a reader needs, and a ring around whichever control has the focus. The
// styles mark the focus faintly (a slightly darker row, a tinted frame), too faint to find at a
// glance; the ring is drawn the same way in every window, whatever the control.
#pragma once

#include <QColor>

class QApplication;
class QPalette;

namespace quillon {

// The least contrast of a focus ring against what surrounds it (WCAG 2 non-text contrast).
inline constexpr double kFocusRingContrast = 3.0;
// The selection's text against the highlight. Styles draw the selected row as a gradient a
// little lighter than the highlight at one end (Fusion: 4 % of its luminance), so the highlight
// is taken this far for the text to read at kReadableContrast on every pixel of the row.
inline constexpr double kSelectionContrast = 5.0;
// Disabled text is brought up to this contrast, and no further: it has to stay paler than
// enabled text to say that the control cannot be used.
inline constexpr double kDisabledTextContrast = 3.0;

// The palette with the selection's text readable on it (kSelectionContrast), disabled text
// readable toward kDisabledTextContrast, in every colour group; other colours as they are.
QPalette readablePalette(const QPalette& desktop);

// The colour of the focus ring on `palette`: its highlight's hue, darkened on a light palette
// or lightened on a dark one until it stands out kFocusRingContrast against the window, the
// entries' background, the button face and the lightest bevel.
QColor focusRingColour(const QPalette& palette);

// Applies the readable palette to the application, draws the focus ring in every window and
// has every combo box read by its name (readComboBoxesByTheirNames) from now on. Call once, after
// the application is made and before its windows are.
void applyDesktopLook(QApplication& application);

} // namespace quillon
