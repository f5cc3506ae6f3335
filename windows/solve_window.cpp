// SPDX-License-Identifier: GPL-3.0-or-later
// The Solve For window.
#include "windows/solve_window.hpp"

#include "core/calculate.hpp"
#include "core/pictures.hpp"
#include "report/loan_comparison.hpp"
#include "report/loan_totals.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {
namespace {

// An amount typed as the main window's entries take one: digits with an optional point,
// thousands commas allowed; none for anything else or a negative amount.
std::optional<Decimal> typedAmount(QString text) {
    // Commas and spaces go wherever they stand, not just between thousands: "2,000.00" is parsed
    // as 2000.00, and "1,5" as 15.
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const auto value = Decimal::parse(text.toStdString());
    if (!value || value->isNegative()) {
        return std::nullopt;
    }
    return value;
}

QString money(const Decimal& value) {
    return QString::fromStdString(amountInText(value));
}

// The payment and the monthly outlay of the loan at the solution, as the main window would
// show them after Use.
struct SolvedFigures {
    Decimal payment;
    // Empty when the totals could not be worked out; solve() then leaves the outlay line away.
    std::optional<Decimal> outlay;
};

// Runs the solved loan through calculate on a copy and in fresh working storage, so neither the
// solution nor the main window's figures change.
SolvedFigures figuresOf(const LoanSolution& solution, const Clock& clock) {
    LoanRecord mov = solution.loan;
    auto work = std::make_unique<WorkingStorage>();
    work->oldPayoff = mov.payoffPeriod();
    SolvedFigures figures;
    if (!calculate(mov, *work, clock).ok()) {
        return figures;
    }
    figures.payment = work->payment.value();
    // Comes after calculate because it takes the loan and storage that calculate worked on. The
    // home value is the solution's, not the one on screen, so a solved home price counts in the
    // outlay.
    const LoanTotals totals = calculatedLoanTotals(mov, *work, clock, solution.homeValue);
    if (totals.outcome.ok()) {
        figures.outlay = totals.monthlyOutlay.value();
    }
    return figures;
}

} // namespace

