// SPDX-License-Identifier: GPL-3.0-or-later
// The term limit of a loan's schedule.
#include "portfolio/term_limit.hpp"

#include "core/fixed_text.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"
#include "core/working_storage.hpp"

namespace quillon {

// Checks whether a term in years fits the schedule's payment limit, giving an empty text if it
// does and the full refusal if not.
std::string termRefusal(std::int64_t years, const LoanRecord& mov) {
    LoanRecord resolved = mov;
    // `mov` is const, so the pay cycle is resolved in a copy, which supplies both the payment
    // count and the cycle's name.
    findPayCycle(resolved);
    const std::int64_t perYear = scheduledPeriodsPerYear(resolved);
    const std::int64_t payments = years * perYear;
    if (payments <= kMaxPeriods) {
        return {};
    }
    const std::string cycle(trimmedRight(resolved.payCycle()));
    // The longest term is rounded down to whole years. `perYear` cannot be 0 here, since 0
    // payments would have returned above.
    return fillText(userText("Calculation", "A term of %1 years needs %2 payments with the pay "
                                            "cycle %3 (%4 a year); a loan can have at most %5 "
                                            "payments, that is %6 years with this pay cycle."),
                    {std::to_string(years), std::to_string(payments), cycle,
                     std::to_string(perYear), std::to_string(kMaxPeriods),
                     std::to_string(kMaxPeriods / perYear)});
}

} // namespace quillon
