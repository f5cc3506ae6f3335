// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison as a table: one row per figure, one column per loan, as the compare window
// shows it (grouped amounts, words for the differences) or as data (plain numbers, ISO dates)
// for a CSV file.
#pragma once

#include "report/loan_comparison.hpp"

#include <string>
#include <vector>

namespace quillon {

enum class TableStyle {
    // 1,234.56; 6.5 %; 3/01/2031; "1,234.56 more", "2 years 3 months longer".
    shown,
    // 1234.56; 6.5; 2031-03-01; signed differences (payments, months, days).
    data,
};

struct ComparisonRow {
    std::string label;
    // One per loan; empty where the loan has no such figure (the first loan's differences, a
    // refused loan's computed figures).
    std::vector<std::string> cells;
    // Whether the cells are figures the program writes (amounts, counts, dates, differences)
    // rather than text such as the loan's name or a reason: a CSV file writes figures as they
    // are and guards text from being read as a formula (see csv_field.hpp).
    bool figures = false;
};

// The rows for `loans` (their differences set). A "Refused" row holds the reasons when a loan
// is refused. When a loan's rate changes within its schedule, rows after "Payment" give every
// loan's highest payment, the payment (and date) it starts at and its highest rate, so that a
// fixed and an adjustable loan read side by side; without such a loan there are none.
std::vector<ComparisonRow> comparisonRows(const std::vector<ComparedLoan>& loans, TableStyle style);

// The data rows as the lines of a CSV file (RFC 4180, UTF-8, to be ended by CR LF), the first
// ("Loan" and the names) as its header. Text that a spreadsheet would take for a formula
// (a name beginning with '=', say) is marked as text; the figures are written as they are.
std::vector<std::string> comparisonCsvLines(const std::vector<ComparedLoan>& loans);

// The shown table as text for the clipboard: a header line of the names, then the rows,
// cells separated by tabs, lines by '\n'.
std::string comparisonText(const std::vector<ComparedLoan>& loans);

} // namespace quillon
