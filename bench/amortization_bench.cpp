// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command for the longest schedule (52 payments a year for 30 years, 1560
// periods): from the command to a viewer whose list holds the whole table, offscreen. The
// viewer is closed as soon as it has loaded.
#include "tests/doubles/recording_message_box.hpp"
#include "tests/fixtures/report_folder.hpp"
#include "tests/fixtures/sample_loans.hpp"
#include "tests/fixtures/window_hooks.hpp"
#include "ui/report_printer.hpp"
#include "viewer/amortization_command.hpp"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace quillon;
using namespace quillon::testing;

namespace {

// Times the calculation of the table together with the viewer that shows it. A hook set up before
// the timed loop catches each viewer as it appears, notes its row count once it has loaded and
// closes it, so no user is needed. The count is checked after the viewer call returns, and the
// loan and message recorder are shared by the runs.
void amortizationCommandToFilledViewer(benchmark::State& state) {
    ReportFolder folder;
    const Clock& clock = fixedToday();
    SampleLoan loan = shownLoan({.amount = "150000", .term = 30, .cycle = "Weekly"}, clock);
    RecordingMessageBox messages;
    PdfFileTarget printer(QStringLiteral("unused.pdf"));

    qsizetype rows = 0;
    WindowHooks hooks;
    hooks.onShow("VIEWWINDOW", [&rows](QWidget& window) {
        auto& viewer = static_cast<AmortWindow&>(window);
        QObject::connect(&viewer, &AmortWindow::loaded, &viewer, [&rows, &viewer] {
            rows = viewer.lines().size();
            // The zero timer puts the close off to a later turn of the event loop, after the
            // loaded signal has been handled.
            QTimer::singleShot(0, &viewer, &QDialog::reject);
        });
    });

    for (auto _ : state) {
        const AmortizationTable table = amortizationTable(loan.mov, *loan.work, clock, false);
        showAmortizationTable(table, AmortizedLoan{loan.mov, *loan.work, clock}, false,
                              AmortWindowSettings{messages, printer});
        // 52 payments times 30 years is 1560 rows; fewer, a refused calculation or any message
        // ends the benchmark with an error.
        if (!table.outcome.ok() || rows < 1560 || !messages.shown().empty()) {
            state.SkipWithError("the viewer did not show the whole table");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK(amortizationCommandToFilledViewer)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
