// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization schedule as data: the rows of the amortization table with their figures as
// the table shows them (to the cent), the real date of every payment, and the interest summed
// so far. For export (CSV, JSON) and anything else that reads figures rather than text.
#pragma once

#include "core/clock.hpp"
#include "core/decimal.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <string>
#include <vector>

namespace quillon {

struct ScheduleRow {
    // The payment number (1, 2, ...) or the loan year.
    int number = 0;
    // The date of the payment (of the year's last payment for a yearly row); 0 without a
    // first payment date.
    DateNumber date = 0;
    // The table's columns, each as the table rounds it to the cent.
    Decimal payment;
    Decimal interest;
    Decimal principalPaid;
    Decimal remainingPrincipal;
    // The interest of this and every earlier row, summed to the cent after every addition as
    // the table's "Total Interest" is.
    Decimal cumulativeInterest;
    // The annual rate in percent the payment (a yearly row's last payment) is charged at: the
    // loan's own until a rate change the schedule reached, then the change's (3 places).
    Decimal rate;
    // The regular payment in effect there: PAYMENT, or the one a rate change recast; what the
    // period actually pays (a typed or the final payment) is `payment`.
    Decimal regularPayment;
};

// The rows of the table from the results of the report pass and the year sums (as
// amortizationTable leaves them): one per payment, or with `yearly` one per loan year, ending
// where the table ends.
std::vector<ScheduleRow> scheduleRows(const LoanRecord& mov, const WorkingStorage& work,
                                      bool yearly);

// The date of payment k (from 1) for the loan's pay cycle, counted from the first payment
// MOV:VALUE: monthly cycles on the first day of each following month (as the table's dates),
// weekly every 7 days, both bi-weekly cycles every 14, both bi-monthly cycles on the 1st and
// the 16th (the second payment on the first of them two weeks or more after the first), bi-annual
// every 6 months and annually every 12 (on the first payment's day, or the month's last day when
// that month is shorter). 0 without a first payment date.
DateNumber paymentDate(const LoanRecord& mov, int k);

// The payment number of the table's last row by payment (as scheduleRows and the amortization
// table end): the first period whose payment leaves nothing owed, else the last scheduled period;
// 0 when the table has no row.
int lastScheduleRow(const WorkingStorage& work);

// A row's rate as data: the rate without the zeros after its third place ("6.375", "8.000",
// "6.1234").
std::string scheduleRateText(const Decimal& rate);

// The date of that row's payment, the date the schedule is paid off on as the table and its CSV
// show it; 0 without a first payment date or without rows.
DateNumber lastPaymentDate(const LoanRecord& mov, const WorkingStorage& work);

// The rows as the lines of a CSV file (RFC 4180, to be ended by CR LF): a header line, then one
// line per row, '.' as the decimal point, no thousands separators, '-' before negative
// amounts, ISO dates (empty without a date). No field needs quotes. The rate and the regular
// payment come last, so that readers of the first seven columns read what they always did.
std::vector<std::string> scheduleCsvLines(const std::vector<ScheduleRow>& rows, bool yearly);

} // namespace quillon
