// SPDX-License-Identifier: GPL-3.0-or-later
// The table's lines read with their columns' names (see schedule_line_names.hpp).
#include "viewer/schedule_line_names.hpp"

#include <QRegularExpression>
#include <algorithm>

namespace quillon {
namespace {

// Pairs the figures of a table line with the names in the table's heading. The constructor
// searches the lines once for the heading and keeps its names; spoken then splits each line it is
// given and matches parts to names by position.
constexpr qsizetype kFewestColumns = 3;

// "Princ. Paid" is one name: names are set apart by two blanks or more.
QStringList namesOf(const QString& line) {
    static const QRegularExpression apart(QStringLiteral("\\s{2,}"));
    return line.trimmed().split(apart, Qt::SkipEmptyParts);
}

QStringList partsOf(const QString& line) {
    // One blank is enough to part two figures, whereas "Princ. Paid" would fall into two parts
    // here.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.trimmed().split(blanks, Qt::SkipEmptyParts);
}

bool holdsDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

ScheduleLineNames::ScheduleLineNames(const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList names = namesOf(lines[i]);
        // A row of figures may have enough parts as well, so the digit test is what tells it from
        // the heading.
        if (names.size() >= kFewestColumns && !holdsDigit(lines[i])) {
            heading_ = static_cast<int>(i);
            columns_ = names;
            return;
        }
    }
}

QString ScheduleLineNames::spoken(const QString& text, int line) const {
    if (heading_ < 0 || line <= heading_) {
        return {};
    }
    const QStringList parts = partsOf(text);
    // With unequal counts, a figure could be read under the wrong name.
    if (parts.size() != columns_.size()) {
        return {};
    }
    QStringList named;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        named.append(columns_[i] + QStringLiteral(": ") + parts[i]);
    }
    return named.join(QStringLiteral(", "));
}

} // namespace quillon
