// SPDX-License-Identifier: GPL-3.0-or-later
// The Solve For window: from a budget, the largest loan amount (or the home's price), the
// shortest term or the highest rate for the loan shown, its other inputs as they stand in the
// main window; Use hands the solved figure back to be put into its entry.
#pragma once

#include "core/clock.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "report/loan_solver.hpp"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

// The loan a solve starts from: the inputs shown, read when Solve is pressed.
struct SolvedLoanSource {
    std::function<const LoanRecord&()> record;
    std::function<const WorkingStorage&()> work;
    std::function<HomeValue()> homeValue;
    // Whether the loan's rate changes (its own changes or an adjustable-rate plan).
    std::function<bool()> hasRateChanges;
    const Clock& clock;
};

class SolveWindow final : public QDialog {
    Q_OBJECT
public:
    SolveWindow(SolvedLoanSource loan, QWidget* parent);
    ~SolveWindow() override;

    // The solution shown, if Solve found one.
    const std::optional<LoanSolution>& solution() const { return solution_; }
    SolvedFigure solvedFigure() const;

signals:
    // The user pressed Use on the solution shown.
    void used();

private:
    void solve();
    void figureChosen();
    void showProblem(const QString& text);

    SolvedLoanSource loan_;
    QComboBox* figure_;
    QComboBox* kind_;
    QLineEdit* budget_;
    QLineEdit* downPayment_;
    QLabel* result_;
    QPushButton* use_;
    std::optional<LoanSolution> solution_;
};

} // namespace quillon
