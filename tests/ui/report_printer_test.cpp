// SPDX-License-Identifier: GPL-3.0-or-later
// The print layer: a list of lines printed to a PDF file comes back line for line, column for
// column, in a fixed-pitch font and over as many pages as it needs; an empty list prints nothing.
// A headed printout starts every page with its header and ends it with the page's number.
#include "fixtures/pdf_lines.hpp"
#include "ui/report_printer.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace quillon;
using quillon::testing::readPdfLines;

namespace {

// PDF positions are in points, 72 to an inch of 25.4 millimetres, so a margin of 25.4 millimetres
// would give 72 points. The value comes from the layout's own constant, so the reader's origin
// moves along with the printer's margin.
constexpr double kMarginPoints = ReportPageLayout::kMarginMillimetres * 72.0 / 25.4;

// A table shaped like the amortization report: values of varying width, right-aligned.
QStringList sampleTable(int rows) {
    // The list holds five lines more than `rows`: three above the values, and a blank line and a
    // total below them. 200 rows make 205 lines. The inner blank lines matter, since the tests
    // check that they keep their place.
    QStringList lines{QStringLiteral("Starting Principal =      150,000.00"), QString(),
                      QStringLiteral("Payment#    Payment    Interest     Princ. Paid   "
                                     "Princ. Remaining")};
    // For k = 1 the payment is 1037.25, the interest 900.00, the principal paid 137.25 and the
    // remainder 150000.00; for k = 2 they are 1074.50, 450.00, 624.50 and 75000.00. The fixed
    // field widths turn the shrinking numbers into runs of blanks of different length, so a column
    // lost in print shows up in the comparison.
    for (int k = 1; k <= rows; ++k) {
        const double payment = 1000.0 + k * 37.25;
        const double interest = 900.0 / k;
        lines << QStringLiteral("%1  %2 %3     %4    %5")
                     .arg(k, 4)
                     .arg(payment, 13, 'f', 2)
                     .arg(interest, 11, 'f', 2)
                     .arg(payment - interest, 11, 'f', 2)
                     .arg(150000.0 / k, 15, 'f', 2);
    }
    lines << QString() << QStringLiteral("Total Interest:        12,345.67");
    return lines;
}

// The printed pages joined, each full page padded to the page's line count (pdftotext cannot
// see blank lines at the foot of a page).
QStringList joinedPages(const std::vector<QStringList>& pages, int linesPerPage) {
    QStringList all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        QStringList page = pages[p];
        if (p + 1 < pages.size()) {
            while (page.size() < linesPerPage) {
                page.append(QString());
            }
        }
        all += page;
    }
    return all;
}

