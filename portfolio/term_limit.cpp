// SPDX-License-Identifier: GPL-3.0-or-later
// The term limit of a loan's schedule.
#include "portfolio/term_limit.hpp"

#include "core/fixed_text.hpp"
#include "core/pay_cycle.hpp"
#include "core/working_storage.hpp"

namespace quillon {

std::string termRefusal(std::int64_t years, const LoanRecord& mov) {
    LoanRecord resolved = mov;
    findPayCycle(resolved);
    const std::int64_t perYear = scheduledPeriodsPerYear(resolved);
    const std::int64_t payments = years * perYear;
    if (payments <= kMaxPeriods) {
        return {};
    }
    const std::string cycle(trimmedRight(resolved.payCycle()));
    return "A term of " + std::to_string(years) + " years needs " + std::to_string(payments) +
           " payments with the pay cycle " + cycle + " (" + std::to_string(perYear) +
           " a year); a loan can have at most " + std::to_string(kMaxPeriods) +
           " payments, that is " + std::to_string(kMaxPeriods / perYear) +
           " years with this pay cycle.";
}

} // namespace quillon
