// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's Export: the schedule of the loan shown as CSV rows, written to a file the user
// chooses.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/working_storage.hpp"

#include <string>
#include <vector>

namespace quillon {

struct ScheduleCsv {
    CalcOutcome outcome = CalcOutcome::done();
    // The lines of the file (to be ended by CR LF); empty when refused.
    std::vector<std::string> lines;
};

// The CSV of the table the amortization command shows for `mov` with its rate changes (by loan
// year when `yearly`), computed on copies: nothing of the loan shown changes. Refused with the
// calculation's own sentence when the table is.
ScheduleCsv scheduleCsv(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                        bool yearly, const RateChanges& rateChanges = {});

// The name the save dialog proposes: the loan's name, then `suffix`, then ".csv" ("schedule" for
// a loan without a name), characters a file name cannot hold replaced by '_'.
std::string exportFileName(const LoanRecord& mov, const std::string& suffix = {});

} // namespace quillon
