// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's line that says what the loan's extra payments and edited periods save (or
// cost) against its plain schedule, in interest and in time.
#pragma once

#include "report/loan_totals.hpp"

#include <string>

namespace quillon {

// "Extra payments save 12,345.67 interest; paid off 2 years 3 months sooner", or "... cost
// 1,234.56 more interest; paid off 5 weeks later"; empty when the loan has nothing to show.
std::string savingsLine(const LoanTotals& totals);

} // namespace quillon
