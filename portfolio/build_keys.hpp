// SPDX-License-Identifier: GPL-3.0-or-later
// The two text keys of a loan, built whenever it is saved: the title key ("House (6.5)"),
// which names and orders the loan in the list, and the rate key ("6.5 (House)").
#pragma once

#include "core/decimal.hpp"
#include "core/loan_record.hpp"

#include <string>

namespace quillon {

// The rate written in plain decimal notation with at most 14 significant digits, without
// trailing zeros or point: 6.5 -> "6.5", 7 -> "7", 0 -> "0", 0.0005 -> "0.0005".
std::string rateText(const Decimal& rate);

// Sets MOV:TITLEKEY and MOV:AUTHORKEY of the record from its name and rate.
void buildKeys(LoanRecord& mov);

} // namespace quillon
