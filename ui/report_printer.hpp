// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a text report: every line becomes one printed line in a fixed-pitch font, in the
// order given, on as many pages as it takes. Where the pages go (the system's print dialog, or
// straight into a PDF file) is a PrintTarget, so the same code path serves users and tests.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace quillon {

// Where a printout goes. prepare() configures the printer (or asks the user to) and says
// whether to go on: false means the user declined and nothing is printed.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual bool prepare(QPrinter& printer, QWidget* parent) = 0;
};

// The system's print dialog: the user picks a printer, the pages, the copies, or printing to a
// PDF file.
class PrintDialogTarget final : public PrintTarget {
public:
    bool prepare(QPrinter& printer, QWidget* parent) override;
};

// A PDF file of the given name, written without asking.
class PdfFileTarget final : public PrintTarget {
public:
    explicit PdfFileTarget(QString path) : path_(std::move(path)) {}
    bool prepare(QPrinter& printer, QWidget* parent) override;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// What identifies a printout. The document name names the print job, and the print dialog
// proposes it with .pdf, in the current folder, as the file of a printout to PDF. A header,
// when given, is the first line of every page, and every page then ends with "Page N of M".
struct PrintHeading {
    QString documentName = QStringLiteral("Amortization");
    QString header;
    // The report's column headings, which stand in the report on its first page: every later
    // page repeats them above its lines. Empty: nothing is repeated.
    QString columns;
};

// `name` as a document name that is also a safe file name: blanks at either end dropped,
// folder separators and control characters replaced by '_'; "Amortization" when nothing is
// left.
QString documentNameFor(const QString& name);

struct PrintOutcome {
    // True when pages were sent to the printer or file.
    bool sent = false;
    int pages = 0;
    int lines = 0;
    // Lines of the report a full page holds, for the paper and margins the printer was given
    // (the header and the page line not counted).
    int linesPerPage = 0;
    // Why nothing was sent although the user asked for it (the printer could not be started);
    // empty otherwise.
    QString error;
};

// The page layout of every printout: fixed-pitch font of 9 points, margins of 15 mm on every
// side, as many lines per page as fit the printable height. With a header, the page's first
// line is the header and its last the page line, each set off from the report by a blank line.
struct ReportPageLayout {
    static constexpr int kFontPointSize = 9;
    static constexpr double kMarginMillimetres = 15.0;
};

// Prints `lines` through `target`. An empty list starts no job at all (no dialog, no blank
// page): the outcome then reports nothing sent. The wait cursor shows while the pages are made,
// after the target has been prepared, so a print dialog keeps the normal pointer. When the
// printer allows a page range, pages outside it are skipped.
PrintOutcome printReportLines(const QStringList& lines, PrintTarget& target, QWidget* parent,
                              const PrintHeading& heading = {});

} // namespace quillon
