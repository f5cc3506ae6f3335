// SPDX-License-Identifier: GPL-3.0-or-later
// Date numbers to and from calendar parts.
#include "core/date_number.hpp"

#include <array>

namespace quillon {

namespace {

constexpr std::int64_t kLastYear = 9999;

constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};

// Leap days up to and including year y.
std::int64_t leapDaysUpTo(std::int64_t y) {
    return y / 4 + y / 400 - y / 100;
}

std::int64_t dayCount(std::int64_t y, int m, std::int64_t d) {
    std::int64_t count = (y - 1801) * 365 + kDaysBeforeMonth[static_cast<std::size_t>(m - 1)] + d +
                         3 + leapDaysUpTo(y) - leapDaysUpTo(1800);
    if (m <= 2 && isLeapYear(y)) {
        count -= 1;
    }
    return count;
}

struct CalendarDay {
    int year;
    int month;
    int day;
};

// Inverse of dayCount for a valid date number.
CalendarDay calendarDay(DateNumber date) {
    // Estimate the year from the mean year length, then correct it.
    std::int64_t y = 1801 + (static_cast<std::int64_t>(date) - 4) * 400 / 146097;
    while (dayCount(y, 1, 1) > date) {
        --y;
    }
    while (dayCount(y + 1, 1, 1) <= date) {
        ++y;
    }
    int m = 12;
    while (dayCount(y, m, 1) > date) {
        --m;
    }
    return {static_cast<int>(y), m, static_cast<int>(date - dayCount(y, m, 1) + 1)};
}

bool valid(DateNumber date) {
    return date >= kFirstDateNumber && date <= kLastDateNumber;
}

} // namespace

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, std::int64_t year) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

std::string_view monthName(int month) {
    constexpr std::array<std::string_view, 12> kNames = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return kNames[static_cast<std::size_t>(month - 1)];
}

DateNumber date(std::int64_t month, std::int64_t day, std::int64_t year, int currentYear) {
    if (year >= 0 && year < 100) {
        const std::int64_t earliest = std::int64_t{currentYear} - 80;
        year = earliest + ((year - earliest) % 100 + 100) % 100;
    }
    if (month < 1 || day < 1) {
        return -1;
    }
    // The month carry only moves forward, so a year already too late stays too late; testing
    // first keeps the sum inside 64 bits for any month.
    if (year > kLastYear) {
        return -1;
    }
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (year <= 1800 || year > kLastYear) {
        return -1;
    }
    const int m = static_cast<int>(month);
    // Counting on from day 1 carries a day beyond the month's length into the next months;
    // compared as a difference, so that no day, however large, overflows the sum.
    const std::int64_t first = dayCount(year, m, 1);
    if (day - 1 > kLastDateNumber - first) {
        return -1;
    }
    return static_cast<DateNumber>(first + day - 1);
}

DateNumber date(std::int64_t month, std::int64_t day, std::int64_t year, const Clock& clock) {
    return date(month, day, year, clock.now().year);
}

int month(DateNumber date) {
    return valid(date) ? calendarDay(date).month : 0;
}
int day(DateNumber date) {
    return valid(date) ? calendarDay(date).day : 0;
}
int year(DateNumber date) {
    return valid(date) ? calendarDay(date).year : 0;
}

DateNumber today(const Clock& clock) {
    const LocalDateTime now = clock.now();
    return date(now.month, now.day, now.year, now.year);
}

std::int32_t timeOfDay(const Clock& clock) {
    const LocalDateTime now = clock.now();
    const std::int32_t sinceMidnight =
        now.hour * 360000 + now.minute * 6000 + now.second * 100 + now.hundredths;
    return sinceMidnight == 0 ? 0 : sinceMidnight + 1;
}

} // namespace quillon
