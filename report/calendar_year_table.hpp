// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar years as a table of text, in the style of the amortization table: the starting
// principal, a header, one row per calendar year, and the total interest. The rows are the
// figures of calendarYears, each shown to the cent by its picture; the total is the sum of the
// rows' interest, which is the loan's Total Interest. Lines carry no trailing blanks and no line
// end.
//
// Columns and where their values end: Year (n4, 4), Interest (n11.2, 16), Principal (n(13.2),
// 30), PMI (n9.2, 40), Taxes (n10.2, 51), Insurance (n10.2, 62), Extra (n10.2, 73); each caption
// ends where its values end. At 73 characters a row fits the viewer as it opens, as the
// amortization table's 70 do; a figure too wide for its picture shows as '#' there, and whole in
// the CSV.
#pragma once

#include "core/loan_record.hpp"
#include "report/amortization.hpp"
#include "report/calendar_years.hpp"

#include <string>
#include <vector>

namespace quillon {

// The file the table is written to, in the current folder, where amort.txt keeps the
// amortization table's own forms.
inline constexpr const char* kCalendarYearFileName = "calendar-years.txt";

// The header line of the table.
extern const char* const kCalendarYearHeader;

// What the table says in place of its rows for a loan without a first payment date.
extern const char* const kNoCalendarYears;

// The table of the calendar years `years` of the loan in `mov`; `thisYear` is today's calendar
// year, whose row becomes the table's today line (-1 when no payment falls in it). A loan
// without a first payment date gets the starting principal and kNoCalendarYears.
AmortizationTable calendarYearTable(const LoanRecord& mov, const std::vector<CalendarYear>& years,
                                    int thisYear);

// The calendar year `year` among `years`; none when no payment falls in it.
const CalendarYear* calendarYearOf(const std::vector<CalendarYear>& years, int year);

} // namespace quillon
