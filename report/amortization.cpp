// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the amortization command.
#include "report/amortization.hpp"

#include "core/calculate.hpp"
#include "core/decimal.hpp"
#include "core/payment_calendar.hpp"
#include "report/amort_writer.hpp"
#include "report/report_pass.hpp"

#include <algorithm>
#include <cstdint>

namespace quillon {

AmortizationTable amortizationTable(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                    bool yearly, const RateChanges& rateChanges) {
    figureDates(mov, work, clock);
    if (CalcOutcome calculated = calculate(mov, work, clock, rateChanges); !calculated.ok()) {
        return {std::move(calculated), {}, -1, {}};
    }
    if (CalcOutcome walked = reportPass(mov, work); !walked.ok()) {
        return {std::move(walked), {}, -1, {}};
    }
    yearSums(mov, work);
    AmortText text = amortText(mov, work, yearly);
    const int today = todayLine(mov, work, yearly, text.lines, text.rateChangeLines);
    return {CalcOutcome::done(), std::move(text.lines), today, std::move(text.rateChangeLines)};
}

int todayLine(const LoanRecord& mov, const WorkingStorage& work, bool yearly,
              const std::vector<std::string>& lines, const std::vector<int>& rateChangeLines) {
    // The starting principal, a blank line and the column headings stand above the rows; a
    // blank line and the total interest below them.
    constexpr int kLinesAbove = 3;
    constexpr int kLinesBelow = 2;
    const int rows = static_cast<int>(lines.size()) - kLinesAbove - kLinesBelow -
                     static_cast<int>(rateChangeLines.size());
    // Before the first payment the loan's present is that payment.
    const std::int64_t period = std::max<std::int64_t>(mov.todayIndex(), 1);
    std::int64_t row = period;
    if (yearly) {
        // The yearly rows take the periods per year as the table does: decimal division,
        // truncated.
        if (mov.termYears() < 1) {
            return -1;
        }
        const std::int64_t perYear =
            (Decimal::fromInteger(work.noPayments) / Decimal::fromInteger(mov.termYears()))
                .truncated()
                .toUnits(0)
                .value_or(0);
        if (perYear < 1) {
            return -1;
        }
        row = (period - 1) / perYear + 1;
    }
    if (row > rows) {
        return -1;
    }
    // Each rate-change line stands before the row of its period and moves the rows after it.
    int line = static_cast<int>(row) + kLinesAbove - 1;
    for (const int changeLine : rateChangeLines) {
        if (changeLine <= line) {
            ++line;
        }
    }
    return line;
}

CalcOutcome walkCalculatedTable(LoanRecord& mov, WorkingStorage& work, const Clock& clock) {
    figureDates(mov, work, clock);
    if (CalcOutcome walked = reportPass(mov, work); !walked.ok()) {
        return walked;
    }
    yearSums(mov, work);
    return CalcOutcome::done();
}

} // namespace quillon
