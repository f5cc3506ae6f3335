// SPDX-License-Identifier: GPL-3.0-or-later
// How often the main window calculates: one Calculate runs the calculation of the loan once and
// that of its plain schedule (the totals' and the savings' reference) once, and nothing redraws
// the results by calculating again.
#include "core/calculation_count.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The calculations one Calculate asks for: the loan shown, calculated as it is stored, and its
// plain schedule, whose regular payment is found by one calculation and whose reset payment
// table is walked by a second.
constexpr std::uint64_t kLoanCalculations = 1;
constexpr std::uint64_t kPlainScheduleCalculations = 2;

// List row of the example portfolio's bi-weekly plan, whose extra payment makes its plain
// schedule differ from it.
constexpr int kBiWeeklyRow = 3;

} // namespace

class MainWindowCalculationsTest : public QObject {
    Q_OBJECT
private slots:
    void oneCalculateCalculatesTheLoanAndItsPlainScheduleOnce() {
        ProgramHarness program;
        if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
            QFAIL("the example portfolio was not written");
        }
        program.start();
        program.chooseRow(kBiWeeklyRow);
        program.enter("?MOV:AUTHOR", "7");

        const std::uint64_t before = calculationsRun();
        program.click("?CALCULATE");
        QCOMPARE(calculationsRun() - before, kLoanCalculations + kPlainScheduleCalculations);
        QCOMPARE(program.shown("?MOV:AUTHOR").trimmed(), QString("7.000"));
        QVERIFY(program.control("?PAYMENT")->isEnabled());

        // Nothing calculates while the window only waits.
        const std::uint64_t shown = calculationsRun();
        processEventsUntilIdle();
        QCOMPARE(calculationsRun(), shown);
    }

    void choosingALoanCalculatesItOnce() {
        ProgramHarness program;
        if (!writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok()) {
            QFAIL("the example portfolio was not written");
        }
        program.start();
        const std::uint64_t before = calculationsRun();
        program.chooseRow(kBiWeeklyRow);
        QCOMPARE(calculationsRun() - before, kLoanCalculations + kPlainScheduleCalculations);
    }
};

QTEST_MAIN(MainWindowCalculationsTest)
#include "main_window_calculations_test.moc"
