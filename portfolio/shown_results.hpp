// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's four results show for the loan shown, and the line under them. The
// results keep the figures of the last calculation until the next one; once an input differs
// from that calculation they are drawn greyed, and figures that would mislead are not shown.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "portfolio/loan_results.hpp"

#include <optional>
#include <string>

namespace quillon {

inline constexpr const char* kNoDateNote =
    "Enter the date of the loan to see the remaining loan and the paid-off date.";
inline constexpr const char* kStaleNote = "Press Calculate to update.";

struct ShownResults {
    // No figure at all: the calculation refused the loan.
    bool refused = false;
    // The remaining loan and the paid-off date are counted from the first-payment date; the
    // calculation shown had none, so its figures for them (0.00 and a date in 1830) mean
    // nothing.
    bool withoutDate = false;
    // An input differs from the calculation shown.
    bool stale = false;
    // The line under the results: why figures are missing or out of date; empty when they are
    // the loan's own. A refusal comes first, then a missing date, then the stale mark.
    std::string note;
};

// For the figures of the last calculation (none while no loan is shown) and the loan as it now
// reads, with its home value and rate schedule.
ShownResults shownResults(const std::optional<LoanResults>& results, const LoanRecord& mov,
                          const HomeValue& homeValue, const RateSchedule& rateSchedule = {});

} // namespace quillon
