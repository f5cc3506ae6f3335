// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization viewer's Export driven from the main window as a user would: the schedule
// of the loan shown lands as CSV in the file chosen in the save dialog, by loan year when the
// table is yearly; a cancelled dialog writes nothing, and a file that cannot be written is
// told with the system's reason.
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "report/amortization.hpp"
#include "report/schedule_rows.hpp"
#include "ui/status_line.hpp"
#include "viewer/amort_window.hpp"
#include "windows/file_dialogs.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProcess>
#include <fstream>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;

namespace {

// Exports one example loan's schedule through the viewer and compares the file byte for byte with
// two other results: one computed here from the stored record, one printed by the command-line
// tool. Each test first starts the program on that loan and queues the save dialog's answer. Only
// then does it run the export helper, because the dialog is asked for while the helper's click is
// being handled. Cancelled and failing exports go the same way and are checked by what is left in
// the folder.
constexpr int kBiWeeklyRow = 3;
const char* const kBiWeeklyTitle = "Bi-weekly plan with extra payments";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The CSV of the stored loan's table, computed apart from the windows: a fresh read of the
// record, calculated and tabled as the amortization command does.
std::string expectedCsv(ProgramHarness& program, bool yearly) {
    for (const LoanRecord& loan : liveLoansOf(program.folder() / "Example.tvq")) {
        if (sameText(loan.title(), kBiWeeklyTitle)) {
            // The loop's record is const, so the steps below work on a copy of it.
            LoanRecord mov = loan;
            auto work = std::make_unique<WorkingStorage>();
            findPayCycle(mov);
            findCompound(mov);
            (void)calculate(mov, *work, program.clock());
            // Must run before scheduleRows, which reads the same record and working storage; only
            // the outcome of the table is looked at here.
            if (!amortizationTable(mov, *work, program.clock(), yearly).outcome.ok()) {
                throw std::logic_error("the example loan was refused");
            }
            std::string bytes;
            for (const std::string& line :
                 scheduleCsvLines(scheduleRows(mov, *work, yearly), yearly)) {
                // Every line ends in CR LF, the last one included, so a missing final line end
                // fails the comparison.
                bytes += line + "\r\n";
            }
            return bytes;
        }
    }
    throw std::logic_error("no such loan");
}

// What `quillon-cli amortize --format csv` writes for the same stored loan on the same day.
std::string cliCsv(ProgramHarness& program, bool yearly) {
    const QString tool = qEnvironmentVariable("QUILLON_BUILD_DIR") + "/quillon-cli";
    // The loan is picked by the same number the window tests choose as a row, so both sides must
    // count the loans alike.
    QStringList arguments{"amortize",
                          "--portfolio",
                          QString::fromStdString((program.folder() / "Example.tvq").string()),
                          "--loan-at",
                          QString::number(kBiWeeklyRow),
                          "--format",
                          "csv",
                          "--today",
                          "2026-06-15"};
    if (yearly) {
        arguments << "--yearly";
    }
    QProcess cli;
    cli.start(tool, arguments);
    // -1 waits without a time limit; a tool that could not be started also makes the wait return
    // false and ends in the throw.
    if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
        throw std::runtime_error("quillon-cli failed: " + cli.readAllStandardError().toStdString());
    }
    return cli.readAllStandardOutput().toStdString();
}

// Opens the amortization table of the loan shown, presses Export in it and closes it; what its
// status line then said, when asked for.
void exportFromTheViewer(ProgramHarness& program, QString* status = nullptr) {
    bool exported = false;
    program.modals().expect([&exported, status](QWidget& modal) {
        auto* viewer = qobject_cast<AmortWindow*>(&modal);
        // Returning false leaves the window unclaimed: it must be the viewer, and already hold
        // lines to export.
        if (viewer == nullptr || viewer->lines().isEmpty()) {
            return false;
        }
        // The zero timer puts the click off until this handler has returned and events are
        // processed again. The lambda refers to the local flag, which is why the function waits
        // for it before returning.
        QTimer::singleShot(0, viewer, [viewer, &exported, status] {
            auto* button = viewer->findChild<QAbstractButton*>("?EXPORT");
            // A failed check returns from this lambda only, so the flag stays false and the wait
            // at the end of the function reports it.
            QVERIFY(button != nullptr && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            if (status != nullptr) {
                const StatusLine* line = viewer->status();
                QVERIFY(line->isVisible());
                // On the buttons' line, left of them.
                QVERIFY(line->geometry().right() < button->geometry().left());
                *status = line->said();
                QCOMPARE(line->toolTip(), line->said());
            }
            // Set after the checks and before the viewer closes, so true means that the whole
            // sequence ran.
            exported = true;
            viewer->reject();
        });
        return true;
    });
    program.click("?AMORTWINDOW");
    QTRY_VERIFY(program.modals().allHandled());
    QTRY_VERIFY(exported);
}

// Failures throw here because QVERIFY returns without a value and cannot be used in a function
// that returns a reference. The portfolio is written before the start so that the program finds
// it.
MainWindow& startOnTheBiWeeklyPlan(ProgramHarness& program) {
    if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
        throw std::runtime_error("the example portfolio was not written");
    }
    MainWindow& window = program.start();
    program.chooseRow(kBiWeeklyRow);
    // Guards the fixed row number: if the example's loans change order, the test stops here
    // instead of exporting another loan.
    if (program.shown("?MOV:TITLE") != QString(kBiWeeklyTitle)) {
        throw std::logic_error("the bi-weekly plan is not shown");
    }
    return window;
}

} // namespace

