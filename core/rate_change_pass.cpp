// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule pass with rate changes. As in the pass without them, balances are REAL and
// payments whole cents; the recast payment is the one place that prices in floating point and
// stores to the cent.
#include "core/rate_change_pass.hpp"

#include "core/pay_cycle.hpp"
#include "core/payment_pricing.hpp"
#include "core/user_text.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace quillon {

namespace {

// The regular payment a step recasts the loan to at period k with `owed` at its start; empty
// when it does not fit DECIMAL(11,2).
std::optional<StoredDecimal<11, 2>> recastPayment(const LoanRecord& mov, const WorkingStorage& work,
                                                  const RateStep& step, double owed) {
    StoredDecimal<15, 2> amount;
    if (!amount.storeReal(owed)) {
        return std::nullopt;
    }
    const std::int32_t left = work.noPayments - step.period + 1;
    const int scheduled = scheduledPeriodsPerYear(mov);
    // Decimal: left x LENGTH / S, then REAL; exactly `left` for the ordinary cycles.
    const double periods =
        scheduled == mov.paymentsPerYear()
            ? static_cast<double>(left)
            : (Decimal::fromInteger(left) * Decimal::fromInteger(mov.paymentsPerYear()) /
               Decimal::fromInteger(scheduled))
                  .toReal();
    auto payment = levelPayment(amount.toReal(), step.pricingInterest, periods,
                                realFromUnits(mov.extraPaymentUnits(), 2));
    if (payment && scheduled != mov.paymentsPerYear()) {
        payment = halved(*payment);
    }
    return payment;
}

} // namespace

CalcOutcome rateChangePass(LoanRecord& mov, UnpackedPayments& payments, WorkingStorage& work,
                           int lastPeriod) {
    assert(!work.rateSteps.empty());
    work.principalArray[1] = realFromUnits(mov.amountUnits(), 2);
    const int last = std::min(lastPeriod, kMaxPeriods);
    if (last < 1) {
        return CalcOutcome::done();
    }
    assert(payments.last() >= last);

    // Payments the table may hold where the regular payment is meant.
    // A zero is a skipped payment the user typed (or a period after the payoff), never one.
    std::vector<std::int64_t> regularOnes;
    const auto mayHold = [&regularOnes](std::int64_t cents) {
        if (cents > 0) {
            regularOnes.push_back(cents);
        }
    };
    // The likeliest first: a table just reset holds PAYMENT.
    mayHold(work.payment.units());
    for (RateStep& step : work.rateSteps) {
        mayHold(step.paymentUnits);
        step.applied = false;
    }
    for (const std::int64_t cents : work.formerStepPayments) {
        mayHold(cents);
    }
    const auto isRegular = [&regularOnes](std::int64_t cents) {
        return std::find(regularOnes.begin(), regularOnes.end(), cents) != regularOnes.end();
    };

    double growth = work.interest + 1.0;
    std::int64_t regularCents = work.payment.units();
    double regularReal = work.payment.toReal();
    std::size_t nextStep = 0;
    bool finalPaymentFits = true;
    std::int64_t previousCents = 0;
    double previousReal = 0.0;
    const auto paid = [&previousCents, &previousReal](std::int64_t cents) {
        if (cents != previousCents) {
            previousCents = cents;
            previousReal = realFromUnits(cents, 2);
        }
    };
    paid(payments.units(1));
    bool paidOff = false;
    for (int k = 1; k <= last; ++k) {
        double principal = work.principalArray[1];
        if (k > 1) {
            principal = work.principalArray[k - 1] * growth - previousReal;
            work.principalArray[k] = principal;
        }
        bool recast = false;
        while (nextStep < work.rateSteps.size() && work.rateSteps[nextStep].period <= k) {
            RateStep& step = work.rateSteps[nextStep++];
            // Period 1 is never a payoff: the first payment is always the regular one.
            const bool running = !paidOff && (k == 1 || !(regularReal > principal));
            if (step.period != k || !running || step.period > work.noPayments ||
                !(principal > 0.0)) {
                continue;
            }
            const std::int32_t left = work.noPayments - step.period + 1;
            const bool recastBefore = step.recastFrom && step.recastOwed == principal &&
                                      step.recastLeft == left &&
                                      step.recastExtraUnits == mov.extraPaymentUnits();
            std::optional<StoredDecimal<11, 2>> payment;
            if (recastBefore) {
                payment.emplace().setUnits(step.paymentUnits);
            } else {
                payment = recastPayment(mov, work, step, principal);
                step.recastFrom = payment.has_value();
                step.recastOwed = principal;
                step.recastLeft = left;
                step.recastExtraUnits = mov.extraPaymentUnits();
            }
            if (!payment) {
                return CalcOutcome::refused(
                    fillText(userText("Calculation", "The payment after the rate change at "
                                                     "payment %1 is too large: at most 9 digits "
                                                     "before the decimal point."),
                             {std::to_string(k)}));
            }
            step.paymentUnits = payment->units();
            step.applied = true;
            regularCents = payment->units();
            regularReal = payment->toReal();
            growth = step.interest + 1.0;
            recast = true;
        }
        if (k == 1) {
            if (recast && payments.units(1) != regularCents && isRegular(payments.units(1))) {
                payments.setUnits(1, regularCents);
            }
            paid(payments.units(1));
            continue;
        }
        if (regularReal > principal) {
            if (!paidOff) {
                paidOff = true;
                mov.setPayoffPeriod(k);
                StoredDecimal<11, 2> finalPayment;
                finalPaymentFits = finalPayment.storeReal(principal);
                payments.setUnits(k, finalPayment.units());
                paid(finalPayment.units());
            } else {
                payments.setUnits(k, 0);
                work.principalArray[k] = 0.0;
                paid(0);
            }
        } else {
            std::int64_t cents = payments.units(k);
            if (cents != regularCents &&
                (isRegular(cents) || (cents < regularCents && k >= work.oldPayoff))) {
                cents = regularCents;
                payments.setUnits(k, cents);
            }
            paid(cents);
        }
    }
    if (!finalPaymentFits) {
        return CalcOutcome::refused(
            userText("Calculation",
                     "The final payment is too large: at most 9 digits before the decimal point."));
    }
    if (!std::isfinite(work.principalArray[last])) {
        return CalcOutcome::refused(
            userText("Calculation",
                     "The balance of the loan grows beyond any figure the program can hold."));
    }
    return CalcOutcome::done();
}

} // namespace quillon
