// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's rate schedule as the user gives it: changes of its rate on a date or at a payment,
// and an adjustable-rate plan. The record has no room for either, so the portfolio keeps them
// beside it, as it keeps the home value. The plan is kept, not the changes it makes: a change
// of the plan, or of the loan's rate, term or pay cycle, changes them.
#pragma once

#include "core/adjustable_rate_plan.hpp"
#include "core/loan_record.hpp"
#include "core/rate_change.hpp"

#include <optional>
#include <string>

namespace quillon {

// The most changes one loan keeps: one for every payment a schedule can have.
inline constexpr int kMostRateChanges = LoanRecord::kPeriods;
// The longest fixed period and adjustment interval a plan can have: a term is at most a SHORT's
// number of years, and a plan longer than its loan makes no change.
inline constexpr int kMostPlanYears = 32767;
inline constexpr int kMostAdjustmentMonths = 12 * kMostPlanYears;

struct RateSchedule {
    // In the order the user gave them.
    RateChanges changes;
    std::optional<AdjustableRatePlan> plan;

    // A loan whose rate never changes.
    bool empty() const { return changes.empty() && !plan; }
    bool operator==(const RateSchedule&) const = default;
};

// The problem with a schedule no loan can keep: more than kMostRateChanges changes, a change
// without its payment number or date (or with both), a negative rate, or a plan that
// invalidPlan refuses or whose periods exceed the bounds above; empty when it can be kept.
std::optional<std::string> invalidRateSchedule(const RateSchedule& schedule);

// The changes the plan makes for the loan in `mov`: none without a plan or for a plan
// invalidPlan refuses. The plan starts from the loan's rate to 3 places, as the rate entry
// holds it.
RateChanges planChangesOf(const RateSchedule& schedule, const LoanRecord& mov);

// The changes the calculation applies: the plan's, then the loan's own in their order, so that
// a change the user gave wins over the plan's on the same payment.
RateChanges rateChangesOf(const RateSchedule& schedule, const LoanRecord& mov);

} // namespace quillon
