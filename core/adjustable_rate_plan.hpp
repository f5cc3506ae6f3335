// SPDX-License-Identifier: GPL-3.0-or-later
// Adjustable-rate plans: the rate changes a "5/1" or "7/6" loan makes, from its plan and an
// assumption about its index. The plan is the input kept with a loan, not the changes it
// generates, so that a change of the plan changes the schedule.
//
// Rates are decimals of 3 places (thousandths of a percent) and every step is exact:
// - the fully indexed rate is index + margin rounded to the nearest 1/8 % (0.125), as lenders
//   quote it; a 3-place sum is never exactly halfway between two eighths (0.0625 needs four
//   places), so no rule for halves is needed: 7.3125 cannot occur, 7.312 rounds to 7.250 and
//   7.313 to 7.375;
// - an adjustment moves the rate toward the fully indexed rate by at most the cap of that
//   adjustment (the first cap at the first, the periodic cap at every later one), up or down;
//   then the rate is held at most the lifetime cap above the start rate, then at least the
//   floor (the margin unless one is given), and never below 0.
// - The index "stays" as typed, "moves" by the given points (negative: falls) at every
//   adjustment, or in the "worst case" rises without end, so that the rate rises by the cap at
//   every adjustment until the lifetime cap holds it.
//
// Adjustments fall every `adjustmentMonths` months from the end of the fixed period, as long as
// the loan's term runs. Month m of the loan starts at payment 1 + m x S / 12 (rounded up) for S
// scheduled periods a year: payment 61 for the first adjustment of a monthly 5/1 loan, 131 for
// a bi-weekly one.
#pragma once

#include "core/rate_change.hpp"

#include <optional>
#include <string>

namespace quillon {

enum class IndexPath { Stays, Moves, WorstCase };

struct AdjustableRatePlan {
    // Years at the loan's own rate before the first adjustment ("5" of "5/1").
    int fixedYears = 5;
    // Months between adjustments ("1" of "5/1" is 12 months, "6" of "7/6" is 6).
    int adjustmentMonths = 12;
    AnnualRate index;
    AnnualRate margin;
    // Caps in percentage points: at the first adjustment, at each later one, and over the life
    // of the loan above its start rate.
    AnnualRate firstCap;
    AnnualRate periodicCap;
    AnnualRate lifetimeCap;
    // The lowest rate; the margin when not given.
    std::optional<AnnualRate> floor;
    IndexPath indexPath = IndexPath::Stays;
    // Points the index moves by at each adjustment (IndexPath::Moves).
    AnnualRate indexMove;

    bool operator==(const AdjustableRatePlan&) const = default;
};

// index + margin to the nearest 1/8 %.
AnnualRate fullyIndexedRate(const AnnualRate& index, const AnnualRate& margin);

// The problem with a plan no loan can have (a fixed period below 0, an interval below 1 month,
// a negative margin, cap or floor); empty when it can be applied.
std::optional<std::string> invalidPlan(const AdjustableRatePlan& plan);

// The rate changes of `plan` for a loan that starts at `startRate` and runs `termYears` years
// of `periodsPerYear` scheduled periods, in order, each by payment number: one per adjustment
// within the term, also where the rate stays as it was (a lender recasts the payment at every
// adjustment). Expects invalidPlan to have found nothing.
RateChanges planRateChanges(const AdjustableRatePlan& plan, const AnnualRate& startRate,
                            int termYears, int periodsPerYear);

} // namespace quillon
