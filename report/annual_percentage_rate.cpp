// SPDX-License-Identifier: GPL-3.0-or-later
// The actuarial APR: bisection on the rate per period over the loan's regular payments.
#include "report/annual_percentage_rate.hpp"

#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"

#include <algorithm>
#include <memory>

namespace quillon {
namespace {

// Floating: the payments discounted at `rate` per period, from the last payment back.
double presentValue(const std::vector<double>& payments, double rate) {
    const double discount = 1.0 / (1.0 + rate);
    double value = 0.0;
    for (auto payment = payments.rbegin(); payment != payments.rend(); ++payment) {
        value = (value + *payment) * discount;
    }
    return value;
}

// The bracket is narrowed to this width per period.
constexpr double kRatePrecision = 1e-15;
// A rate per period no loan reaches: the search gives up beyond it.
constexpr double kHighestRate = 1e6;
// The rate per period may fall below 0 (payments that repay less than was financed), never to
// -100 %.
constexpr double kLowestRate = -0.999999;
// Halving a bracket of about 1e6 down to 1e-15 takes 70 steps; the cap only guards the loop.
constexpr int kMostSteps = 400;

} // namespace

std::optional<double> actuarialRatePerPeriod(const std::vector<std::int64_t>& paymentCents,
                                             const Decimal& amountFinanced) {
    if (paymentCents.empty() || amountFinanced.isNegative() || amountFinanced.isZero()) {
        return std::nullopt;
    }
    std::vector<double> payments;
    payments.reserve(paymentCents.size());
    for (const std::int64_t cents : paymentCents) {
        payments.push_back(realFromUnits(cents, 2));
    }
    const double financed = amountFinanced.toReal();
    double low = kLowestRate;
    double high = 1.0;
    if (presentValue(payments, low) < financed) {
        return std::nullopt;
    }
    while (presentValue(payments, high) > financed) {
        if (high >= kHighestRate) {
            return std::nullopt;
        }
        low = high;
        high *= 2.0;
    }
    for (int step = 0; step < kMostSteps && high - low > kRatePrecision; ++step) {
        const double middle = low + (high - low) / 2.0;
        if (presentValue(payments, middle) > financed) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low + (high - low) / 2.0;
}

Decimal regularPaymentOfPeriod(const WorkingStorage& work, std::int32_t k) {
    Decimal payment = work.payment.value();
    for (const RateStep& step : work.rateSteps) {
        if (step.applied && step.period <= k) {
            payment = Decimal::fromUnits(step.paymentUnits, 2);
        }
    }
    return payment;
}

Decimal annualRateOfPeriodRate(double ratePerPeriod, int periodsPerYear) {
    // Floating up to the percent, then decimal: the rounding to 3 places is decimal's.
    const double percent = ratePerPeriod * static_cast<double>(periodsPerYear) * 100.0;
    return Decimal::fromReal(percent).roundedTo(3);
}

AnnualPercentageRate annualPercentageRate(const LoanRecord& mov, const WorkingStorage& work,
                                          const Clock& clock, const Decimal& prepaidFinanceCharges,
                                          const RateChanges& rateChanges) {
    AnnualPercentageRate result;
    result.amountFinanced = mov.amount() - prepaidFinanceCharges;
    if (result.amountFinanced.isNegative() || result.amountFinanced.isZero()) {
        result.outcome = CalcOutcome::refused(
            "The points and costs come to the whole amount or more: nothing is financed.");
        return result;
    }
    // The working copies are large (every period's figures): kept off the stack. Without the
    // extra payment, the calculation prices the regular payment the loan obliges.
    auto loan = std::make_unique<LoanRecord>(mov);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    [[maybe_unused]] const bool zero = loan->setExtraPayment(Decimal());
    if (CalcOutcome done = calculate(*loan, *loanWork, clock, rateChanges); !done.ok()) {
        result.outcome = std::move(done);
        return result;
    }
    std::vector<std::int64_t> payments;
    const int scheduled = std::min(loanWork->noPayments, kMaxPeriods);
    payments.reserve(static_cast<std::size_t>(std::max(scheduled, 0)));
    for (int k = 1; k <= scheduled; ++k) {
        payments.push_back(*regularPaymentOfPeriod(*loanWork, k).toUnits(2));
    }
    const std::optional<double> rate = actuarialRatePerPeriod(payments, result.amountFinanced);
    if (!rate) {
        result.outcome = CalcOutcome::refused("No rate makes the payments repay the amount "
                                              "financed: the loan has no APR.");
        return result;
    }
    result.apr = annualRateOfPeriodRate(*rate, scheduledPeriodsPerYear(*loan));
    return result;
}

} // namespace quillon
