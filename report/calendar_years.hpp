// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule by calendar year, as a tax return counts it: what the payments dated in each
// year paid of interest and principal, with the PMI, taxes and insurance that went with them and
// what they paid beyond the plain regular payment.
//
// The rules:
// - A payment belongs to the year of its date (paymentDate); a year without a payment is not
//   listed. A loan without a first payment date has no calendar years.
// - Interest is the year's part of the table's running Total Interest (its cumulative interest at
//   the year's last payment less that at the year before), so the years' interest sums to the
//   table's Total Interest to the cent; the rows' own interest, each rounded to the cent, may
//   differ from it by a cent over a year. The final payment's interest is counted there although
//   the payment, the balance alone, does not collect it; so principal is what each payment took
//   off the balance (the remaining principal before it less the one after it, the loan amount
//   before the first), and the years' principal sums to the loan amount.
// - PMI, taxes and insurance are counted per payment as the monthly outlay counts them: n
//   payments of a cycle of S a year carry PMI x 12 x n / S, taxes x n / S and insurance x 12 x
//   n / S, each worked out in decimal for the year and rounded half up to the cent once. The PMI
//   is carried by the payments up to its automatic end (`pmiPayments`).
// - "Extra" is what each payment paid beyond the plain regular payment (the same loan paying
//   only its regular payment): the extra payment, lump sums and raised payments; a payment
//   below it (the final one) adds nothing.
#pragma once

#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "report/schedule_rows.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

struct CalendarYear {
    int year = 0;
    int payments = 0;
    Decimal interest;
    Decimal principal;
    Decimal pmi;
    Decimal taxes;
    Decimal insurance;
    Decimal extra;
};

// The calendar years of the loan in `mov` from its per-payment rows (scheduleRows without
// `yearly`); `plainPayment` is the plain schedule's regular payment and `pmiPayments` the number
// of payments that carry PMI. Empty without a first payment date.
std::vector<CalendarYear> calendarYears(const LoanRecord& mov,
                                        const std::vector<ScheduleRow>& paymentRows,
                                        const Decimal& plainPayment, std::int32_t pmiPayments);

// The years as the lines of a CSV file, as scheduleCsvLines writes its rows: a header line,
// then one line per year.
std::vector<std::string> calendarYearCsvLines(const std::vector<CalendarYear>& years);

} // namespace quillon
