// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command after its calculation: the table written to amort.txt in the current
// folder and shown in the report viewer; by calendar year, written to calendar-years.txt and
// shown there the same way.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"
#include "report/amortization.hpp"
#include "report/calendar_years.hpp"
#include "viewer/amort_window.hpp"

#include <vector>

class QWidget;

namespace quillon {

// The loan the table was made of, as its calculation and passes left it: the printout's heading
// and the CSV export read it while the viewer is open, and must outlive it.
struct AmortizedLoan {
    const LoanRecord& mov;
    const WorkingStorage& work;
    const Clock& clock;
    // The loan's rate changes, which its CSV export is calculated with as its table was.
    const RateChanges& rateChanges = kNoRateChanges;
};

// Shows what the command made of the loan: the refusal, when the calculation or a pass refused
// it, and then nothing is written or opened; otherwise the table (by loan year when `yearly`)
// written to amort.txt in the current folder and shown in the report viewer over `parent`, which
// returns when the user closes it. When amort.txt cannot be written, the user reads which file
// failed and why, and the viewer does not open: it would show an earlier run's table as if it
// were this one's.
void showAmortizationTable(const AmortizationTable& table, const AmortizedLoan& loan, bool yearly,
                           const AmortWindowSettings& viewer, QWidget* parent = nullptr);

// The same for the table by calendar year (calendarYearTable of `years`), written to
// calendar-years.txt in the current folder, so that amort.txt keeps the amortization table of the
// other forms; Export writes the years as CSV (nothing to export without a first payment date)
// and Print prints the table with its own headings on every page.
void showCalendarYearTable(const AmortizationTable& table, const AmortizedLoan& loan,
                           const std::vector<CalendarYear>& years,
                           const AmortWindowSettings& viewer, QWidget* parent = nullptr);

} // namespace quillon
