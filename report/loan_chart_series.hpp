// SPDX-License-Identifier: GPL-3.0-or-later
// The figures behind the pictures of a loan: its balance after every payment (and that of its
// plain schedule when the two differ), the regular payment and the rate of every payment, each
// loan year's and each calendar year's interest and principal, and the interest paid so far. All
// from the rows of the amortization table, to the cent.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <string>
#include <vector>

namespace quillon {

struct SeriesPoint {
    // The payment number; 0 for the start.
    int number = 0;
    // The payment's date (for the start one month before the first payment); 0 without dates.
    DateNumber date = 0;
    Decimal value;
};

struct YearBar {
    int year = 0;
    Decimal interest;
    Decimal principalPaid;
};

struct LoanChartSeries {
    CalcOutcome outcome = CalcOutcome::done();
    std::string name;
    // Whether the points are placed by date: the pay cycle "Monthly" with a first payment date,
    // as the table is by date. Others go by payment number.
    bool byDate = false;
    // Scheduled periods per year (12, 52, 26, 24, 2 or 1), to set loans of different cycles
    // on one time scale.
    int periodsPerYear = 12;
    // The starting principal, then the remaining principal after each payment; the last is 0
    // at the payoff period.
    std::vector<SeriesPoint> balance;
    // The same for the plain schedule; empty when it runs exactly as the schedule does.
    std::vector<SeriesPoint> plainBalance;
    // The regular payment in effect at each payment (PAYMENT, or the one a rate change recast),
    // and the annual rate in percent each payment is charged at: steps where the rate changes.
    // A typed payment or the final one does not change the regular payment.
    std::vector<SeriesPoint> regularPayment;
    std::vector<SeriesPoint> rate;
    // Whether the loan's rate changes within its schedule (a change the schedule reaches).
    bool rateChanges = false;
    // The yearly table's interest and principal paid.
    std::vector<YearBar> years;
    // The interest and principal paid in each calendar year, by the payments' dates (as the
    // table by calendar year has them); empty without a first payment date.
    std::vector<YearBar> calendarYears;
    // The interest summed to the cent after each payment, starting at 0.
    std::vector<SeriesPoint> cumulativeInterest;
    // Today's payment period on the time axis: the current period as the calculation counts
    // it (the first payment before it), with that payment's date; number 0 once the schedule
    // is paid off by today.
    SeriesPoint today;
};

// The series of the loan in `mov` with its rate changes, from the same passes as its
// amortization table and its plain schedule (which keeps the changes), calculated on copies:
// neither argument changes. Refused with the calculation's own sentence.
LoanChartSeries loanChartSeries(const LoanRecord& mov, const WorkingStorage& work,
                                const Clock& clock, const RateChanges& rateChanges = {});

// The same series of a loan that `calculate` has just computed into `calculated` and `work` with
// `rateChanges`: the loan is walked as its table walks it without being calculated again; its
// plain schedule is calculated as it must be, with the same changes.
LoanChartSeries calculatedLoanChartSeries(const LoanRecord& calculated, const WorkingStorage& work,
                                          const Clock& clock, const RateChanges& rateChanges = {});

} // namespace quillon
