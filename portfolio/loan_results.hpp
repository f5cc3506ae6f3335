// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the loan shown, as one value: what its calculation and the passes after it left,
// computed once from the loan's inputs and kept until those inputs are calculated again. The
// main window shows nothing else.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal_store.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "portfolio/calculation_inputs.hpp"
#include "report/loan_totals.hpp"

#include <string>

namespace quillon {

struct LoanResults {
    // The calculation's outcome; a refusal leaves every figure below meaningless.
    CalcOutcome outcome = CalcOutcome::done();
    // The inputs the figures were computed from: once the loan's inputs differ, the figures
    // are out of date.
    CalculationInputs inputs;
    // PAYMENT: the regular payment, extra payment included, halved for the half-payment cycles.
    StoredDecimal<11, 2> payment;
    // REMAINING_PRINCIPAL: the principal owed today.
    StoredDecimal<15, 3> remainingPrincipal;
    // PAYOFFDATE: the estimated date of the final payment.
    DateNumber payoffDate = 0;
    // TOTALPAYMENT as shown: without the PMI once the current period is past its automatic end.
    StoredDecimal<11, 2> totalPayment;
    // For a loan whose rate changes, the payment after its next change and its highest payment
    // (rateChangeLine); empty for one whose rate never does.
    std::string rateChangeLine;
    // The totals, the plain schedule, the savings and the PMI end; refused on their own when the
    // plain schedule is.
    LoanTotals totals;

    // The totals belong to the loan: both its calculation and theirs went through.
    bool totalsCurrent() const { return outcome.ok() && totals.outcome.ok(); }
};

// The results of the calculation that has just run on `mov` and `work` with `outcome`: the
// figures it left and the totals of the same schedule, which walk it without calculating it
// again. A refused calculation has no totals. `rateSchedule` is the one the calculation ran
// with.
LoanResults resultsOfCalculation(const CalcOutcome& outcome, const LoanRecord& mov,
                                 const WorkingStorage& work, const HomeValue& homeValue,
                                 const RateSchedule& rateSchedule, const Clock& clock);

} // namespace quillon
