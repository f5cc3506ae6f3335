// SPDX-License-Identifier: GPL-3.0-or-later
// The results of a calculation as one JSON object, for `quillon-cli calc`.
#pragma once

#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "report/loan_totals.hpp"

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
// totalPmi (string, 2 places), all null without a home value or without PMI.
std::string calcJson(const LoanRecord& mov, const WorkingStorage& work, const LoanTotals& totals);

// A finite double as a JSON number that reads back as the same double: 17 significant digits.
std::string roundTripNumber(double value);

} // namespace quillon::cli
