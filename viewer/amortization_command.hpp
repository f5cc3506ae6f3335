// The amortization command end to end: the working loan's table is computed, written to
// amort.txt in the current folder and shown in the report viewer.
#pragma once

#include "core/calc_outcome.hpp"
#include "viewer/amort_window.hpp"

class QWidget;

namespace quillon {

class Clock;
class LoanRecord;
struct WorkingStorage;

// Runs the payment calendar, the calculation, the report pass and the year sums on `mov` and
// `work`, writes the table (by loan year when `yearly`) to amort.txt, and opens the viewer over
// `parent`; returns when the user closes it. When the calculation refuses the loan, its reason is
// shown and nothing is written or opened. When amort.txt cannot be written, the user reads which
// file failed and why, and the viewer does not open: it would show an earlier run's table as if it
// were this one's. Returns the calculation's outcome, its refusal included.
CalcOutcome amortizationCommand(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                bool yearly, const AmortWindowSettings& viewer,
                                QWidget* parent = nullptr);

} // namespace quillon
