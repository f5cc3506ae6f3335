// SPDX-License-Identifier: GPL-3.0-or-later
// A stored loan calculated once for the comparison.
#include "portfolio/compared_figures.hpp"

#include "core/calculate.hpp"
#include "core/fixed_text.hpp"
#include "core/working_storage.hpp"
#include "report/loan_totals.hpp"

#include <memory>

namespace quillon {

ComparedFigures storedLoanFigures(const LoanRecord& stored, const HomeValue& homeValue,
                                  const RateSchedule& rateSchedule, const Clock& clock) {
    // The working copies are large (every period's figures): kept off the stack.
    auto mov = std::make_unique<LoanRecord>(stored);
    auto work = std::make_unique<WorkingStorage>();
    work->oldPayoff = mov->payoffPeriod();
    // One calculation, whose figures both the column and the balance line take.
    const RateChanges changes = rateChangesOf(rateSchedule, *mov);
    const CalcOutcome calculated = calculate(*mov, *work, clock, changes);
    ComparedFigures figures;
    LoanTotals totals;
    totals.outcome = calculated;
    if (calculated.ok()) {
        totals = calculatedLoanTotals(*mov, *work, clock, homeValue, changes);
        figures.series = calculatedLoanChartSeries(*mov, *work, clock, changes);
    } else {
        figures.series.name = std::string(trimmedRight(mov->title()));
        figures.series.outcome = calculated;
    }
    figures.compared = comparedCalculatedLoan(*mov, *work, totals);
    return figures;
}

} // namespace quillon
