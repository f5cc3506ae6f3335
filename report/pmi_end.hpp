// SPDX-License-Identifier: GPL-3.0-or-later
// When a loan's PMI ends: the lender's automatic end at 78 % of the home's value by the plain
// schedule, the borrower's cancellation at 80 % by the schedule actually paid, and what the PMI
// costs over the loan.
//
// The rules, one place for all of them:
// - "The balance of period k" is the principal owed after period k's payment: the table's
//   "Princ. Remaining" of row k (PRINCIPALARRAY[k + 1]), rounded to the cent as the table rounds
//   it. Period 0 is the loan amount before any payment.
// - A balance B is at most p % of the home value V when B x 100 <= p x V, compared in whole
//   cents: no rate ever goes through a double.
// - The end is the first period whose balance is at most 78 % by the plain schedule (regular
//   payments only); the cancellation the first period whose balance is at most 80 % by the
//   loan's own schedule (extra payments and edited periods included). Only periods before the
//   schedule's final payment count: a balance that gets there only by being paid off does not
//   end the PMI, it ends with the loan ("PMI does not end within the term").
// - Period k's payment is the last to carry PMI when k is the end: PMI is paid with payments
//   1 .. end. A loan that starts at or below 78 % (end at period 0) carries none.
// - MOV:PMI is a monthly amount whatever the pay cycle: n periods of a cycle of S periods a year
//   carry PMI x 12 x n / S, computed in decimal and rounded to the cent once.
#pragma once

#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal_store.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// A period that a schedule's balance reaches, with the date of its payment.
struct PmiPeriod {
    // False when the balance does not get there before the schedule's final payment.
    bool reached = false;
    // 0 .. the period before the final payment; 0 is the loan amount itself.
    std::int32_t period = 0;
    // The date of the period's payment (as the table's dates run); 0 for period 0 and for a
    // loan without a first payment date.
    DateNumber date = 0;
};

struct PmiEnd {
    // A home value is given and the PMI is above 0; nothing below means anything otherwise.
    bool applies = false;
    // The lender's end: the plain schedule's balance at most 78 % of the home value.
    PmiPeriod automaticEnd;
    // The borrower's earliest request: the loan's own balance at most 80 %.
    PmiPeriod cancellation;
    // Periods of the loan's schedule that carry PMI: 1 .. the automatic end, or every period
    // that carries a payment when the loan is paid off sooner or the PMI never ends.
    std::int32_t pmiPeriods = 0;
    // The PMI those periods carry.
    StoredDecimal<15, 2> totalPmi;
    // The same for the plain schedule: its PMI ends at the automatic end, or with its last
    // payment.
    std::int32_t plainPmiPeriods = 0;
    StoredDecimal<15, 2> plainTotalPmi;
    // The PMI of the periods after the cancellation up to the loan's last PMI period: what
    // asking to cancel at the earliest date saves against waiting for the automatic end. Extra
    // payments bring the cancellation forward (and may end the loan before the automatic end);
    // without them the saving is that of the plain schedule's own 80 %. 0 when the cancellation
    // is never reached or comes no sooner.
    StoredDecimal<15, 2> pmiSaved;
    // The current period (MOV:ISBN; the first payment while it lies ahead) is past the automatic
    // end: the payments due from now on carry no PMI. Never for a loan without a first payment
    // date, which has no current period.
    bool endedBeforeCurrentPeriod = false;
};

// The sentence that refuses a negative home value, as the calculation refuses the loan's other
// negative amounts; none for a value given or not.
std::optional<std::string> invalidHomeValue(const HomeValue& homeValue);

// The PMI end from the two walked schedules: the loan's own (calculated and walked by the report
// pass, as the amortization table walks it) and its plain schedule (makePlainSchedule). Reads
// the current period from `loan`.
PmiEnd pmiEndOfSchedules(const LoanRecord& loan, const WorkingStorage& loanWork,
                         const LoanRecord& plain, const WorkingStorage& plainWork,
                         const HomeValue& homeValue);

// The PMI end of the loan in `mov` as last calculated, on copies as loanTotals works: nothing of
// `mov` or `work` changes. Does not apply when the calculation of the loan or of its plain
// schedule is refused.
PmiEnd pmiEnd(const LoanRecord& mov, const WorkingStorage& work, const HomeValue& homeValue,
              const Clock& clock);

// TOTALPAYMENT as shown: PAYMENT + PMI + TAXES / 12 + INSURANCE, with the PMI left out once the
// current period is past the automatic end. Exactly work.totalPayment otherwise.
StoredDecimal<11, 2> shownTotalPayment(const LoanRecord& mov, const WorkingStorage& work,
                                       const PmiEnd& pmi);

// The line under the PMI entry; empty when the PMI end does not apply. Months as MM/YYYY, or
// the payment's number for a loan without a first payment date:
//   "PMI ends 03/2031 (78 % of the home's value); can be cancelled from 07/2029"
//   "PMI does not end within the term"
//   "PMI ended 03/2031 (78 % of the home's value); it is no longer in the total payment"
// The cancellation is named only when it comes before the PMI's end. A loan paid off before
// the automatic end says that its PMI ends with the loan's last payment; a loan that starts at
// or below 78 % that no PMI is due.
std::string pmiEndLine(const LoanRecord& mov, const PmiEnd& pmi);

// What asking to cancel saves, for showing beside the totals; empty when it saves nothing:
//   "Cancelling PMI from 07/2029 saves 1,234.56 of PMI against its automatic end"
std::string pmiSavedLine(const PmiEnd& pmi);

} // namespace quillon
