// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule's rows as figures, walked as the amortization table walks them.
#include "report/schedule_rows.hpp"

#include "core/date_number.hpp"
#include "core/iso_date.hpp"
#include "core/rate_steps.hpp"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

// The table's test for a paid-off balance.
bool isZero(double value) {
    return value == 0.0 || std::fabs(value) < 0x1p-50;
}

Decimal cents(const Decimal& value) {
    return value.roundedTo(2);
}

// A REAL balance as the table shows it: rounded to 15 significant digits, then to the cent.
Decimal balance(double value) {
    return cents(Decimal::fromReal(value));
}

DateNumber calendarDate(std::int64_t monthIndex, int day) {
    const std::int64_t year = monthIndex / 12;
    const int month = static_cast<int>(monthIndex % 12) + 1;
    const DateNumber number =
        date(month, std::min(day, daysInMonth(month, year)), year, static_cast<int>(year));
    return number > 0 ? number : 0;
}

// Months counted from year 0: the month of `number` as one index.
std::int64_t monthIndexOf(DateNumber number) {
    return static_cast<std::int64_t>(year(number)) * 12 + month(number) - 1;
}

// Interest so far after each period 1 .. NOPAYMENTS, as TOTALINTEREST is summed: period 1's REAL
// product stored to the cent, then each later period's 5-place interest added and the sum stored
// to the cent.
std::vector<Decimal> runningInterest(const WorkingStorage& work) {
    const int last = std::min(work.noPayments, kMaxPeriods);
    std::vector<Decimal> sums;
    sums.reserve(static_cast<std::size_t>(std::max(last, 0)));
    Decimal cumulative = cents(Decimal::fromReal(work.principalArray[1] * periodInterest(work, 1)));
    for (int k = 1; k <= last; ++k) {
        if (k > 1) {
            cumulative = cents(cumulative + work.pmtInterestArray[k].value());
        }
        sums.push_back(cumulative);
    }
    return sums;
}

} // namespace

DateNumber paymentDate(const LoanRecord& mov, int k) {
    const DateNumber first = mov.firstPaymentDate();
    if (first < kFirstDateNumber || first > kLastDateNumber || k < 1) {
        return 0;
    }
    if (k == 1) {
        return first;
    }
    const std::int64_t later = k - 1;
    const int length = mov.paymentsPerYear();
    if (length == 52) {
        return first + static_cast<DateNumber>(7 * later);
    }
    if (mov.biweek() == 1 || length == 26) {
        return first + static_cast<DateNumber>(14 * later);
    }
    if (mov.bimonth() == 1 || length == 24) {
        // Half-month slots: 2 x month index for the 1st, one more for the 16th. The second
        // payment takes the first slot at least two weeks after the first payment.
        const DateNumber twoWeeks = first + 14;
        const int dayOfMonth = day(twoWeeks);
        const std::int64_t secondSlot = 2 * monthIndexOf(twoWeeks) + (dayOfMonth == 1    ? 0
                                                                      : dayOfMonth <= 16 ? 1
                                                                                         : 2);
        const std::int64_t slot = secondSlot + later - 1;
        return calendarDate(slot / 2, slot % 2 == 0 ? 1 : 16);
    }
    if (length == 2 || length == 1) {
        return calendarDate(monthIndexOf(first) + later * (12 / length), day(first));
    }
    return calendarDate(monthIndexOf(first) + later, 1);
}

int lastScheduleRow(const WorkingStorage& work) {
    const int last = std::min(work.noPayments, kMaxPeriods);
    for (int k = 1; k <= last; ++k) {
        if (isZero(work.principalArray[k + 1])) {
            return k;
        }
    }
    return std::max(last, 0);
}

DateNumber lastPaymentDate(const LoanRecord& mov, const WorkingStorage& work) {
    return paymentDate(mov, lastScheduleRow(work));
}

std::string scheduleRateText(const Decimal& rate) {
    // The stored rate has 10 places: the zeros after the third are dropped.
    std::string text = rate.toFixed(10);
    const std::size_t point = text.find('.');
    const std::size_t lastDigit = std::max(text.find_last_not_of('0'), point + 3);
    return text.substr(0, lastDigit + 1);
}

