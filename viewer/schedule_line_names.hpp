// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization table as a screen reader reads it. The table is text in columns, its
// heading one line among the others; read line by line, "12  1,169.76  996.09" says nothing of
// what each figure is. Each line under the heading is read with its columns' names instead.
#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

class ScheduleLineNames {
public:
    // Finds the heading among the table's lines: the first line of three names or more, set
    // apart by two blanks or more, with no digit in it ("Payment#    Payment    Interest ...").
    explicit ScheduleLineNames(const QStringList& lines);

    // Line `line` (from 0) read with its columns' names: "Payment#: 12, Payment: 1,169.76, ...".
    // Empty for the heading and the lines above it, and for a line whose blank-separated parts
    // are not one for each column (a blank line, the "Total Interest" under the table).
    QString spoken(const QString& text, int line) const;

    // The heading's line (from 0); -1 when the table has none.
    int headingLine() const { return heading_; }
    const QStringList& columns() const { return columns_; }

private:
    int heading_ = -1;
    QStringList columns_;
};

} // namespace quillon
