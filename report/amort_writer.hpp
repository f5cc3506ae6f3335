// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization table as lines of text: the starting principal, the header and rows of the
// chosen form (by year, by date for the "Monthly" pay cycle, by payment number otherwise), and
// the total interest. Lines carry no trailing blanks and no line end; the text-file layer adds
// CR LF when they are written to amort.txt.
#pragma once

#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <string>
#include <vector>

namespace quillon {

enum class AmortForm { Yearly, ByDate, ByNumber };

// `yearly` gives the yearly form; else pay cycle "Monthly" (exact) the form by date; else
// the form by payment number.
AmortForm amortForm(const LoanRecord& mov, bool yearly);

struct AmortText {
    std::vector<std::string> lines;
    // The indexes in `lines` of the lines that say where the rate changes, in order.
    std::vector<int> rateChangeLines;
};

// The lines of the table, summarised by loan year when `yearly`, from the results of the report
// pass and the year sums. The rows of a payment-by-payment form end after the period whose
// following balance is zero, at the latest after NOPAYMENTS; the yearly rows end after the year
// whose remaining balance is zero, at the latest after MOV:CATEGORY years. A REAL counts as zero
// when its magnitude is below 2^-50.
//
// Where a rate change the pass applied takes effect, a line stands before the row of its period
// (of the year that holds it in the yearly form) with the new rate and the regular payment
// recast there, through the pictures of the rate entry and of the payment column:
//   "Rate Change =    8.000 %   Payment =      2,154.63"
// and in the yearly form, whose row does not say which payment it starts at,
//   "Rate Change =    8.000 %   Payment =      2,154.63   from payment 61".
// A loan without applied changes has no such line: its table is what it always was.
AmortText amortText(const LoanRecord& mov, const WorkingStorage& work, bool yearly);

// amortText's lines alone.
std::vector<std::string> amortLines(const LoanRecord& mov, const WorkingStorage& work, bool yearly);

} // namespace quillon
