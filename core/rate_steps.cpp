// SPDX-License-Identifier: GPL-3.0-or-later
// Rate changes as steps of the schedule.
#include "core/rate_steps.hpp"

#include "core/pay_cycle.hpp"
#include "core/payment_calendar.hpp"
#include "core/payment_pricing.hpp"
#include "core/user_text.hpp"

#include <algorithm>
#include <cmath>

namespace quillon {

// Turns a list of rate changes into priced steps in period order and answers what rate and payment
// hold at a period. invalidRateChange has to pass first, since rateStepsOf relies on each change
// having a usable period or date. The schedule pass then walks the steps in WorkingStorage and
// records in them what it recast and applied; the lookups at the end read those marks, so they
// describe the most recent pass.
std::optional<std::string> invalidRateChange(const LoanRecord& mov, const RateChanges& changes) {
    for (const RateChange& change : changes) {
        if (change.rate.units() < 0) {
            return userText("Calculation", "The rate of a rate change must not be negative.");
        }
        if (change.period < 0) {
            return userText("Calculation",
                            "The payment number of a rate change must not be negative.");
        }
        // A payment number settles the start, so the date beside it goes unchecked; rateStepsOf
        // likewise reads the date only when the period is 0.
        if (change.period > 0) {
            continue;
        }
        if (change.date == 0) {
            return "A rate change needs the payment number or the date it starts at.";
        }
        if (change.date < kFirstDateNumber || change.date > kLastDateNumber) {
            return userText("Calculation", "The date of a rate change is not a valid date.");
        }
        if (mov.firstPaymentDate() == 0) {
            return "A rate change given by date needs the date of the first payment.";
        }
    }
    return std::nullopt;
}

// The output is cleared before earlier is read, so the two must be different vectors. On a refusal
// steps holds only the changes priced so far, neither sorted nor reduced to one per period.
std::optional<std::string> rateStepsOf(const LoanRecord& mov, const RateChanges& changes,
                                       const std::vector<RateStep>& earlier,
                                       std::vector<RateStep>& steps) {
    steps.clear();
    steps.reserve(changes.size());
    const int review = compoundingPerYear(mov);
    const int periods = scheduledPeriodsPerYear(mov);
    const auto pricedAlike = [&](const RateStep& step, const AnnualRate& rate) {
        return step.rate == rate && step.scheduledPerYear == periods &&
               step.pricedPerYear == mov.paymentsPerYear() && step.compoundsPerYear == review;
    };
    // The same list calculated again holds each change's step at its own place: looked at
    // first.
    const auto pricedBefore = [&](std::size_t place, const AnnualRate& rate) -> const RateStep* {
        if (place < earlier.size() && pricedAlike(earlier[place], rate)) {
            return &earlier[place];
        }
        for (const RateStep& step : earlier) {
            if (pricedAlike(step, rate)) {
                return &step;
            }
        }
        // A plan held at its lifetime cap changes to one rate many times: priced once.
        for (const RateStep& step : steps) {
            if (pricedAlike(step, rate)) {
                return &step;
            }
        }
        return nullptr;
    };
    const double exponent = compoundingExponent(periods, review);
    const double pricingExponent = compoundingExponent(mov.paymentsPerYear(), review);
    for (const RateChange& change : changes) {
        RateStep step;
        step.period = change.period > 0 ? change.period : firstPeriodOnOrAfter(mov, change.date);
        step.rate = change.rate;
        step.scheduledPerYear = periods;
        step.pricedPerYear = mov.paymentsPerYear();
        step.compoundsPerYear = review;
        // The pointer may lead into steps itself, so its figures are copied before push_back adds
        // to that vector.
        if (const RateStep* priced = pricedBefore(steps.size(), change.rate)) {
            step.interest = priced->interest;
            step.pricingInterest = priced->pricingInterest;
            // A recast belongs to its period: a step priced alike but starting elsewhere lends its
            // rates only. The applied mark is not carried over and stays false until a pass sets
            // it.
            if (priced->period == step.period && priced->recastFrom) {
                step.recastFrom = true;
                step.recastOwed = priced->recastOwed;
                step.recastLeft = priced->recastLeft;
                step.recastExtraUnits = priced->recastExtraUnits;
                step.paymentUnits = priced->paymentUnits;
            }
        } else {
            const Decimal rate = change.rate.value();
            step.interest = effectiveRate(rate, periods, review, exponent);
            step.pricingInterest =
                periods == mov.paymentsPerYear()
                    ? step.interest
                    : effectiveRate(rate, mov.paymentsPerYear(), review, pricingExponent);
        }
        // An infinite or NaN rate would spread into the balances and payments computed from it, so
        // the change is refused here.
        if (!std::isfinite(step.interest) || !std::isfinite(step.pricingInterest)) {
            return userText("Calculation",
                            "The interest rate per period cannot be computed for a rate change.");
        }
        steps.push_back(step);
    }
    // Stable: of the changes on one period the later one stays last, and is the one kept. A
    // plan's changes come in order already.
    const auto byPeriod = [](const RateStep& a, const RateStep& b) { return a.period < b.period; };
    if (!std::is_sorted(steps.begin(), steps.end(), byPeriod)) {
        std::stable_sort(steps.begin(), steps.end(), byPeriod);
    }
    // Packs the sorted steps in place, kept counting the slots in use. With periods 5, 5, 9 the
    // first takes slot 0, the second overwrites it, the third goes to slot 1, and the resize
    // leaves two.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (kept > 0 && steps[kept - 1].period == steps[i].period) {
            steps[kept - 1] = steps[i];
        } else {
            steps[kept++] = steps[i];
        }
    }
    steps.resize(kept);
    return std::nullopt;
}

