// SPDX-License-Identifier: GPL-3.0-or-later
// The changes a loan's rate schedule makes.
#include "core/rate_schedule.hpp"

#include "core/pay_cycle.hpp"

namespace quillon {

// Guards a loan's rate schedule and flattens it into one list of changes. invalidRateSchedule
// returns the text of the first problem it meets; the other two functions return changes and
// report no error. rateChangesOf builds on planChangesOf, which works the plan out afresh from the
// record at each call, so a changed loan leaves no stale changes here.
std::optional<std::string> invalidRateSchedule(const RateSchedule& schedule) {
    if (schedule.changes.size() > static_cast<std::size_t>(kMostRateChanges)) {
        return "A loan keeps at most " + std::to_string(kMostRateChanges) + " rate changes.";
    }
    for (const RateChange& change : schedule.changes) {
        // Equal tests mean both fields are zero or both are set, and either is refused. Period 12
        // with date 0 compares false with true and goes on to the range tests.
        if ((change.period == 0) == (change.date == 0) || change.period < 0 ||
            change.period > LoanRecord::kPeriods || change.date < 0 ||
            change.date > kLastDateNumber) {
            return "A rate change starts at a payment number from 1 to " +
                   std::to_string(LoanRecord::kPeriods) + " or on a date.";
        }
        if (change.rate.units() < 0) {
            return "The rate of a rate change must not be negative.";
        }
    }
    if (!schedule.plan) {
        return std::nullopt;
    }
    if (schedule.plan->fixedYears > kMostPlanYears ||
        schedule.plan->adjustmentMonths > kMostAdjustmentMonths) {
        return "The fixed period of the adjustable rate is at most " +
               std::to_string(kMostPlanYears) + " years, and it adjusts at least every " +
               std::to_string(kMostAdjustmentMonths) + " months.";
    }
    return invalidPlan(*schedule.plan);
}

RateChanges planChangesOf(const RateSchedule& schedule, const LoanRecord& mov) {
    if (!schedule.plan || invalidPlan(*schedule.plan)) {
        return {};
    }
    AnnualRate start;
    // A rate too large for 3 places saturates; the calculation refuses such a loan anyway.
    (void)start.store(mov.annualRate());
    return planRateChanges(*schedule.plan, start, mov.termYears(), scheduledPeriodsPerYear(mov));
}

RateChanges rateChangesOf(const RateSchedule& schedule, const LoanRecord& mov) {
    RateChanges changes = planChangesOf(schedule, mov);
    // rateStepsOf keeps the last of the changes on one period, so this append order decides which
    // one counts.
    changes.insert(changes.end(), schedule.changes.begin(), schedule.changes.end());
    return changes;
}

} // namespace quillon
