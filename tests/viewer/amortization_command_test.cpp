// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command from the working loan to the viewer: the table lands in amort.txt
// and the viewer shows exactly its lines; a loan the calculation refuses and a table that
// cannot be written are told to the user, and no viewer opens. A printed table names its loan
// at the head of every page and numbers its pages.
#include "doubles/recording_message_box.hpp"
#include "fixtures/file_size_limit.hpp"
#include "fixtures/pdf_lines.hpp"
#include "fixtures/report_folder.hpp"
#include "fixtures/sample_loans.hpp"
#include "fixtures/window_hooks.hpp"
#include "ui/report_printer.hpp"
#include "viewer/amortization_command.hpp"

#include <QAbstractButton>
#include <QListView>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <optional>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;

namespace {

// The lines of a file ended by CR LF.
QStringList fileLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    QStringList lines = QString::fromStdString(bytes.str()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Runs the command; when the viewer opens, records what its list shows once loaded and closes
// it as the user would.
struct CommandRun {
    RecordingMessageBox messages;
    PdfFileTarget printer{QStringLiteral("unused.pdf")};
    bool printFirst = false; // the user prints the table before closing the viewer
    int viewersOpened = 0;
    QStringList shown;

    void run(SampleLoan& loan, const Clock& clock) {
        WindowHooks hooks;
        hooks.onShow("VIEWWINDOW", [this](QWidget& window) {
            ++viewersOpened;
            auto& viewer = static_cast<AmortWindow&>(window);
            QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [this, &viewer] {
                shown = viewer.lines();
                QTimer::singleShot(0, &viewer, [this, &viewer] {
                    if (printFirst) {
                        auto* print = viewer.findChild<QAbstractButton*>("?ASCIIPRINT");
                        QVERIFY(print != nullptr);
                        QTest::mouseClick(print, Qt::LeftButton);
                    }
                    viewer.reject();
                });
            });
        });
        // As the main window runs the command: the loan's table, then what the viewer shows.
        const AmortizationTable table = amortizationTable(loan.mov, *loan.work, clock, false);
        showAmortizationTable(table, AmortizedLoan{loan.mov, *loan.work, clock}, false,
                              AmortWindowSettings{messages, printer});
    }
};

} // namespace

class AmortizationCommandTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTableItWrote() {
        ReportFolder folder;
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Monthly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 1);
        QVERIFY(command.messages.shown().empty());
        const QStringList written = fileLines(folder.folder() / "amort.txt");
        QCOMPARE(command.shown, written);
        // Starting principal, a blank line, the header, 360 rows, a blank line, total interest.
        QCOMPARE(written.size(), 365);
        QCOMPARE(written[0], QStringLiteral("Starting Principal =      150,000.00"));
        QCOMPARE(written[2], QStringLiteral("Date        Payment    Interest     Princ. Paid   "
                                            "Princ. Remaining"));
        QVERIFY(written.back().startsWith(QStringLiteral("Total Interest:  ")));
    }

    void thePrintoutNamesItsLoanOnEveryPage() {
        if (!pdfToolAvailable()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        ReportFolder folder;
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan(
            {.amount = "150000", .term = 30, .cycle = "Monthly", .title = "Our house"}, clock);
        const QString pdf = QString::fromStdString((folder.folder() / "printed.pdf").string());
        CommandRun command;
        command.printer = PdfFileTarget(pdf);
        command.printFirst = true;
        command.run(loan, clock);

        const QStringList written = fileLines(folder.folder() / "amort.txt");
        QCOMPARE(command.shown, written); // the viewer shows the file as it was
        const double margin = ReportPageLayout::kMarginMillimetres * 72.0 / 25.4;
        const PdfReadBack back = readPdfLines(pdf, margin);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        const int pages = static_cast<int>(back.pages.size());
        QVERIFY(pages > 1);
        QStringList body;
        for (int p = 0; p < pages; ++p) {
            const QStringList& page = back.pages[static_cast<std::size_t>(p)];
            QVERIFY(page.size() > 4);
            QCOMPARE(page.front(), QStringLiteral("Our house   Rate 6.500%   Term 30 years   "
                                                  "Pay Cycle Monthly   Printed 6/15/2024"));
            QCOMPARE(page.back(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
            QCOMPARE(page[1], QString());
            // Every page after the first repeats the table's column headings above its lines.
            if (p > 0) {
                QCOMPARE(page[2],
                         QStringLiteral("Date        Payment    Interest     Princ. Paid   "
                                        "Princ. Remaining"));
                body += page.mid(3, page.size() - 5);
            } else {
                body += page.mid(2, page.size() - 4);
            }
        }
        while (!body.isEmpty() && body.back().isEmpty()) {
            body.removeLast();
        }
        QStringList expected;
        for (const QString& line : written) {
            QString trimmed = line;
            while (trimmed.endsWith(QLatin1Char(' '))) {
                trimmed.chop(1);
            }
            expected << trimmed;
        }
        QCOMPARE(body, expected);
    }

    void aTableThatCannotBeWrittenIsToldAndNotShown_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        // The tests run as root, for whom a read-only folder is still writable: the writes
        // are made to fail by what stands at the file's name, or by a limit on file sizes
        // that stops the table part way, as a full disk would.
        QTest::newRow("a folder named amort.txt")
            << QStringLiteral("folder") << QStringLiteral("Is a directory");
        QTest::newRow("no room for the whole table")
            << QStringLiteral("no room") << QStringLiteral("File too large");
    }

    void aTableThatCannotBeWrittenIsToldAndNotShown() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        ReportFolder folder;
        std::optional<FileSizeLimit> limit;
        if (obstacle == QStringLiteral("folder")) {
            std::filesystem::create_directory(folder.folder() / "amort.txt");
        } else {
            // An earlier run's table is there; this run's cannot be written in full.
            folder.writeLines("amort.txt", {"Starting Principal =       99,999.00"});
            limit.emplace(4096);
        }
        const Clock& clock = fixedToday();
        SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Monthly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 0);
        QCOMPARE(command.messages.shown().size(), std::size_t{1});
        const Message& told = command.messages.last();
        QCOMPARE(told.title, std::string("File Write Error"));
        const QString text = QString::fromStdString(told.text);
        QVERIFY2(text.startsWith(QStringLiteral(
                     "The amortization table could not be written to amort.txt.  Error: ")),
                 qPrintable(text));
        // The reason comes from the system, with its code.
        QVERIFY2(text.contains(QStringLiteral("Error: ") + reason + QStringLiteral(" (")) &&
                     QRegularExpression(R"( \(\d+\)\.$)").match(text).hasMatch(),
                 qPrintable(text));
    }

    void aLoanTheCalculationRefusesOpensNothing() {
        ReportFolder folder;
        const Clock& clock = fixedToday();
        // 52 payments a year for 31 years: more periods than a schedule holds.
        SampleLoan loan = shownLoan({.amount = "150000", .term = 31, .cycle = "Weekly"}, clock);

        CommandRun command;
        command.run(loan, clock);

        QCOMPARE(command.viewersOpened, 0);
        QCOMPARE(command.messages.shown().size(), std::size_t{1});
        QVERIFY(!command.messages.last().text.empty());
        QVERIFY(!std::filesystem::exists(folder.folder() / "amort.txt"));
    }
};

QTEST_MAIN(AmortizationCommandTest)
#include "amortization_command_test.moc"
