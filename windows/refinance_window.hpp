// SPDX-License-Identifier: GPL-3.0-or-later
// The Refinance window: the loan shown refinanced on a date, its inputs, the figures of the old
// loan from the date, the new one and their difference side by side, and a chart of what each
// costs from the date with the break-even marked. Add as New Loan hands the new loan back to
// be stored; nothing of the loan shown changes.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "report/refinance.hpp"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

// The loan a refinance starts from: the inputs shown, read when Refinance is pressed.
struct RefinancedLoanSource {
    std::function<const LoanRecord&()> record;
    std::function<const WorkingStorage&()> work;
    // The old loan's rate changes: its schedule, and so what it owes and pays, follows them.
    std::function<RateChanges()> rateChanges;
    const Clock& clock;
};

class RefinanceWindow final : public QDialog {
    Q_OBJECT
public:
    RefinanceWindow(RefinancedLoanSource loan, QWidget* parent);
    ~RefinanceWindow() override;

    // The refinance shown, if the inputs made one.
    const std::optional<Refinance>& refinance() const { return refinance_; }

signals:
    // The user pressed Add as New Loan on the refinance shown.
    void addAsNewLoan();

private:
    void calculateRefinance();
    void describeEmptyChart();
    void showProblem(const QString& text, QLineEdit* entry);
    void showFigures(const Refinance& refinance);
    void inputsChanged();
    std::optional<RefinanceTerms> typedTerms();

    RefinancedLoanSource loan_;
    QLineEdit* date_;
    QLineEdit* rate_;
    QLineEdit* term_;
    QComboBox* cycle_;
    QComboBox* compounding_;
    QLineEdit* costs_;
    QLineEdit* points_;
    QCheckBox* costsInApr_;
    QCheckBox* financed_;
    QLineEdit* cashOut_;
    QLabel* summary_;
    // The figures side by side, by "row.column" (column old, new or difference).
    QHash<QString, QLabel*> figures_;
    QChartView* chart_;
    QPushButton* add_;
    std::optional<Refinance> refinance_;
};

} // namespace quillon
