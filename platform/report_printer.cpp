// Printing a text report line by line in a fixed-pitch font (see report_printer.hpp).
#include "platform/report_printer.hpp"

#include "platform/font_mapping.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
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
    // Qt keeps override cursors on a stack, so each construction must be matched by exactly one
    // restore; the deleted copies keep that pairing.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QFont reportFont() {
    return mapFont(
        FontSpec{.family = QStringLiteral("Fixedsys"), .points = ReportPageLayout::kFontPointSize},
        QFont());
}

void applyPageLayout(QPrinter& printer) {
    const double m = ReportPageLayout::kMarginMillimetres;
    printer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

} // namespace

bool PrintDialogTarget::prepare(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The report has no selection to print, while a page range is offered because printReportLines
    // reads it back from the printer.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool PdfFileTarget::prepare(QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    return true;
}

PrintOutcome printReportLines(const QStringList& lines, PrintTarget& target, QWidget* parent) {
    PrintOutcome outcome;
    // An empty report returns the default outcome before the target is asked, so no dialog
    // appears.
    if (lines.isEmpty()) {
        return outcome;
    }

    QPrinter printer(QPrinter::HighResolution);
    applyPageLayout(printer);
    printer.setDocName(QStringLiteral("Amortization"));
    // The target settles output format, file and page range, so it must run before the painter
    // begins and before the page is measured. A cancelled dialog returns with no error text.
    if (!target.prepare(printer, parent)) {
        return outcome;
    }

    WaitCursor wait;
    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome.error = QStringLiteral("The printer could not be started.");
        return outcome;
    }
    painter.setFont(reportFont());

    // Measured against the printer, not the screen, so that line heights are in the same device
    // pixels as the area below.
    const QFontMetricsF metrics(painter.font(), &printer);
    const QRectF area(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double lineHeight = metrics.lineSpacing();
    // Rounded down so no line is cut at the bottom: a height of 6050 with lines of 100 gives 60.
    // At least 1, or the page loop would never advance.
    const int linesPerPage = std::max(1, static_cast<int>(area.height() / lineHeight));
    outcome.linesPerPage = linesPerPage;

    // A page range chosen in the print dialog selects pages; none means every page.
    const QPageRanges ranges = printer.pageRanges();
    auto wanted = [&ranges](int page) { return ranges.isEmpty() || ranges.contains(page); };

    bool pageOpen = false; // the painter starts on a blank first page
    const auto lineCount = static_cast<int>(lines.size());
    for (int first = 0, page = 1; first < lineCount; first += linesPerPage, ++page) {
        if (!wanted(page)) {
            continue;
        }
        // Skipped pages add no sheet: with only pages 2 and 3 chosen, page 2 goes on the blank
        // first sheet and newPage() is called once, before page 3.
        if (pageOpen && !printer.newPage()) {
            outcome.error = QStringLiteral("The printer refused a new page.");
            // At least one page is already drawn here, so the outcome carries this error together
            // with sent set to true.
            break;
        }
        pageOpen = true;
        ++outcome.pages;
        const int last = std::min(lineCount, first + linesPerPage);
        for (int n = first; n < last; ++n) {
            // drawText places the baseline, so the ascent is added to keep the first line's tops
            // inside the area.
            const double baseline = lineHeight * (n - first) + metrics.ascent();
            painter.drawText(QPointF(0, baseline), lines[n]);
            ++outcome.lines;
        }
    }
    painter.end();
    outcome.sent = outcome.pages > 0;
    return outcome;
}

} // namespace quillon
