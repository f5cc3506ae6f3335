// SPDX-License-Identifier: GPL-3.0-or-later
// The recalculation of a payment-table window: the schedule pass up to the window's last
// period, then, in the monthly windows, the year and month labels of the grid.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/loan_record.hpp"
#include "core/period_array.hpp"
#include "core/working_storage.hpp"
#include "editors/payment_table_layout.hpp"

#include <cstdint>
#include <string>

namespace quillon {

// The labels of a monthly table's grid: YEAR1 .. YEAR31 above the columns, MONTH1 .. MONTH12
// beside the rows. They belong to the window that shows them.
struct PaymentTableLabels {
    PeriodArray<std::int32_t, 31> year;
    PeriodArray<std::string, 12> month;

    PaymentTableLabels() { month.fill(std::string(10, ' ')); }
};

// Runs the schedule pass over periods 2 .. 360 (monthly layouts) or 2 .. NOPAYMENTS (the
// others), without clearing PRINCIPALARRAY first, sets OLDPAYOFF = MOV:PAYOFF and then, for the
// monthly layouts, the window's `labels` (setPaymentTableLabels). A refusal of the pass (a final
// payment too large for its field, a balance beyond every figure) is returned after the rest has
// run; the arrays then hold what the pass computed.
CalcOutcome paymentTableCalculation(const PaymentTableLayout& layout, LoanRecord& mov,
                                    WorkingStorage& work, PaymentTableLabels& labels);

// YEAR1 .. YEARn (n = yearCount) count up from the year of MOV:VALUE. MONTH1 is the month of
// MOV:VALUE in digits; when that month is 1 .. 12, MONTH1 .. MONTH12 become the month names
// starting at it. Otherwise (no date: month 0) MONTH2 .. MONTH12 keep their text.
void setPaymentTableLabels(const LoanRecord& mov, PaymentTableLabels& labels, int yearCount);

// What a screen reader calls the cell of payment `period`: its month and year ("March 2028
// payment") in a table of twelve payments a year for a loan with a date, counting from the
// month of the first payment; otherwise its period ("Payment of period 37").
std::string paymentCellName(const LoanRecord& mov, int periodsPerYear, int period);

} // namespace quillon
