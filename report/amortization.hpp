// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command up to the file: the payment calendar, the calculation, the report
// pass, the year sums and the lines of the table, in that order. Writing the lines to
// amort.txt and showing them is the caller's part.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <string>
#include <vector>

namespace quillon {

struct AmortizationTable {
    CalcOutcome outcome = CalcOutcome::done();
    // The lines of amort.txt (of calendar-years.txt for the table by calendar year), without
    // line ends; empty when refused.
    std::vector<std::string> lines;
    // The index in `lines` of the row that holds today's period (the loan's current period as
    // the calculation left it, the first payment's row before that payment, the year that
    // holds it when yearly); -1 when the loan is paid off by today or the table is refused.
    int todayLine = -1;
    // The indexes in `lines` of the lines that say where the rate changes (amortText).
    std::vector<int> rateChangeLines;
};

// The index among `lines` (as amortText words them, its rate-change lines at
// `rateChangeLines`) of the row holding the current period of a loan the table has just
// walked; -1 past the table's last row.
int todayLine(const LoanRecord& mov, const WorkingStorage& work, bool yearly,
              const std::vector<std::string>& lines, const std::vector<int>& rateChangeLines);

// Expects the loan to have been calculated once already (as showing it does): the calendar
// works with the NOPAYMENTS that calculation left. Changes the working record's payment table
// and payoff period as the calculation does; nothing is stored.
// The table is summarised by loan year when `yearly`. The loan's rate changes are calculated
// with it, and the lines say where each takes effect.
AmortizationTable amortizationTable(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                    bool yearly, const RateChanges& rateChanges = {});

// The table's passes over a loan that `calculate` has just computed into `mov` and `work`, without
// calculating it again: the payment calendar, the report pass and the year sums, as
// amortizationTable runs them before it words the lines.
CalcOutcome walkCalculatedTable(LoanRecord& mov, WorkingStorage& work, const Clock& clock);

} // namespace quillon
