// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule by calendar year (see calendar_years.hpp).
#include "report/calendar_years.hpp"

#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"

namespace quillon {
namespace {

// Sums the schedule's payment rows into one entry per calendar year. calendarYears walks the rows
// once, opening an entry when a row's year differs from the last entry's, and takes interest and
// principal as differences from the row before. PMI, taxes and insurance are not added row by row:
// addEscrow works them out from the payment counts when a year is complete. calendarYearCsvLines
// then writes the entries out as text.
Decimal integer(std::int64_t value) {
    return Decimal::fromInteger(value);
}

// Decimal, rounded half up to the cent once.
Decimal toTheCent(const Decimal& value) {
    return *Decimal::parse(value.toFixed(2));
}

// The escrow of the year's payments, `pmiPayments` of them carrying PMI, on a cycle of
// `perYear` payments a year.
void addEscrow(CalendarYear& sums, const LoanRecord& mov, int pmiPayments, int perYear) {
    // Multiplying first leaves one division and one rounding: a PMI of 50.00 with 10 payments at
    // 26 a year gives 50 x 12 x 10 / 26 = 230.769..., so 230.77. Taxes have no factor 12 because
    // they are taken as a yearly amount, the other two as monthly ones.
    const Decimal cycle = integer(perYear);
    sums.pmi = toTheCent(mov.pmi() * integer(12) * integer(pmiPayments) / cycle);
    sums.taxes = toTheCent(mov.taxes() * integer(sums.payments) / cycle);
    sums.insurance = toTheCent(mov.insurance() * integer(12) * integer(sums.payments) / cycle);
}

} // namespace

std::vector<CalendarYear> calendarYears(const LoanRecord& mov,
                                        const std::vector<ScheduleRow>& paymentRows,
                                        const Decimal& plainPayment, std::int32_t pmiPayments) {
    std::vector<CalendarYear> years;
    if (mov.firstPaymentDate() == 0) {
        return years;
    }
    const int perYear = scheduledPeriodsPerYear(mov);
    int pmiInYear = 0;
    Decimal owed = mov.amount();
    Decimal interestBefore;
    for (const ScheduleRow& row : paymentRows) {
        const int yearOfPayment = year(row.date);
        // Only the last entry is compared, so the rows must come in date order; a year that came
        // back later would get a second entry.
        if (years.empty() || years.back().year != yearOfPayment) {
            if (!years.empty()) {
                addEscrow(years.back(), mov, pmiInYear, perYear);
            }
            years.push_back(CalendarYear{.year = yearOfPayment,
                                         .payments = 0,
                                         .interest = {},
                                         .principal = {},
                                         .pmi = {},
                                         .taxes = {},
                                         .insurance = {},
                                         .extra = {}});
            pmiInYear = 0;
        }
        CalendarYear& current = years.back();
        ++current.payments;
        // The rows carry running totals: 100.00 followed by 190.00 means 90.00 of interest for the
        // second row. interestBefore and owed carry over from one year to the next and are not
        // reset.
        current.interest = current.interest + (row.cumulativeInterest - interestBefore);
        interestBefore = row.cumulativeInterest;
        current.principal = current.principal + (owed - row.remainingPrincipal);
        owed = row.remainingPrincipal;
        // A payment below the plain one, such as a smaller last payment, adds nothing instead of
        // lowering the year's extra.
        if (row.payment > plainPayment) {
            current.extra = current.extra + (row.payment - plainPayment);
        }
        if (row.number <= pmiPayments) {
            ++pmiInYear;
        }
    }
    // The loop completes a year only when the next one begins, so the last year still needs its
    // escrow here.
    if (!years.empty()) {
        addEscrow(years.back(), mov, pmiInYear, perYear);
    }
    return years;
}

// The order of the values must match the names in the heading line; an empty list gives that line
// alone.
std::vector<std::string> calendarYearCsvLines(const std::vector<CalendarYear>& years) {
    std::vector<std::string> lines{"year,payments,interest,principal,pmi,taxes,insurance,extra"};
    for (const CalendarYear& y : years) {
        lines.push_back(std::to_string(y.year) + "," + std::to_string(y.payments) + "," +
                        y.interest.toFixed(2) + "," + y.principal.toFixed(2) + "," +
                        y.pmi.toFixed(2) + "," + y.taxes.toFixed(2) + "," + y.insurance.toFixed(2) +
                        "," + y.extra.toFixed(2));
    }
    return lines;
}

} // namespace quillon
