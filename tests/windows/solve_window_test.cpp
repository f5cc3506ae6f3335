// SPDX-License-Identifier: GPL-3.0-or-later
// Mortgage > Solve For... on the example portfolio: the window solves the loan shown, Use puts the
// figure into its entry and calculates; each solution is checked by calculating the stored loan
// at it and one cent beyond, apart from the window.
#include "core/calculate.hpp"
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "report/loan_totals.hpp"
#include "windows/solve_window.hpp"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quillon;
using namespace quillon::testing;

namespace {

namespace fs = std::filesystem;

// These tests work the Solve For window the way a user does: open it from the main window's menu,
// pick what to solve for, type a budget, read the answer and press Use or leave. Each test writes
// its own example portfolio, starts the program on it and chooses a loan before the window opens.
// Answers are then checked twice, as text in the window and by a separate calculation that never
// touches the window. Two further tests cover requests that have no answer, where Use has to stay
// disabled and the loan keep its amount.
constexpr int kThirtyYearRow = 2; // "30-year fixed, 3 bedroom house (6.75)"
// Rows count from 1 in the order the list shows them, so both numbers depend on the order of the
// example's loans.
constexpr int kStarterRow = 4;    // "Starter home, 10% down (6.99)"

// The payment and monthly outlay of `loan`, calculated here as the window would.
struct Figures {
    Decimal payment;
    Decimal outlay;
};

// Takes the loan by value, so calculating here leaves the caller's record alone. The old payoff is
// set before the calculation reads the storage. Failure throws because QVERIFY returns without a
// value and cannot stand in a function that returns one.
Figures figuresOf(LoanRecord loan, const HomeValue& homeValue, const Clock& clock) {
    auto work = std::make_unique<WorkingStorage>();
    work->oldPayoff = loan.payoffPeriod();
    if (!calculate(loan, *work, clock).ok()) {
        throw std::logic_error("the test's loan does not calculate");
    }
    const LoanTotals totals = loanTotals(loan, *work, clock, homeValue);
    return {work->payment.value(), totals.monthlyOutlay.value()};
}

// Turns an amount as displayed back into a number by dropping the thousands separators: "2,000.00"
// parses as 2000.00. The text must be a number once the commas are gone.
Decimal shownAmount(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return *Decimal::parse(plain.toStdString());
}

class SolveWindowTest : public QObject {
    Q_OBJECT

    SolveWindow* openSolve(ProgramHarness& program) {
        // The window is modal over the main window: the test drives it itself.
        program.modals().expect(
            [](QWidget& modal) { return qobject_cast<SolveWindow*>(&modal) != nullptr; });
        // The solve window opens from this action, so what the harness should expect is registered
        // before it.
        program.window().action("?FILMSOLVE")->trigger();
        program.settle();
        auto* window = program.window().findChild<SolveWindow*>();
        // Null stands both for a window that was not found and for one that never got on the
        // screen; callers check it before asking anything.
        return window != nullptr && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // The figure and kind are positions in the two combo boxes. Here figure 0 asks for the largest
    // loan amount, or the home price when a down payment is given, and figure 2 for the rate; kind
    // 0 budgets the payment and kind 1 the whole monthly outlay.
    static void ask(SolveWindow& window, int figure, int kind, const QString& budget,
                    const QString& down = {}) {
        window.findChild<QComboBox*>("solveFigure")->setCurrentIndex(figure);
        window.findChild<QComboBox*>("solveBudgetKind")->setCurrentIndex(kind);
        for (const auto& [name, text] :
             {std::pair{"solveBudget", budget}, std::pair{"solveDownPayment", down}}) {
            auto* entry = window.findChild<QLineEdit*>(name);
            // A second question may go to the same window, and typed keys would otherwise join the
            // old text: "100" would become part of "two thousand". An empty down payment types
            // nothing and so leaves its entry blank.
            entry->clear();
            QTest::keyClicks(entry, text);
        }
        // Enter in the budget solves, as the Solve button does, and the window stays.
        QTest::keyClick(window.findChild<QLineEdit*>("solveBudget"), Qt::Key_Return);
        // A failure here returns from this helper only; the calling test runs on.
        QVERIFY(window.isVisible());
    }

    static QString result(const SolveWindow& window) {
        return window.findChild<QLabel*>("solveResult")->text();
    }

private slots:
    void twoThousandAMonthGivesTheLargestAmountAndUseCalculatesIt() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kThirtyYearRow);
        // Copied before solving, so the separate check starts from the loan as it was chosen.
        const LoanRecord before = program.mov();

        SolveWindow* window = openSolve(program);
        QVERIFY(window != nullptr);
        ask(*window, 0, 0, "2,000");
        QVERIFY2(result(*window).startsWith("Largest loan amount: "), qPrintable(result(*window)));
        QVERIFY(result(*window).contains("One cent more: 2,000.01, above 2,000.00."));
        QVERIFY(window->findChild<QPushButton*>("solveUse")->isEnabled());
        // Read before Use is pressed, because Use closes the window that holds the solution.
        const Decimal solved = window->solution()->loan.amount();
        const std::int64_t solvedCents = window->solution()->loan.amountUnits();