// The widgets start without a parent; putting them into the layouts of this dialog makes it their
// owner, so the raw pointers stay valid as long as the window does.
SolveWindow::SolveWindow(SolvedLoanSource loan, QWidget* parent)
    : QDialog(parent), loan_(std::move(loan)), figure_(new QComboBox), kind_(new QComboBox),
      budget_(new QLineEdit), downPayment_(new QLineEdit), result_(new QLabel),
      use_(new QPushButton(tr("&Use"))) {
    setObjectName(QStringLiteral("solveWindow"));
    setWindowTitle(tr("Solve For"));
    figure_->setObjectName(QStringLiteral("solveFigure"));
    kind_->setObjectName(QStringLiteral("solveBudgetKind"));
    budget_->setObjectName(QStringLiteral("solveBudget"));
    downPayment_->setObjectName(QStringLiteral("solveDownPayment"));
    result_->setObjectName(QStringLiteral("solveResult"));
    use_->setObjectName(QStringLiteral("solveUse"));
    // The order is a contract: solvedFigure() maps index 1 to the term, 2 to the rate and
    // everything else to the amount, and solve() reads index 1 of the next box as the monthly
    // outlay. The items go in before the signals are connected, so filling the boxes runs no
    // handler.
    figure_->addItems({tr("Loan amount"), tr("Term (years)"), tr("Interest rate")});
    kind_->addItems({tr("Payment"), tr("Monthly outlay")});
    budget_->setPlaceholderText(tr("such as 2000.00"));
    downPayment_->setPlaceholderText(tr("blank: solve for the loan amount"));
    downPayment_->setToolTip(
        tr("Give a down payment to find the price of the home the budget affords: its loan is "
           "the price less the down payment, its home value the price."));
    result_->setWordWrap(true);
    result_->setMinimumWidth(360);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(tr("Solve &for:"), figure_);
    form->addRow(tr("&Keep within:"), kind_);
    form->addRow(tr("&Budget:"), budget_);
    form->addRow(tr("&Down payment:"), downPayment_);

    auto* solve = new QPushButton(tr("&Solve"));
    solve->setObjectName(QStringLiteral("solveButton"));
    use_->setEnabled(false);
    use_->setToolTip(tr("Put the solved figure into its entry and calculate"));
    auto* buttons = new QDialogButtonBox;
    // The action role keeps the window open after Solve. Nothing listens to the box's accepted
    // signal either, so Use closes the window only through its own click handler.
    buttons->addButton(solve, QDialogButtonBox::ActionRole);
    buttons->addButton(use_, QDialogButtonBox::AcceptRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(tr("&Close"));
    // Enter solves, from whichever field it is pressed in; only Solve is the default.
    for (QPushButton* button : {use_, close}) {
        button->setAutoDefault(false);
    }
    solve->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(result_, 1);
    layout->addWidget(buttons);

    connect(solve, &QPushButton::clicked, this, &SolveWindow::solve);
    connect(use_, &QPushButton::clicked, this, [this] {
        // used() is emitted before accept(), so a directly connected receiver can read solution()
        // while the window is still open.
        if (solution_ && solution_->found) {
            emit used();
            accept();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(figure_, &QComboBox::currentIndexChanged, this, &SolveWindow::figureChosen);
    // A changed question makes the answer shown an answer to another one.
    for (QComboBox* box : {figure_, kind_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            solution_.reset();
            use_->setEnabled(false);
            result_->clear();
        });
    }
    // Typing withdraws Use but leaves the last result readable. textEdited reports edits by the
    // user only, so setText from code would not drop the solution.
    for (QLineEdit* entry : {budget_, downPayment_}) {
        connect(entry, &QLineEdit::textEdited, this, [this] {
            solution_.reset();
            use_->setEnabled(false);
        });
    }
    // Called by hand because the first item was selected before the signal was connected; it sets
    // the down payment entry to match.
    figureChosen();
    // The budget is what the user brings: the window opens there, and Enter solves.
    budget_->setFocus(Qt::OtherFocusReason);
}

SolveWindow::~SolveWindow() = default;

SolvedFigure SolveWindow::solvedFigure() const {
    switch (figure_->currentIndex()) {
    case 1:
        return SolvedFigure::term;
    case 2:
        return SolvedFigure::rate;
    default:
        return SolvedFigure::amount;
    }
}

// Disabling the entry keeps its text, so a down payment typed earlier is back when the amount is
// chosen again. solve() therefore checks the figure before it reads the entry.
void SolveWindow::figureChosen() {
    const bool amount = solvedFigure() == SolvedFigure::amount;
    downPayment_->setEnabled(amount);
}

// Every failed solve ends here, which keeps one rule: Use is enabled only while solution_ holds
// the answer to the question on screen.
void SolveWindow::showProblem(const QString& text) {
    solution_.reset();
    use_->setEnabled(false);
    result_->setText(text);
}

// Checks the entries first, then the loan, then asks the solver. A new solution is stored only at
// the very end, and each early return has already dropped the old one through showProblem().
void SolveWindow::solve() {
    const std::optional<Decimal> budget = typedAmount(budget_->text());
    if (!budget) {
        showProblem(tr("Enter the budget as an amount of 0 or more, such as 2000.00."));
        budget_->setFocus(Qt::OtherFocusReason);
        budget_->selectAll();
        return;
    }
    SolveRequest request{solvedFigure(),
                         kind_->currentIndex() == 1 ? BudgetKind::monthlyOutlay
                                                    : BudgetKind::payment,
                         *budget, std::nullopt};
    // Blank and 0 are different questions: blank leaves downPayment empty and asks for the loan
    // amount, while 0 is passed on as a down payment. Text that does not parse stops the solve
    // instead of being taken as blank.
    if (request.figure == SolvedFigure::amount && !downPayment_->text().trimmed().isEmpty()) {
        request.downPayment = typedAmount(downPayment_->text());
        if (!request.downPayment) {
            showProblem(tr("Enter the down payment as an amount of 0 or more, or leave it blank."));
            downPayment_->setFocus(Qt::OtherFocusReason);
            downPayment_->selectAll();
            return;
        }
    }
    // The solver prices one rate over the whole term: for a loan whose rate changes it would
    // answer for another loan.
    if (loan_.hasRateChanges()) {
        showProblem(tr("Solve For takes a loan whose rate never changes; this loan has rate "
                       "changes or an adjustable-rate plan."));
        return;
    }
    // The loan is fetched at each press, so a solve works on the inputs as they are now and not as
    // they were when the window opened.
    LoanSolution solution =
        solveLoan(loan_.record(), loan_.work(), loan_.clock, loan_.homeValue(), request);
    if (!solution.found) {
        showProblem(QString::fromStdString(solution.reason));
        return;
    }
    QStringList lines;
    switch (request.figure) {
    case SolvedFigure::amount:
        // With a down payment the price leads and the loan is the rest: a price of 250,000 with
        // 50,000 down means a loan of 200,000.
        lines << (solution.homePrice
                      ? tr("Home price: %1 (loan %2)")
                            .arg(money(*solution.homePrice), money(solution.loan.amount()))
                      : tr("Largest loan amount: %1").arg(money(solution.loan.amount())));
        break;
    case SolvedFigure::term: {
        const int years = solution.loan.termYears();
        lines << (years == 1 ? tr("Shortest term: 1 year")
                             : tr("Shortest term: %1 years").arg(years));
        if (solution.paymentsAtBudget) {
            lines << tr("Paying %1 every period pays the loan off in %2 payments.")
                         .arg(money(*budget))
                         .arg(*solution.paymentsAtBudget);
        }
        break;
    }
    case SolvedFigure::rate:
        lines << tr("Highest rate: %1 %")
                     .arg(QString::fromStdString(storedRateText(solution.loan.annualRate())));
        break;
    }
    // Must run before the solution is moved into solution_ below.
    const SolvedFigures figures = figuresOf(solution, loan_.clock);
    lines << tr("Payment: %1").arg(money(figures.payment));
    if (figures.outlay) {
        lines << tr("Monthly outlay: %1").arg(money(*figures.outlay));
    }
    // Shows that the answer is the limit by giving the figure one step further on: with a budget
    // of 2000.00, one cent more of loan might cost 2000.01. The step's wording has to follow the
    // figure solved for.
    if (solution.figureOneStepOn) {
        const QString step = request.figure == SolvedFigure::amount ? tr("One cent more")
                             : request.figure == SolvedFigure::rate ? tr("0.001 % more")
                                                                    : tr("One year shorter");
        lines
            << tr("%1: %2, above %3.").arg(step, money(*solution.figureOneStepOn), money(*budget));
    }
    result_->setText(lines.join(QLatin1Char('\n')));
    // Stored and enabled together, after the last line that reads the local solution.
    solution_ = std::move(solution);
    use_->setEnabled(true);
}

} // namespace quillon
