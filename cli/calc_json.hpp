// SPDX-License-Identifier: GPL-3.0-or-later
// The results of a calculation as one JSON object, for `quillon-cli calc`.
#pragma once

#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "report/annual_percentage_rate.hpp"
#include "report/loan_totals.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

// One line of JSON (no line end) with, in this order: payment and totalPayment (strings, 2
// places; the total payment as shown, without the PMI once it has ended), remainingPrincipal
// (string, 3 places), payoffDateNumber, payoffDate (ISO date or null), payoff, noPayments,
// currentPeriod (MOV:ISBN), length, review, biweek, bimonth, payCycle (without trailing
// blanks), interest (number, 17 significant digits), payments (MOV:PMTARRAY[1 .. NOPAYMENTS],
// strings with 2 places) and principal (PRINCIPALARRAY[1 .. NOPAYMENTS], numbers with 17
// significant digits); then the loan's totals: monthlyOutlay, totalInterest and totalPaid
// (strings, 2 places), plain (the plain schedule's payment, totalInterest, totalPaid,
// noPayments and payoffDate), interestSaved (string, 2 places) and paymentsSaved; then when
// PMI ends: pmiEndsPeriod, pmiEndsDate, pmiCancelPeriod, pmiCancelDate (ISO dates) and
// totalPmi (string, 2 places), all null without a home value or without PMI; totalsRefused; last
// the rate changes: rateChanges (one object per change in period order, of two on one period
// the one that counts: period, date (ISO, null without a first payment date), rate (string, 3
// places) and payment, the regular payment it recast (string, 2 places; null for a change the
// loan does not reach running)), highestPayment (string, 2 places), highestPaymentPeriod and
// highestPaymentDate: the highest regular payment and the payment it starts at, the regular
// payment and 1 for a loan without changes. The clock dates the payments as the calendar does.
// With `costs` (calc --points/--costs), after them: points (the amount), costs, amountFinanced
// (strings, 2 places), apr (string, percent with 3 places; null when the loan has none) and
// aprRefused (the sentence why, else null).
struct CostFigures {
    Decimal points;
    Decimal costs;
    AnnualPercentageRate apr;
};
std::string calcJson(const LoanRecord& mov, const WorkingStorage& work, const LoanTotals& totals,
                     const Clock& clock, const std::optional<CostFigures>& costs = std::nullopt);

// A finite double as a JSON number that reads back as the same double: 17 significant digits,
// as printf's %.17g writes them; null for infinities and NaN.
std::string roundTripNumber(double value);
// The same text, appended to `text`.
void appendRoundTripNumber(std::string& text, double value);

} // namespace quillon::cli
