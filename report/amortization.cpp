// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the amortization command.
#include "report/amortization.hpp"

#include "core/calculate.hpp"
#include "core/payment_calendar.hpp"
#include "report/amort_writer.hpp"
#include "report/report_pass.hpp"

namespace quillon {

AmortizationTable amortizationTable(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                    bool yearly, const RateChanges& rateChanges) {
    figureDates(mov, work, clock);
    if (CalcOutcome calculated = calculate(mov, work, clock, rateChanges); !calculated.ok()) {
        return {std::move(calculated), {}};
    }
    if (CalcOutcome walked = reportPass(mov, work); !walked.ok()) {
        return {std::move(walked), {}};
    }
    yearSums(mov, work);
    return {CalcOutcome::done(), amortLines(mov, work, yearly)};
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