std::vector<ScheduleRow> scheduleRows(const LoanRecord& mov, const WorkingStorage& work,
                                      bool yearly) {
    std::vector<ScheduleRow> rows;
    if (yearly) {
        const int years = std::min<int>(mov.termYears(), kMaxLoanYears);
        if (years < 1) {
            return rows;
        }
        // Periods per year: decimal division, truncated, as the table's yearly rows take it.
        const std::int64_t q =
            (Decimal::fromInteger(work.noPayments) / Decimal::fromInteger(mov.termYears()))
                .truncated()
                .toUnits(0)
                .value_or(0);
        // Interest so far follows the table's own Total Interest, as the rows by payment do: the
        // running sum at each year's last period, not the sum of the years' rounded interest.
        const std::vector<Decimal> interestSoFar = runningInterest(work);
        for (int y = 1; y <= years; ++y) {
            const std::int64_t lastPeriod = std::min<std::int64_t>(y * q, kMaxPeriods);
            const double remaining = work.principalArray[static_cast<int>(lastPeriod + 1)];
            ScheduleRow row;
            row.number = y;
            const int paidOff = mov.payoffPeriod() > 0 ? mov.payoffPeriod() : kMaxPeriods;
            row.date =
                paymentDate(mov, static_cast<int>(std::min<std::int64_t>(lastPeriod, paidOff)));
            row.payment = work.yearPrincipal[y].value();
            row.interest = work.yearInterest[y].value();
            row.principalPaid = row.payment - row.interest;
            row.remainingPrincipal = balance(remaining);
            const auto through =
                std::min<std::size_t>(static_cast<std::size_t>(lastPeriod), interestSoFar.size());
            row.cumulativeInterest = through == 0 ? Decimal() : interestSoFar[through - 1];
            const auto inEffectAt = static_cast<std::int32_t>(
                std::min<std::int64_t>(std::max<std::int64_t>(lastPeriod, 1), paidOff));
            row.rate = periodAnnualRate(mov, work, inEffectAt);
            row.regularPayment = periodRegularPayment(work, inEffectAt).value();
            rows.push_back(row);
            if (isZero(remaining)) {
                break;
            }
        }
        return rows;
    }
    const std::vector<Decimal> interestSoFar = runningInterest(work);
    const int last = lastScheduleRow(work);
    rows.reserve(static_cast<std::size_t>(last));
    for (int k = 1; k <= last; ++k) {
        const Decimal interest = work.pmtInterestArray[k].value();
        const Decimal& cumulative = interestSoFar[static_cast<std::size_t>(k - 1)];
        ScheduleRow row;
        row.number = k;
        row.date = paymentDate(mov, k);
        row.payment = mov.pmtArray(k);
        row.interest = cents(interest);
        row.principalPaid = cents(row.payment - interest);
        row.remainingPrincipal = balance(work.principalArray[k + 1]);
        row.cumulativeInterest = cumulative;
        row.rate = periodAnnualRate(mov, work, k);
        row.regularPayment = periodRegularPayment(work, k).value();
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> scheduleCsvLines(const std::vector<ScheduleRow>& rows, bool yearly) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.push_back(std::string(yearly ? "Year" : "Number") +
                    ",Date,Payment,Interest,Principal Paid,Remaining Principal,"
                    "Cumulative Interest,Rate,Regular Payment");
    for (const ScheduleRow& row : rows) {
        std::string line = std::to_string(row.number);
        line += ',';
        line += isoDate(row.date).value_or("");
        for (const Decimal* amount : {&row.payment, &row.interest, &row.principalPaid,
                                      &row.remainingPrincipal, &row.cumulativeInterest}) {
            line += ',';
            line += amount->toFixed(2);
        }
        line += ',';
        line += scheduleRateText(row.rate);
        line += ',';
        line += row.regularPayment.toFixed(2);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace quillon
