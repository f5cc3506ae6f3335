// SPDX-License-Identifier: GPL-3.0-or-later
// Date numbers: a LONG day count in which 1 January 1801 is 4 (the proleptic Gregorian day
// count from 28 December 1800). Valid dates run from 4 (1 January 1801) to 2994626
// (31 December 9999); 0 means that no date is set.
#pragma once

#include "core/clock.hpp"

#include <cstdint>
#include <string_view>

namespace quillon {

using DateNumber = std::int32_t;

constexpr DateNumber kFirstDateNumber = 4;
constexpr DateNumber kLastDateNumber = 2994626;

// The date number of a calendar day; -1 when there is none.
// - A year below 100 is completed by a sliding window: the year from 80 years before to 19
//   years after `currentYear` whose last two digits match.
// - A month above 12 moves into the following years, 12 months at a time.
// - A day above the month's length moves into the following months (February's length is
//   that of the year the month lands in).
// - A year at or below 1800 or above 9999 (after the window and the month carry), a month
//   below 1, or a day below 1 gives -1.
DateNumber date(std::int64_t month, std::int64_t day, std::int64_t year, int currentYear);

// The same with the current year taken from the clock.
DateNumber date(std::int64_t month, std::int64_t day, std::int64_t year, const Clock& clock);

// Calendar parts of a date number; all three are 0 below 4 or above 2994626 (0 in particular).
int month(DateNumber date);
int day(DateNumber date);
int year(DateNumber date);

DateNumber today(const Clock& clock);

// Time of day as hundredths of a second since midnight plus 1
// (hours x 360000 + minutes x 6000 + seconds x 100 + hundredths + 1); 0 at exactly midnight.
std::int32_t timeOfDay(const Clock& clock);

bool isLeapYear(std::int64_t year);

// Days in `month` (1 .. 12) of `year` by the Gregorian calendar.
int daysInMonth(int month, std::int64_t year);

// The English name of `month` (1 .. 12), e.g. "January".
std::string_view monthName(int month);

} // namespace quillon