class ScheduleExportTest : public QObject {
    Q_OBJECT
private slots:
    void exportWritesTheScheduleShownAsCsv() {
        for (const bool yearly : {false, true}) {
            // A fresh program for each pass, so the yearly setting and recorded requests of one
            // cannot reach the other.
            ProgramHarness program;
            startOnTheBiWeeklyPlan(program);
            if (yearly) {
                program.click("?YEARLY");
            }
            const auto chosen = program.folder() / (yearly ? "years.csv" : "payments.csv");
            program.dialogs().answer(QString::fromStdString(chosen.string()));
            QString status;
            exportFromTheViewer(program, &status);

            // Where the file went is said in the viewer's status line, not in a message.
            QVERIFY(program.messages().shown().empty());
            QCOMPARE(status, QStringLiteral("Schedule written to %1.").arg(chosen.c_str()));
            const auto& asked = program.dialogs().requests().back();
            QCOMPARE(asked.kind, FileDialogKind::saveCsv);
            // The name offered is the loan's title plus .csv in the current directory, whereas the
            // answer queued above lies in the program's folder.
            QCOMPARE(asked.name, QDir::current().filePath(QString(kBiWeeklyTitle) + ".csv"));
            const std::string written = fileBytes(chosen);
            QCOMPARE(written, expectedCsv(program, yearly));
            // Pins the header apart from the comparisons: the first column is Year for the yearly
            // table and Number for the payments.
            QVERIFY(written.starts_with(yearly ? "Year,Date," : "Number,Date,"));
            QCOMPARE(written, cliCsv(program, yearly));
        }
    }

    void aCancelledDialogWritesNothing() {
        ProgramHarness program;
        startOnTheBiWeeklyPlan(program);
        // An empty optional stands for the dialog being cancelled.
        program.dialogs().answer(std::nullopt);
        exportFromTheViewer(program);
        QVERIFY(program.messages().shown().empty());
        for (const auto& entry : std::filesystem::directory_iterator(program.folder())) {
            QVERIFY2(entry.path().extension() != ".csv", entry.path().c_str());
        }
    }

    void aFileThatCannotBeWrittenIsToldWithTheReasonAndLeavesNothing() {
        // Two ways to fail: the target is itself a directory, or its parent folder does not exist.
        const struct {
            const char* name;
            const char* reason;
        } cases[] = {
            {"taken", "Is a directory"},
            {"missing/schedule.csv", "No such file or directory"},
        };
        for (const auto& c : cases) {
            ProgramHarness program;
            startOnTheBiWeeklyPlan(program);
            // Made in both passes, since the checks at the end look at it whichever case runs.
            std::filesystem::create_directory(program.folder() / "taken");
            const auto chosen = program.folder() / c.name;
            program.dialogs().answer(QString::fromStdString(chosen.string()));
            // A marker that differs from the expected empty text, so a status that was never read
            // cannot pass as an empty one.
            QString status = QStringLiteral("<not asked>");
            exportFromTheViewer(program, &status);

            QCOMPARE(status, QString());
            QCOMPARE(program.messages().shown().size(), std::size_t{1});
            QCOMPARE(program.messages().last().title, std::string("File Write Error"));
            const QString text = QString::fromStdString(program.messages().last().text);
            QVERIFY2(text.startsWith("The schedule could not be written to " +
                                     QString::fromStdString(chosen.string()) + ".  Error: "),
                     qPrintable(text));
            // The system's reason is looked for anywhere in the text, as only the part up to
            // "Error: " is fixed.
            QVERIFY2(text.contains(c.reason), qPrintable(text));
            QVERIFY(std::filesystem::is_directory(program.folder() / "taken"));
            // Still empty: the failed export left no partial file inside the directory it was
            // pointed at.
            QVERIFY(std::filesystem::is_empty(program.folder() / "taken"));
            // The export must not create the absent parent folder to make the write succeed.
            QVERIFY(!std::filesystem::exists(program.folder() / "missing"));
        }
    }
};

QTEST_MAIN(ScheduleExportTest)
#include "schedule_export_test.moc"
