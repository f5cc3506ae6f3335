// SPDX-License-Identifier: GPL-3.0-or-later
// The payment calendar: first of each month after the first payment, only for 12 payments a
// year, and the payment numbers.
#include "core/payment_calendar.hpp"
#include "fixtures/loan_builder.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::day;

class PaymentCalendar : public ::testing::Test {
protected:
    void calendar(DateNumber first, int length, int noPayments) {
        mov.setFirstPaymentDate(first);
        mov.setPaymentsPerYear(static_cast<std::int16_t>(length));
        work.noPayments = noPayments;
        figureDates(mov, work, testing::fixedToday());
    }
    LoanRecord mov;
    WorkingStorage work;
};

TEST_F(PaymentCalendar, MonthlyDates) {
    struct Case {
        const char* label;
        DateNumber first;
        int k;
        DateNumber expected;
    };
    const Case cases[] = {
        {"first", day(2000, 1, 1), 1, day(2000, 1, 1)},
        {"second", day(2000, 1, 1), 2, day(2000, 2, 1)},
        {"a year on", day(2000, 1, 1), 13, day(2001, 1, 1)},
        {"last of 360", day(2000, 1, 1), 360, day(2029, 12, 1)},
        {"no month skipped after the 31st", day(2000, 1, 31), 2, day(2000, 2, 1)},
        {"the day is not carried", day(2000, 3, 15), 2, day(2000, 4, 1)},
        {"the first keeps its day", day(2000, 3, 15), 1, day(2000, 3, 15)},
        {"across the year end", day(1999, 12, 10), 2, day(2000, 1, 1)},
        // Without a first payment date month and year are 0: the months count on from
        // date(1, 1, 0), January of the window's year for 00.
        {"no date", 0, 1, 0},
        {"no date, then 00", 0, 2, day(2000, 1, 1)},
        {"no date, a year on", 0, 14, day(2001, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        calendar(c.first, 12, 360);
        EXPECT_EQ(work.dateArray[c.k], c.expected);
    }
}

TEST_F(PaymentCalendar, OtherCyclesSetOnlyTheFirstDate) {
    work.dateArray.fill(99);
    calendar(day(2000, 1, 1), 52, 1560);
    EXPECT_EQ(work.dateArray[1], day(2000, 1, 1));
    EXPECT_EQ(work.dateArray[2], 99);
    EXPECT_EQ(work.dateArray[1560], 99);
    for (int k = 1; k <= 1560; ++k) {
        ASSERT_EQ(work.payArray[k], k);
    }
}

TEST_F(PaymentCalendar, OnlyTheScheduledPeriods) {
    work.dateArray.fill(99);
    calendar(day(2000, 1, 1), 12, 1);
    EXPECT_EQ(work.dateArray[1], day(2000, 1, 1));
    EXPECT_EQ(work.dateArray[2], 99);
    // A count left beyond the arrays writes no element past 1560.
    calendar(day(2000, 1, 1), 12, 5000);
    EXPECT_EQ(work.dateArray[1560], day(2129, 12, 1));
    EXPECT_EQ(work.payArray[1560], 1560);
}

} // namespace
} // namespace quillon