namespace {

// The last step applied at or before period k; none before the first.
const RateStep* stepInEffect(const WorkingStorage& work, std::int32_t k) {
    const RateStep* inEffect = nullptr;
    for (const RateStep& step : work.rateSteps) {
        // The steps are sorted by period, so none after this one can start by k.
        if (step.period > k) {
            break;
        }
        // A step the pass did not apply is passed over, leaving the one applied before it in
        // effect.
        if (step.applied) {
            inEffect = &step;
        }
    }
    return inEffect;
}

} // namespace

StoredDecimal<11, 2> periodRegularPayment(const WorkingStorage& work, std::int32_t k) {
    const RateStep* step = stepInEffect(work, k);
    if (step == nullptr) {
        return work.payment;
    }
    StoredDecimal<11, 2> payment;
    payment.setUnits(step->paymentUnits);
    return payment;
}

Decimal periodAnnualRate(const LoanRecord& mov, const WorkingStorage& work, std::int32_t k) {
    const RateStep* step = stepInEffect(work, k);
    return step == nullptr ? mov.annualRate() : step->rate.value();
}

double periodInterest(const WorkingStorage& work, std::int32_t k) {
    const RateStep* step = stepInEffect(work, k);
    return step == nullptr ? work.interest : step->interest;
}

HighestPayment highestRegularPayment(const WorkingStorage& work) {
    HighestPayment highest{.payment = work.payment, .period = 1};
    for (const RateStep& step : work.rateSteps) {
        // A change at the first payment leaves PAYMENT unpaid.
        const bool replacesPayment = step.period == 1;
        // A step at period 1 replaces PAYMENT even when lower: with PAYMENT 1000.00, 900.00 recast
        // at 1 and 950.00 at 13, the answer is 950.00 from 13, not 1000.00 from 1.
        if (step.applied && (replacesPayment || step.paymentUnits > highest.payment.units())) {
            highest.payment.setUnits(step.paymentUnits);
            highest.period = step.period;
        }
    }
    return highest;
}

} // namespace quillon
