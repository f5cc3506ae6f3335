// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar years as a table of text (see calendar_year_table.hpp).
#include "report/calendar_year_table.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"

#include <algorithm>

namespace quillon {

// Turns the calendar-year sums into lines of text. calendarYearTable puts down the starting
// principal and a blank line, then either the sentence for a loan without a first payment date or
// the header, one line per year from yearRow, and the total interest. yearRow sends each amount
// through appendAmount with a picture from the one shared Columns. calendarYearOf stands apart
// from the text: it looks a year up in the same list of sums.
const char* const kCalendarYearHeader =
    "Year    Interest     Principal       PMI      Taxes  Insurance      Extra";

const char* const kNoCalendarYears =
    "No calendar years: the loan has no date of its first payment.";

namespace {

// The columns after the year, each picture read once, with the blanks before it.
struct Columns {
    // Each compile result is dereferenced unchecked, so a picture changed here must be one that
    // compile accepts. The captions in kCalendarYearHeader are spaced by hand to these widths and
    // have to change with them.
    NumericPicture year = *NumericPicture::compile("n4");
    NumericPicture interest = *NumericPicture::compile("n11.2");
    NumericPicture principal = *NumericPicture::compile("n(13.2)");
    NumericPicture pmi = *NumericPicture::compile("n9.2");
    NumericPicture escrow = *NumericPicture::compile("n10.2");
};

const Columns& columns() {
    // Built on the first call and then shared, so the pictures are not compiled again for each
    // row.
    static const Columns compiled;
    return compiled;
}

// The figures are decimals of whole cents already: the two-place pictures round nothing.
void appendAmount(std::string& row, const NumericPicture& column, const Decimal& amount) {
    row += ' ';
    column.appendDecimal(row, amount);
}

std::string yearRow(const CalendarYear& y) {
    const Columns& column = columns();
    std::string row;
    column.year.appendInteger(row, y.year);
    appendAmount(row, column.interest, y.interest);
    appendAmount(row, column.principal, y.principal);
    appendAmount(row, column.pmi, y.pmi);
    appendAmount(row, column.escrow, y.taxes);
    appendAmount(row, column.escrow, y.insurance);
    appendAmount(row, column.escrow, y.extra);
    row.resize(trimmedRight(row).size());
    return row;
}

} // namespace

AmortizationTable calendarYearTable(const LoanRecord& mov, const std::vector<CalendarYear>& years,
                                    int thisYear) {
    AmortizationTable table;
    table.lines.push_back("Starting Principal = " + formatDecimal(mov.amount(), "n15.2"));
    table.lines.emplace_back();
    // Without a date there are neither rows nor a total, and todayLine keeps its default of -1.
    if (mov.firstPaymentDate() == 0) {
        table.lines.emplace_back(kNoCalendarYears);
        return table;
    }
    table.lines.emplace_back(kCalendarYearHeader);
    // Decimal, exact: the years' interest is in whole cents.
    Decimal totalInterest;
    for (const CalendarYear& y : years) {
        if (y.year == thisYear) {
            // Taken before the row is added, so the size is the index the row is about to get: 3
            // for the first year, after the principal, the blank line and the header.
            table.todayLine = static_cast<int>(table.lines.size());
        }
        table.lines.push_back(yearRow(y));
        totalInterest = totalInterest + y.interest;
    }
    table.lines.emplace_back();
    table.lines.push_back("Total Interest:  " + formatDecimal(totalInterest, "n15.2"));
    return table;
}

const CalendarYear* calendarYearOf(const std::vector<CalendarYear>& years, int year) {
    const auto found = std::find_if(years.begin(), years.end(),
                                    [year](const CalendarYear& y) { return y.year == year; });
    // The pointer refers into `years` itself, so it holds only while that vector lives and is not
    // changed.
    return found == years.end() ? nullptr : &*found;
}

} // namespace quillon
