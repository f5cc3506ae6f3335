// SPDX-License-Identifier: GPL-3.0-or-later
// A chart on paper or in a file: "Save Image..." writes it as PNG or SVG, "Print" prints it.
#pragma once

#include <QSize>
#include <QString>

class QChartView;
class QWidget;

namespace quillon {

class PrintTarget;

// Writes the chart of `view` at `size` pixels: SVG when the name ends in ".svg" (any case),
// else PNG. The file is written as writeWholeFile (store/text_file.hpp) writes: under a
// temporary name renamed over `path` when complete, so a failed write leaves an earlier file
// whole; a symbolic link there is replaced, not followed; a device or FIFO is written into.
// Returns why it failed; empty when written.
QString saveChartImage(QChartView& view, const QString& path, QSize size);

// Prints the chart of `view` on one page, as large as the page allows at the chart's shape,
// through `target`. Returns why it could not be printed; empty when printed or declined.
QString printChart(QChartView& view, PrintTarget& target, QWidget* parent);

} // namespace quillon
