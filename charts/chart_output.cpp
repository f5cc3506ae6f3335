// SPDX-License-Identifier: GPL-3.0-or-later
// Image and print output of a chart view, rendered from its scene (vector drawing, so any size
// stays sharp).
#include "charts/chart_output.hpp"

#include "store/text_file.hpp"
#include "ui/report_printer.hpp"

#include <QBuffer>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <string_view>

namespace quillon {

namespace {

// Shared by the image and print paths. The viewport's rectangle is scaled by the smaller of the
// two ratios: an 800x600 view in a 1600x900 target is drawn at 1.5, as 1200x900, and the remaining
// 400 of width stays unpainted.
void renderInto(QChartView& view, QPainter& painter, const QRectF& target) {
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter, target, view.viewport()->rect(), Qt::KeepAspectRatio);
}

QByteArray pngBytes(QChartView& view, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the kept aspect ratio can leave part of it
    // undrawn, so the whole image gets the window colour first.
    image.fill(view.palette().color(QPalette::Window));
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        renderInto(view, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(QChartView& view, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // With the view box equal to the size, one drawing unit is one unit of `size`, which the
    // target rectangle below relies on.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(view.chart()->title());
    {
        // The generator writes the document out when its painter ends, so this scope must close
        // before `bytes` is returned.
        QPainter painter(&svg);
        renderInto(view, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return bytes;
}

} // namespace

// Returns an empty string on success, otherwise a message to show. The image is encoded in memory
// first, so a drawing that yields no bytes leaves an existing file untouched.
QString saveChartImage(QChartView& view, const QString& path, QSize size) {
    if (size.isEmpty()) {
        return QCoreApplication::translate("Charts", "The chart has no size to draw at.");
    }
    // Only the suffix picks the format: "a.SVG" gives SVG, any other name PNG.
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const QByteArray bytes = svg ? svgBytes(view, size) : pngBytes(view, size);
    if (bytes.isEmpty()) {
        return QCoreApplication::translate("Charts", "The image could not be made.");
    }
    // As the table and the CSV are written: a link at the name is replaced rather than
    // followed to whatever it points at, a FIFO is written into, not replaced.
    const ErrorState written =
        writeWholeFile(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return written.failed() ? QString::fromLocal8Bit(written.systemText) : QString();
}

// An empty result means either printed or not gone ahead with, when `prepare` returns false; only
// a painter that cannot start gives a message.
QString printChart(QChartView& view, PrintTarget& target, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    // Orientation and margins are set before `prepare`, so the target receives them already in
    // place. A square view prints in landscape.
    printer.setPageOrientation(view.width() >= view.height() ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    printer.setPageMargins(
        QMarginsF(ReportPageLayout::kMarginMillimetres, ReportPageLayout::kMarginMillimetres,
                  ReportPageLayout::kMarginMillimetres, ReportPageLayout::kMarginMillimetres),
        QPageLayout::Millimeter);
    if (!target.prepare(printer, parent)) {
        return {};
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return QCoreApplication::translate("Charts", "The printer could not be started.");
    }
    // The painter's origin is the printable area's corner.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Starting at `page`'s own corner instead of 0,0 would add the margins a second time.
    renderInto(view, painter, QRectF(0, 0, page.width(), page.height()));
    painter.end();
    return {};
}

} // namespace quillon
