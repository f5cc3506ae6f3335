// SPDX-License-Identifier: GPL-3.0-or-later
// A comparison of loans as JSON, for `quillon-cli compare`.
#pragma once

#include "report/loan_comparison.hpp"

#include <string>
#include <vector>

namespace quillon::cli {

// One line of JSON (no line end): an array with one object per loan, in the order given, with
// name, amount, rate, term, payCycle, compounding, extraPayment, refused (the reason, or
// null), payment, monthlyOutlay, noPayments, payoffDate (the date of the schedule's last
// payment, ISO date or null), totalInterest, totalPaid (null for a refused loan) and
// againstFirst (totalInterest, totalPaid, monthlyOutlay, payments (null between cycles of
// different payments a year), payoffMonths, payoffDays; null for the first loan and where either
// loan is refused). Amounts are strings with 2 places.
std::string compareJson(const std::vector<ComparedLoan>& loans);

} // namespace quillon::cli
