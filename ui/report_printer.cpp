// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a text report line by line in a fixed-pitch font (see report_printer.hpp).
#include "ui/report_printer.hpp"

#include "ui/font_mapping.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace quillon {

namespace {

// The wait cursor for as long as the pages are being made, restored on every way out.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QFont reportFont() {
    return mapFont(FontChoice{.family = QStringLiteral("Fixedsys"),
                              .points = ReportPageLayout::kFontPointSize},
                   QFont());
}

void applyPageLayout(QPrinter& printer) {
    const double m = ReportPageLayout::kMarginMillimetres;
    printer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

// The header line, a blank line, ..., a blank line, the page line.
constexpr int kHeadingLines = 4;

} // namespace

QString documentNameFor(const QString& name) {
    QString safe = name.trimmed();
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') ||
            c.category() == QChar::Other_Control) {
            c = QLatin1Char('_');
        }
    }
    return safe.isEmpty() ? QStringLiteral("Amortization") : safe;
}

bool PrintDialogTarget::prepare(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // A printout to a PDF file is proposed under the document's name in the current folder,
    // where amort.txt lies too; the dialog alone would propose the home folder.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        file->setText(QDir::current().absoluteFilePath(printer.docName() + QStringLiteral(".pdf")));
    }
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool PdfFileTarget::prepare(QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    return true;
}

PrintOutcome printReportLines(const QStringList& lines, PrintTarget& target, QWidget* parent,
                              const PrintHeading& heading) {
    PrintOutcome outcome;
    if (lines.isEmpty()) {
        return outcome;
    }

    QPrinter printer(QPrinter::HighResolution);
    applyPageLayout(printer);
    printer.setDocName(documentNameFor(heading.documentName));
    if (!target.prepare(printer, parent)) {
        return outcome;
    }

    WaitCursor wait;
    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome.error =
            QCoreApplication::translate("ReportPrinter", "The printer could not be started.");
        return outcome;
    }
    painter.setFont(reportFont());

    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF area(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double lineHeight = metrics.lineSpacing();
    const int pageLines = std::max(1, static_cast<int>(area.height() / lineHeight));
    const bool headed = !heading.header.isEmpty();
    const int linesPerPage = headed ? std::max(1, pageLines - kHeadingLines) : pageLines;
    const int bodyTop = headed ? 2 : 0;
    outcome.linesPerPage = linesPerPage;
    const auto lineCount = static_cast<int>(lines.size());
    // Pages after the first give their first line to the repeated column headings.
    const bool repeated = !heading.columns.isEmpty() && linesPerPage > 1;
    const int laterPageLines = repeated ? linesPerPage - 1 : linesPerPage;
    const int pageCount =
        lineCount <= linesPerPage
            ? 1
            : 1 + (lineCount - linesPerPage + laterPageLines - 1) / laterPageLines;
    const auto drawLine = [&](int row, const QString& text) {
        painter.drawText(QPointF(0, lineHeight * row + metrics.ascent()), text);
    };

    // A page range chosen in the print dialog selects pages; none means every page.
    const QPageRanges ranges = printer.pageRanges();
    auto wanted = [&ranges](int page) { return ranges.isEmpty() || ranges.contains(page); };

    bool pageOpen = false; // the painter starts on a blank first page
    for (int first = 0, page = 1; first < lineCount;
         first += page == 1 ? linesPerPage : laterPageLines, ++page) {
        if (!wanted(page)) {
            continue;
        }
        if (pageOpen && !printer.newPage()) {
            outcome.error =
                QCoreApplication::translate("ReportPrinter", "The printer refused a new page.");
            break;
        }
        pageOpen = true;
        ++outcome.pages;
        if (headed) {
            drawLine(0, heading.header);
            drawLine(std::max(pageLines, kHeadingLines) - 1,
                     QCoreApplication::translate("ReportPrinter", "Page %1 of %2")
                         .arg(page)
                         .arg(pageCount));
        }
        int row = bodyTop;
        if (page > 1 && repeated) {
            drawLine(row++, heading.columns);
        }
        const int last = std::min(lineCount, first + (page == 1 ? linesPerPage : laterPageLines));
        for (int n = first; n < last; ++n) {
            drawLine(row++, lines[n]);
            ++outcome.lines;
        }
    }
    painter.end();
    outcome.sent = outcome.pages > 0;
    return outcome;
}

} // namespace quillon
