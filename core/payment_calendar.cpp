// SPDX-License-Identifier: GPL-3.0-or-later
// The payment calendar.
#include "core/payment_calendar.hpp"

#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"

#include <algorithm>

namespace quillon {

void figureDates(const LoanRecord& mov, WorkingStorage& work, const Clock& clock) {
    work.dateArray[1] = mov.firstPaymentDate();
    int cmonth = month(mov.firstPaymentDate());
    int cyear = year(mov.firstPaymentDate());
    if (mov.paymentsPerYear() == 12) {
        const int currentYear = clock.now().year;
        const int last = std::min(work.noPayments, kMaxPeriods);
        for (int k = 2; k <= last; ++k) {
            if (cmonth == 12) {
                cmonth = 1;
                cyear = cyear + 1;
            } else {
                cmonth = cmonth + 1;
            }
            work.dateArray[k] = date(cmonth, 1, cyear, currentYear);
        }
    }
    for (int k = 1; k <= kMaxPeriods; ++k) {
        work.payArray[k] = static_cast<std::int16_t>(k);
    }
}

namespace {

// Only "Monthly" has its payments on the calendar's months.
bool paysOnCalendarMonths(const LoanRecord& mov) {
    return scheduledPeriodsPerYear(mov) == 12;
}

} // namespace

DateNumber paymentDueDate(const LoanRecord& mov, std::int32_t k, const Clock& clock) {
    const DateNumber first = mov.firstPaymentDate();
    if (first == 0 || k <= 1) {
        return first;
    }
    if (paysOnCalendarMonths(mov)) {
        // The month of the first payment + (k - 1), on its first day.
        const DateNumber due =
            date(static_cast<std::int64_t>(month(first)) + (k - 1), 1, year(first), clock);
        return due > 0 ? due : 0;
    }
    const std::int64_t days = static_cast<std::int64_t>(k - 1) * 365 / scheduledPeriodsPerYear(mov);
    // Beyond the last date there is no due date to give.
    return first + days > kLastDateNumber ? 0 : static_cast<DateNumber>(first + days);
}

std::int32_t firstPeriodOnOrAfter(const LoanRecord& mov, DateNumber onOrAfter) {
    const DateNumber first = mov.firstPaymentDate();
    if (onOrAfter <= first) {
        return 1;
    }
    if (paysOnCalendarMonths(mov)) {
        // Payment j + 1 falls on the first of the j-th month after the first payment's month;
        // a date after the first of its own month waits for the next month's.
        const std::int64_t months =
            (static_cast<std::int64_t>(year(onOrAfter)) - year(first)) * 12 + month(onOrAfter) -
            month(first);
        const std::int64_t j = day(onOrAfter) == 1 ? months : months + 1;
        return static_cast<std::int32_t>(std::max<std::int64_t>(j, 1) + 1);
    }
    // trunc((k - 1) x 365 / S) >= D exactly when (k - 1) x 365 >= D x S.
    const std::int64_t owed =
        static_cast<std::int64_t>(onOrAfter - first) * scheduledPeriodsPerYear(mov);
    return static_cast<std::int32_t>(1 + (owed + 364) / 365);
}

} // namespace quillon
