// SPDX-License-Identifier: GPL-3.0-or-later
// What a printed amortization table says about its loan: the header line of every page and
// the name of the printout.
#pragma once

#include "ui/report_printer.hpp"

namespace quillon {

class Clock;
class LoanRecord;

// The loan's name, rate, term and pay cycle and today's date, for example
// "House   Rate 6.500%   Term 30 years   Pay Cycle Monthly   Printed 6/15/2024"; the
// document is named after the loan.
PrintHeading printHeading(const LoanRecord& mov, const Clock& clock);

} // namespace quillon
