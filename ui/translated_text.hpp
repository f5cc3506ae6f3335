// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of window definitions in the user's language. A definition holds its texts in English,
// marked for the catalogue with QT_TRANSLATE_NOOP(context, text) and the context of its
// window; the builder and the menus translate them as they make the widgets.
#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// `english` in the installed language; empty stays empty.
QString translatedText(const char* context, const QString& english);
QStringList translatedTexts(const char* context, const QStringList& english);

} // namespace quillon
