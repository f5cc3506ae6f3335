// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a calculation, taken once.
#include "portfolio/loan_results.hpp"

#include "portfolio/rate_change_line.hpp"
#include "report/pmi_end.hpp"

namespace quillon {

LoanResults resultsOfCalculation(const CalcOutcome& outcome, const LoanRecord& mov,
                                 const WorkingStorage& work, const HomeValue& homeValue,
                                 const RateSchedule& rateSchedule, const Clock& clock) {
    LoanResults results;
    results.outcome = outcome;
    results.inputs = calculationInputs(mov, homeValue, rateSchedule);
    results.payment = work.payment;
    results.remainingPrincipal = work.remainingPrincipal;
    results.payoffDate = work.payoffDate;
    results.totalPayment = work.totalPayment;
    if (!outcome.ok()) {
        results.totals.outcome = outcome;
        return results;
    }
    results.rateChangeLine = rateChangeLine(mov, work);
    results.totals =
        calculatedLoanTotals(mov, work, clock, homeValue, rateChangesOf(rateSchedule, mov));
    if (results.totals.outcome.ok()) {
        // Once the PMI has ended the total payment leaves it out, as the PMI end line says.
        results.totalPayment = shownTotalPayment(mov, work, results.totals.pmi);
    }
    return results;
}

} // namespace quillon
