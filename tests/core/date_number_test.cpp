// SPDX-License-Identifier: GPL-3.0-or-later
// Date numbers against an independent calendar (the standard library's), over the whole
// valid range, and the carries and window of date().
#include "core/date_number.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <limits>

namespace quillon {
namespace {

TEST(DateNumber, WholeRangeAgreesWithStandardCalendar) {
    using namespace std::chrono;
    // Day zero of the numbering lies four days before the first valid date: 28 December 1800 is 0,
    // 31 December is 3 and 1 January 1801 is 4.
    const sys_days origin =
        sys_days(year_month_day{std::chrono::year(1800), December, std::chrono::day(28)});
    const sys_days first =
        sys_days(year_month_day{std::chrono::year(1801), January, std::chrono::day(1)});
    const sys_days last =
        sys_days(year_month_day{std::chrono::year(9999), December, std::chrono::day(31)});
    // Roughly three million consecutive days are checked in both directions: parts to number, and
    // number back to parts.
    for (sys_days d = first; d <= last; d += days(1)) {
        const year_month_day ymd(d);
        const auto expected = static_cast<DateNumber>((d - origin).count());
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const DateNumber n = date(m, dd, y, 2026);
        // A plain comparison with FAIL ends the test at the first wrong day, so one broken rule
        // does not print a message for each later date.
        if (n != expected || month(n) != m || day(n) != dd || year(n) != y) {
            FAIL() << y << "-" << m << "-" << dd << " gave " << n << " expected " << expected;
        }
    }
    EXPECT_EQ(date(1, 1, 1801, 2026), 4);
    EXPECT_EQ(date(12, 31, 9999, 2026), kLastDateNumber);
}

TEST(DateNumber, CarriesAndInvalidParts) {
    // Months past 12 carry into the year: 13 is one month past December, and 25 is two full years
    // past January, hence January 2002.
    EXPECT_EQ(date(13, 1, 2000, 2026), date(1, 1, 2001, 2026));
    EXPECT_EQ(date(25, 1, 2000, 2026), date(1, 1, 2002, 2026));
    // The day carry depends on the leap year. February 2000 has 29 days, so day 30 is 1 March;
    // February 2001 has 28, so day 30 is 2 March.
    EXPECT_EQ(date(2, 30, 2000, 2026), date(3, 1, 2000, 2026));
    EXPECT_EQ(date(2, 30, 2001, 2026), date(3, 2, 2001, 2026));
    EXPECT_EQ(date(1, 32, 2001, 2026), date(2, 1, 2001, 2026));
    // Zero parts do not borrow from the previous month or year; they give -1, the value for no
    // date.
    EXPECT_EQ(date(1, 0, 2000, 2026), -1);
    EXPECT_EQ(date(0, 1, 2000, 2026), -1);
    // The range is checked on the result after carrying: this day would be number 3, just below
    // the first valid 4, and month 13 of 9999 below lands in year 10000.
    EXPECT_EQ(date(12, 31, 1800, 2026), -1);
    EXPECT_EQ(date(1, 1, 10000, 2026), -1);
    EXPECT_EQ(date(13, 1, 9999, 2026), -1);
}

TEST(DateNumber, ExtremePartsGiveNoDate) {
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    constexpr int kMinInt = std::numeric_limits<int>::min();
    struct Case {
        std::int64_t month, day, year;
        int currentYear;
        DateNumber expected;
    };
    // The last two rows rest on 1 January 1801 being 4: day d of that month is number d + 3, so
    // kLastDateNumber - 3 gives exactly the last date and one day more gives -1.
    const Case cases[] = {
        {kMax64, 1, 2000, 2026, -1},
        {kMax64, 1, kMax64, 2026, -1},
        {kMax64, kMax64, kMax64, kMaxInt, -1},
        {kMin64, kMin64, kMin64, kMinInt, -1},
        {1, kMax64, 2000, 2026, -1},
        {12, kMax64, 9999, 2026, -1},
        {1, 1, kMax64, 2026, -1},
        {1, 1, kMin64, 2026, -1},
        {kMaxInt, kMaxInt, kMaxInt, kMaxInt, -1},
        {kMinInt, kMinInt, kMinInt, kMinInt, -1},
        {1, kMaxInt, 2000, 2026, -1},
        {kMaxInt, 1, 2000, 2026, -1},
        // The window of two-digit years around the most extreme current years.
        {1, 1, 50, kMinInt, -1},
        {1, 1, 50, kMaxInt, -1},
        {1, 1, 0, kMinInt, -1},
        // The day carry reaches exactly the last date and no further.
        {1, kLastDateNumber - 3, 1801, 2026, kLastDateNumber},
        {1, kLastDateNumber - 2, 1801, 2026, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.month << "/" << c.day << "/" << c.year << " in " << c.currentYear);
        EXPECT_EQ(date(c.month, c.day, c.year, c.currentYear), c.expected);
    }
}

TEST(DateNumber, TwoDigitYearWindow) {
    // 80 years back to 19 ahead of the current year.
    EXPECT_EQ(year(date(1, 1, 0, 2026)), 2000);
    // 2045 is 19 years ahead of 2026 and stays in this century; 46 would be 20 ahead, so it falls
    // back to 1946, the far edge at 80 years.
    EXPECT_EQ(year(date(1, 1, 45, 2026)), 2045);
    EXPECT_EQ(year(date(1, 1, 46, 2026)), 1946);
    EXPECT_EQ(year(date(1, 1, 99, 2026)), 1999);
    // For 2081 the window runs from 2001 to 2100, so 0 belongs to the next century while 1 belongs
    // to the current one.
    EXPECT_EQ(year(date(1, 1, 0, 2081)), 2100);
    EXPECT_EQ(year(date(1, 1, 1, 2081)), 2001);
}

TEST(DateNumber, PartsOutsideTheRangeAreZero) {
    // 3 is the day before the first valid date, and -1 is what date() returns for no date, so its
    // result can be passed on to the part functions unchecked.
    for (DateNumber n : {0, 3, -1, kLastDateNumber + 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(month(n), 0);
        EXPECT_EQ(day(n), 0);
        EXPECT_EQ(year(n), 0);
    }
}

TEST(DateNumber, MonthLengthsAgreeWithStandardCalendar) {
    // The years cover both century rules: 1900 is divisible by 100 but not by 400 and has no leap
    // day, while 2000 has one.
    for (int y : {1801, 1900, 2000, 2023, 2024, 9999}) {
        for (unsigned m = 1; m <= 12; ++m) {
            const std::chrono::year_month_day_last last{
                std::chrono::year{y}, std::chrono::month_day_last{std::chrono::month{m}}};
            EXPECT_EQ(daysInMonth(static_cast<int>(m), y), static_cast<int>(unsigned{last.day()}))
                << m << "/" << y;
        }
    }
}

TEST(DateNumber, MonthNames) {
    EXPECT_EQ(monthName(1), "January");
    EXPECT_EQ(monthName(2), "February");
    EXPECT_EQ(monthName(9), "September");
    EXPECT_EQ(monthName(12), "December");
}

TEST(Clock, TodayAndTimeOfDay) {
    FixedClock clock({2026, 12, 20, 13, 45, 30, 25});
    EXPECT_EQ(today(clock), date(12, 20, 2026, 2026));
    // Hundredths of a second since midnight, plus one: 4680000 + 270000 + 3000 + 25 + 1 = 4953026.
    EXPECT_EQ(timeOfDay(clock), 13 * 360000 + 45 * 6000 + 30 * 100 + 25 + 1);
    // Exact midnight is the exception to the added one and gives 0; a hundredth later the rule
    // applies again and gives 2.
    clock.set({2026, 12, 20, 0, 0, 0, 0});
    EXPECT_EQ(timeOfDay(clock), 0);
    clock.set({2026, 12, 20, 0, 0, 0, 1});
    EXPECT_EQ(timeOfDay(clock), 2);
    // The two-digit window follows the clock's year.
    EXPECT_EQ(year(date(1, 1, 47, clock)), 1947);
}

} // namespace
} // namespace quillon
