// SPDX-License-Identifier: GPL-3.0-or-later
// What a loan costs in all and what its extra payments save: the totals of its schedule, the
// monthly outlay that loans of different pay cycles compare by, and the same loan paid by its
// regular payment alone (its plain schedule).
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/decimal_store.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"
#include "report/calendar_years.hpp"
#include "report/pmi_end.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// The totals of one schedule, as the amortization table computes them.
struct ScheduleTotals {
    // Regular payment per period (PAYMENT).
    StoredDecimal<11, 2> payment;
    // The table's "Total Interest": the interest of every period, the last one included,
    // although the final payment does not collect it.
    StoredDecimal<15, 2> totalInterest;
    // Every payment of the schedule (MOV:PMTARRAY over its periods).
    StoredDecimal<15, 2> totalPaid;
    // Periods that carry a payment: the payoff period.
    std::int32_t noPayments = 0;
    // PAYOFFDATE: the estimated date of the final payment (0 without a first payment date).
    DateNumber payoffDate = 0;
    // The date of the table's last payment, as its rows and its CSV end (0 without a first
    // payment date).
    DateNumber lastPaymentDate = 0;
};

struct LoanTotals {
    CalcOutcome outcome = CalcOutcome::done();
    ScheduleTotals schedule;
    // The payments of a year / 12 + PMI + taxes / 12 + insurance, to the cent; without the PMI
    // once the current period is past the PMI's automatic end.
    StoredDecimal<11, 2> monthlyOutlay;
    // The same amount, rate, term, pay cycle and compounding paying only the regular payment:
    // no extra payment and no edited period.
    ScheduleTotals plain;
    // plain - schedule: positive when the extra payments and edits save interest and payments.
    StoredDecimal<15, 2> interestSaved;
    std::int32_t paymentsSaved = 0;
    // Scheduled periods per year of the loan (12, 52, 26, 24, 2 or 1).
    int periodsPerYear = 12;
    // When the PMI ends, for the home value given (does not apply without one).
    PmiEnd pmi;
    // The schedule by calendar year, its PMI ending where `pmi` says; empty without a first
    // payment date.
    std::vector<CalendarYear> calendarYears;

    // Whether the schedule differs from its plain schedule in interest or length at all.
    bool hasSavings() const { return interestSaved.units() != 0 || paymentsSaved != 0; }
};

// The totals of the loan in `mov`, calculated on copies: nothing of `mov` or `work` changes.
// Refused, with the calculation's own sentence, when the calculation of the loan or of its plain
// schedule is. Without a home value (or with PMI 0) the PMI counts as it always does. The plain
// schedule keeps the loan's rate changes.
LoanTotals loanTotals(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                      const HomeValue& homeValue = HomeValue(),
                      const RateChanges& rateChanges = {});

// Whether totals carry the schedule by calendar year, which takes a walk of every row of its
// own: what shows no calendar year leaves them out (calendarYears stays empty).
enum class CalendarYearFigures { included, leftOut };

// The same totals of a loan that `calculate` has just computed into `calculated` and `work`: the
// loan is not calculated again, only walked by the report pass on copies; its plain schedule is
// calculated as it must be. Nothing of the arguments changes.
LoanTotals calculatedLoanTotals(const LoanRecord& calculated, const WorkingStorage& work,
                                const Clock& clock, const HomeValue& homeValue = HomeValue(),
                                const RateChanges& rateChanges = {},
                                CalendarYearFigures calendarYears = CalendarYearFigures::included);

// The plain schedule of the loan in `mov` and `work` (copies the caller owns, changed in place):
// the extra payment taken off and every period reset to the regular payment that leaves, then
// calculated and walked by the report pass as the amortization table walks it; the rate changes
// stay (the payments they recast are those of the plain schedule).
CalcOutcome makePlainSchedule(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                              const RateChanges& rateChanges = {});

// A number of payments (its magnitude) as the time they span: "2 years 3 months", "1 month", "5
// weeks" for the weekly cycle; "less than a month" when the payments make up no whole month.
std::string paymentsAsDuration(std::int32_t payments, int periodsPerYear);

} // namespace quillon