        // Apart from the window: the loan at the amount pays at most 2,000, a cent more does not.
        LoanRecord atIt = before;
        atIt.setAmountUnits(solvedCents);
        QVERIFY(figuresOf(atIt, HomeValue(), program.clock()).payment <= *Decimal::parse("2000"));
        atIt.setAmountUnits(solvedCents + 1);
        // One cent more of loan gives exactly the 2,000.01 that the window announced, which proves
        // the solved amount is the largest and not merely one that fits.
        QCOMPARE(figuresOf(atIt, HomeValue(), program.clock()).payment, *Decimal::parse("2000.01"));

        QTest::mouseClick(window->findChild<QPushButton*>("solveUse"), Qt::LeftButton);
        program.settle();
        // Closing may delete the window or only hide it; either counts as gone.
        QVERIFY(program.window().findChild<SolveWindow*>() == nullptr ||
                !program.window().findChild<SolveWindow*>()->isVisible());
        QCOMPARE(shownAmount(program.shown("?MOV:LOCATION")), solved);
        QCOMPARE(program.shown("?PAYMENT"), QString("2,000.00"));
        QVERIFY(program.control("?PAYMENT")->isEnabled()); // calculated, not stale
        // Calculate stored it, as it stores every change.
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(file)) {
            stored = stored || loan.amount() == solved;
        }
        QVERIFY(stored);
    }

    void aBudgetWithADownPaymentGivesTheHomePriceAndUseSetsTheHomeValue() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kStarterRow);
        SolveWindow* window = openSolve(program);
        QVERIFY(window != nullptr);
        ask(*window, 0, 1, "3500", "50000");
        QVERIFY2(result(*window).startsWith("Home price: "), qPrintable(result(*window)));
        // A copy, since it is still compared after Use has closed the window.
        const LoanSolution solution = *window->solution();
        QVERIFY(solution.homePrice);
        const Decimal price = *solution.homePrice;
        // The loan covers the price less the 50,000 paid down.
        QCOMPARE(solution.loan.amount(), price - *Decimal::parse("50000"));
        // The outlay at the price keeps within 3,500; a cent more of price does not.
        HomeValue home;
        QVERIFY(home.store(price));
        QVERIFY(figuresOf(solution.loan, home, program.clock()).outlay <= *Decimal::parse("3500"));
        LoanRecord dearer = solution.loan;
        dearer.setAmountUnits(solution.loan.amountUnits() + 1);
        HomeValue dearerHome;
        // Price and loan both rise by one unit, so the down payment stays at 50,000 and only the
        // price is being tested.
        dearerHome.setUnits(home.units() + 1);
        QVERIFY(figuresOf(dearer, dearerHome, program.clock()).outlay > *Decimal::parse("3500"));

        QTest::mouseClick(window->findChild<QPushButton*>("solveUse"), Qt::LeftButton);
        program.settle();
        QCOMPARE(shownAmount(program.shown("?HOMEVALUE")), price);
        QCOMPARE(shownAmount(program.shown("?MOV:LOCATION")), solution.loan.amount());
        QVERIFY(shownAmount(program.shown("?MONTHLYOUTLAY")) <= *Decimal::parse("3500"));
    }

    void nothingThatFitsIsSaidAndLeavesTheLoanAlone() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kThirtyYearRow);
        const QString amount = program.shown("?MOV:LOCATION");
        SolveWindow* window = openSolve(program);
        QVERIFY(window != nullptr);
        ask(*window, 2, 0, "100"); // below even the 0 % payment
        QVERIFY2(result(*window).startsWith("Even at 0 % the payment is "),
                 qPrintable(result(*window)));
        QVERIFY(!window->findChild<QPushButton*>("solveUse")->isEnabled());
        // Asked in the same window after a failed solve: the message must be replaced and Use must
        // stay disabled.
        ask(*window, 0, 0, "two thousand");
        QCOMPARE(result(*window),
                 QString("Enter the budget as an amount of 0 or more, such as 2000.00."));
        QVERIFY(!window->findChild<QPushButton*>("solveUse")->isEnabled());
        window->reject();
        program.settle();
        QCOMPARE(program.shown("?MOV:LOCATION"), amount);
        // An unchanged amount alone would not show that nothing else in the record was marked as
        // changed.
        QVERIFY(!program.controller().hasUnsavedChanges());
    }

    // The solver prices one rate over the whole term: a loan whose rate changes is not solved
    // as if it had one.
    void aLoanWhoseRateChangesIsRefused() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        QVERIFY(writeExamplePortfolio(file, program.clock()).ok());
        program.start();
        program.chooseRow(kThirtyYearRow);
        AnnualRate eight;
        // 8,000 units make 8 %, so one unit is a thousandth of a percent.
        eight.setUnits(8'000);
        // On a monthly loan period 61 is the first payment after five full years (5 x 12 + 1).
        program.controller().session().setRateSchedule(
            RateSchedule{.changes = {{.period = 61, .date = 0, .rate = eight}}, .plan = {}});
        program.click("?CALCULATE");
        // Read after Calculate, so that any later difference could come only from the solve
        // window.
        const QString amount = program.shown("?MOV:LOCATION");
        SolveWindow* window = openSolve(program);
        QVERIFY(window != nullptr);
        ask(*window, 0, 0, "2000");
        QCOMPARE(result(*window),
                 QString("Solve For takes a loan whose rate never changes; this loan has rate "
                         "changes or an adjustable-rate plan."));
        QVERIFY(!window->findChild<QPushButton*>("solveUse")->isEnabled());
        window->reject();
        program.settle();
        QCOMPARE(program.shown("?MOV:LOCATION"), amount);
    }
};

} // namespace

QTEST_MAIN(SolveWindowTest)
#include "solve_window_test.moc"
