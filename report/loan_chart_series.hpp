// SPDX-License-Identifier: GPL-3.0-or-later
// The figures behind the pictures of a loan: its balance after every payment (and that of its
// plain schedule when the two differ), each loan year's interest and principal, and the
// interest paid so far. All from the rows of the amortization table, to the cent.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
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
    // The yearly table's interest and principal paid.
    std::vector<YearBar> years;
    // The interest summed to the cent after each payment, starting at 0.
    std::vector<SeriesPoint> cumulativeInterest;
    // Today's payment period on the time axis: the current period as the calculation counts
    // it (the first payment before it), with that payment's date; number 0 once the schedule
    // is paid off by today.
    SeriesPoint today;
};

// The series of the loan in `mov`, from the same passes as its amortization table and its plain
// schedule, calculated on copies: neither argument changes. Refused with the calculation's own
// sentence.
LoanChartSeries loanChartSeries(const LoanRecord& mov, const WorkingStorage& work,
                                const Clock& clock);

// The same series of a loan that `calculate` has just computed into `calculated` and `work`: the
// loan is walked as its table walks it without being calculated again; its plain schedule is
// calculated as it must be.
LoanChartSeries calculatedLoanChartSeries(const LoanRecord& calculated, const WorkingStorage& work,
                                          const Clock& clock);

} // namespace quillon