// Blanks at the end of a line and blank lines at the end of the list put no word into the PDF, so
// they cannot be read back. Expected lists go through here to lose them as well; blank lines
// further up stay, since they shift what follows. The list is taken by value and the caller's copy
// is untouched.
QStringList withoutTrailingBlanks(QStringList lines) {
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

class ReportPrinterTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function, and a QSKIP here skips that function, so
    // without the tool the tests that read no PDF are skipped too.
    void init() {
        if (!testing::pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
    }

    void printsEveryLineInOrderOnAsManyPagesAsNeeded() {
        QTemporaryDir dir;
        const QStringList lines = sampleTable(200);
        PdfFileTarget target(dir.filePath(QStringLiteral("table.pdf")));

        const PrintOutcome outcome = printReportLines(lines, target, nullptr);

        QVERIFY(outcome.sent);
        QVERIFY(outcome.error.isEmpty());
        QCOMPARE(outcome.lines, lines.size());
        QVERIFY(outcome.linesPerPage > 20);
        // Division rounded up: 205 lines at 60 to a page give (205 + 59) / 60 = 4 pages. The check
        // after it makes sure that the table really crosses a page break.
        const int expectedPages =
            (static_cast<int>(lines.size()) + outcome.linesPerPage - 1) / outcome.linesPerPage;
        QVERIFY(expectedPages > 1);
        QCOMPARE(outcome.pages, expectedPages);

        const auto back = readPdfLines(target.path(), kMarginPoints);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(static_cast<int>(back.pages.size()), expectedPages);
        QCOMPARE(joinedPages(back.pages, outcome.linesPerPage), withoutTrailingBlanks(lines));
    }

    void aBlankLineAtTheTopOfAPageKeepsItsPlace() {
        QTemporaryDir dir;
        // The number of lines on a page is known only from the outcome of a printout, so a single
        // line is printed first to learn it.
        PdfFileTarget probe(dir.filePath(QStringLiteral("probe.pdf")));
        const int perPage = printReportLines({QStringLiteral("x")}, probe, nullptr).linesPerPage;

        // The first line of page 2 is blank, the second holds text.
        QStringList lines;
        // Exactly one full page, so the blank line appended next is the first of page 2. The total
        // is perPage + 2 lines.
        for (int n = 0; n < perPage; ++n) {
            lines << QStringLiteral("line %1").arg(n + 1);
        }
        lines << QString() << QStringLiteral("after the blank");
        PdfFileTarget target(dir.filePath(QStringLiteral("blank.pdf")));
        QCOMPARE(printReportLines(lines, target, nullptr).pages, 2);

        const auto back = readPdfLines(target.path(), kMarginPoints);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(back.pages.size(), std::size_t{2});
        // Page 2 has one line of text and so no row distance of its own; the reader takes the row
        // height from the whole document, and page 1 supplies it. If the printer dropped the blank
        // line, the text would come back as the first entry.
        QCOMPARE(back.pages[1], (QStringList{QString(), QStringLiteral("after the blank")}));
    }

    void aHeadedPrintoutFramesEveryPage() {
        QTemporaryDir dir;
        const QStringList lines = sampleTable(150);
        PdfFileTarget target(dir.filePath(QStringLiteral("headed.pdf")));
        const PrintHeading heading{.documentName = QStringLiteral("Boat"),
                                   .header = QStringLiteral("Boat   Rate 7.000%"),
                                   .columns = {}};

        const PrintOutcome outcome = printReportLines(lines, target, nullptr, heading);

        QVERIFY(outcome.sent);
        QCOMPARE(outcome.lines, lines.size());
        const auto back = readPdfLines(target.path(), kMarginPoints);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(static_cast<int>(back.pages.size()), outcome.pages);
        QVERIFY(outcome.pages > 1);
        QStringList body;
        for (int p = 0; p < outcome.pages; ++p) {
            const QStringList& page = back.pages[static_cast<std::size_t>(p)];
            // Header, blank, the report's lines, blank, page line: the page line stands at the
            // foot of every page, the last one too.
            QCOMPARE(page.size(), outcome.linesPerPage + 4);
            QCOMPARE(page.front(), heading.header);
            QCOMPARE(page.back(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(outcome.pages));
            // Skips the header and the blank line under it, and stops before the blank line and
            // the page line at the foot. With 50 report lines to a page, the page has 54 lines and
            // the body is at indices 2 to 51.
            body += page.mid(2, outcome.linesPerPage);
        }
        // Both sides are stripped: the page line at the foot of the last page makes the reader
        // return the unused rows above it as blank lines, which are now at the end of `body`.
        QCOMPARE(withoutTrailingBlanks(body), withoutTrailingBlanks(lines));
    }

    // The column headings stand in the report on the first page and above the lines of every
    // later one, which holds a line fewer of the report; every line is printed once.
    void laterPagesRepeatTheColumnHeadings() {
        QTemporaryDir dir;
        const QStringList lines = sampleTable(150);
        PdfFileTarget target(dir.filePath(QStringLiteral("columns.pdf")));
        const PrintHeading heading{.documentName = QStringLiteral("Boat"),
                                   .header = QStringLiteral("Boat   Rate 7.000%"),
                                   .columns = QStringLiteral("Date   Payment   Interest")};
        const PrintOutcome outcome = printReportLines(lines, target, nullptr, heading);
        QCOMPARE(outcome.lines, lines.size());
        const auto back = readPdfLines(target.path(), kMarginPoints);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(static_cast<int>(back.pages.size()), outcome.pages);
        // The repeated headings take the place of one report line.
        const int later = outcome.linesPerPage - 1;
        QCOMPARE(outcome.pages, 1 + (150 - outcome.linesPerPage + later - 1) / later);
        QStringList body;
        for (int p = 0; p < outcome.pages; ++p) {
            const QStringList& page = back.pages[static_cast<std::size_t>(p)];
            QCOMPARE(page.back(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(outcome.pages));
            if (p == 0) {
                // The first page gets no added headings, so its report lines start at index 2,
                // right after the header and the blank line.
                body += page.mid(2, outcome.linesPerPage);
            } else {
                QCOMPARE(page[2], heading.columns);
                // Here index 2 holds the headings, so the report starts at index 3. With 50 lines
                // on the first page, a later one gives indices 3 to 51, which are 49 lines.
                body += page.mid(3, later);
            }
        }
        QCOMPARE(withoutTrailingBlanks(body), withoutTrailingBlanks(lines));
    }

    // Blanks around the name are cut off and a slash becomes an underscore, so the name cannot
    // lead out of the folder. A name of blanks alone falls back to a fixed one.
    void thePrintDialogProposesTheLoansNameInTheCurrentFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Our house"
                               << "Our house.pdf";
        QTest::newRow("a folder in the name") << " ../etc/passwd "
                                              << ".._etc_passwd.pdf";
        QTest::newRow("no name") << "   "
                                 << "Amortization.pdf";
    }

    void thePrintDialogProposesTheLoansNameInTheCurrentFolder() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString proposed;
        // The timer may live on the stack and its lambda may hold references, because
        // printReportLines() returns only after the dialog has been answered.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&proposed, &poll] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            poll.stop();
            // The field is found by its object name. If the dialog has none of that name,
            // `proposed` stays empty and the comparison at the end fails.
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                proposed = field->text();
            }
            // The close is queued so that it runs from the event loop after this handler has
            // returned. With the dialog as context, the call is dropped if the dialog is gone by
            // then.
            QTimer::singleShot(0, dialog, &QWidget::close); // the user cancels
        });
        poll.start();
        PrintDialogTarget dialog;
        const PrintOutcome outcome =
            printReportLines({QStringLiteral("one line")}, dialog, nullptr,
                             PrintHeading{.documentName = name, .header = {}, .columns = {}});
        // Restored before the checks, since a failing check leaves the function at once and later
        // tests would run in a folder that QTemporaryDir has removed.
        QDir::setCurrent(previous);
        QVERIFY(!outcome.sent);
        QCOMPARE(proposed, QDir(dir.path()).absoluteFilePath(file));
    }

    void anEmptyListStartsNoJob() {
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath(QStringLiteral("empty.pdf")));

        // No lines means no page and no file, not a PDF with an empty page.
        const PrintOutcome outcome = printReportLines({}, target, nullptr);

        QVERIFY(!outcome.sent);
        QCOMPARE(outcome.pages, 0);
        QCOMPARE(outcome.lines, 0);
        QVERIFY(!QFile::exists(target.path()));
    }

    void anUnwritableOutputIsReported() {
        QTemporaryDir dir;
        // A folder stands where the file should go: the printer cannot start.
        const QString path = dir.filePath(QStringLiteral("taken.pdf"));
        QVERIFY(QDir().mkdir(path));
        PdfFileTarget target(path);

        const PrintOutcome outcome =
            printReportLines({QStringLiteral("one line")}, target, nullptr);

        // A refused output has to show in both fields: nothing was sent, and there is a text to
        // tell the user why.
        QVERIFY(!outcome.sent);
        QVERIFY(!outcome.error.isEmpty());
    }
};

QTEST_MAIN(ReportPrinterTest)
#include "report_printer_test.moc"
