// SPDX-License-Identifier: GPL-3.0-or-later
// Looking up the definitions' texts in the installed translation.
#include "ui/translated_text.hpp"

#include <QCoreApplication>

namespace quillon {

QString translatedText(const char* context, const QString& english) {
    if (english.isEmpty()) {
        return english;
    }
    return QCoreApplication::translate(context, english.toUtf8().constData());
}

QStringList translatedTexts(const char* context, const QStringList& english) {
    QStringList translated;
    translated.reserve(english.size());
    for (const QString& text : english) {
        translated << translatedText(context, text);
    }
    return translated;
}

} // namespace quillon
