// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's column in a comparison and its balance line, both from one calculation of the loan.
#pragma once

#include "core/clock.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_comparison.hpp"
#include "store/store_status.hpp"

namespace quillon {

struct ComparedFigures {
    ComparedLoan compared;
    LoanChartSeries series;
};

// The figures of a loan as it is stored: calculated once as showing it does (its payoff period
// decides which edited payments the calculation keeps), its PMI ending by its home value, its
// rate changing as its rate schedule says. A loan the calculation refuses has its own fields and
// the refusal.
ComparedFigures storedLoanFigures(const LoanRecord& stored, const HomeValue& homeValue,
                                  const RateSchedule& rateSchedule, const Clock& clock);

// A stored loan's figures as the portfolio gives them: the status of its reading, and the
// figures when it was read.
struct StoredLoanFigures {
    StoreStatus status;
    ComparedFigures figures;
};

} // namespace quillon
