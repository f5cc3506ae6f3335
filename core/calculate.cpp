// SPDX-License-Identifier: GPL-3.0-or-later
// The loan calculation, step by step. Each formula works in decimal (Decimal) or in floating
// point (double), whichever its figures are stored in; the conversions between the two are
// written out where they happen.
#include "core/calculate.hpp"

#include "core/calculation_count.hpp"
#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"
#include "core/payment_pricing.hpp"
#include "core/rate_steps.hpp"
#include "core/schedule_pass.hpp"
#include "core/user_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

namespace {

Decimal integer(std::int64_t value) {
    return Decimal::fromInteger(value);
}

// Inputs that no loan can have; empty when the loan can be calculated.
std::optional<std::string> invalidInput(const LoanRecord& mov) {
    if (mov.termYears() < 0) {
        return userText("Calculation", "The term must not be negative.");
    }
    if (mov.amountUnits() < 0) {
        return userText("Calculation", "The loan amount must not be negative.");
    }
    if (mov.annualRateUnits() < 0) {
        return userText("Calculation", "The interest rate must not be negative.");
    }
    if (mov.extraPaymentUnits() < 0) {
        return userText("Calculation", "The extra payment must not be negative.");
    }
    if (mov.pmiUnits() < 0) {
        return userText("Calculation", "The monthly PMI must not be negative.");
    }
    if (mov.taxesUnits() < 0) {
        return userText("Calculation", "The annual taxes must not be negative.");
    }
    if (mov.insuranceUnits() < 0) {
        return userText("Calculation", "The monthly insurance must not be negative.");
    }
    if (mov.compoundsPerYear() < 0) {
        return userText("Calculation",
                        "The compounding of this loan is not valid; choose it again.");
    }
    const DateNumber first = mov.firstPaymentDate();
    if (first != 0 && (first < kFirstDateNumber || first > kLastDateNumber)) {
        return userText("Calculation", "The date of the first payment is not a valid date.");
    }
    return std::nullopt;
}

// Effective rate per period of the loan's own rate for `periods` periods a year.
double effectiveRate(const LoanRecord& mov, int periods, int review) {
    return effectiveRate(mov.annualRate(), periods, review);
}

// The figures of the steps before the schedule pass, computed before anything is written.
struct Pricing {
    double interest = 0.0;
    StoredDecimal<11, 2> payment;
    std::int32_t noPayments = 0;
    StoredDecimal<11, 2> totalPayment;
};

const char* const kPaymentTooLarge = textId(
    "Calculation", "The regular payment is too large: at most 9 digits before the decimal point.");

// Regular payment before halving (floating, stored to the cent):
//   A x INTEREST / (1.0 - power(INTEREST + 1.0, -n)) + E, or A / n + E when INTEREST is 0.
std::optional<std::string> priceRegularPayment(const LoanRecord& mov, double interest,
                                               StoredDecimal<11, 2>& payment) {
    const std::int32_t n = mov.termYears() * mov.paymentsPerYear();
    if (n == 0) {
        payment.setUnits(0);
        return std::nullopt;
    }
    const double amount = realFromUnits(mov.amountUnits(), 2);
    const double extra = realFromUnits(mov.extraPaymentUnits(), 2);
    const auto regular = levelPayment(amount, interest, static_cast<double>(n), extra);
    if (!regular) {
        return userText("Calculation", kPaymentTooLarge);
    }
    payment = *regular;
    return std::nullopt;
}

std::optional<std::string> price(const LoanRecord& mov, Pricing& pricing) {
    const int review = compoundingPerYear(mov);
    pricing.interest = effectiveRate(mov, mov.paymentsPerYear(), review);
    if (!std::isfinite(pricing.interest)) {
        return userText("Calculation",
                        "The interest rate per period cannot be computed for this loan.");
    }
    if (auto problem = priceRegularPayment(mov, pricing.interest, pricing.payment)) {
        return problem;
    }
    const bool half = mov.biweek() == 1 || mov.bimonth() == 1;
    if (half) {
        // Decimal: PAYMENT / 2, stored to the cent (half up).
        pricing.payment = halved(pricing.payment);
    }
    pricing.noPayments = mov.paymentsPerYear() * mov.termYears();
    if (mov.biweek() == 1) {
        const Decimal periods = integer(pricing.noPayments) / integer(12) * integer(26);
        pricing.noPayments = storeInteger<std::int32_t>(periods).value;
        pricing.interest = effectiveRate(mov, 26, review);
    }
    if (mov.bimonth() == 1) {
        pricing.noPayments = pricing.noPayments * 2;
        pricing.interest = effectiveRate(mov, 24, review);
    }
    if (!std::isfinite(pricing.interest)) {
        return userText("Calculation",
                        "The interest rate per period cannot be computed for this loan.");
    }
    if (pricing.noPayments > kMaxPeriods) {
        return fillText(userText("Calculation",
                                 "The term needs %1 payments; at most 1560 payments are possible."),
                        {std::to_string(pricing.noPayments)});
    }
    // Decimal: PAYMENT + PMI + TAXES / 12 + INSURANCE, stored to the cent.
    const Decimal total =
        pricing.payment.value() + mov.pmi() + mov.taxes() / integer(12) + mov.insurance();
    if (!pricing.totalPayment.store(total)) {
        return userText(
            "Calculation",
            "The total payment is too large: at most 9 digits before the decimal point.");
    }
    return std::nullopt;
}

// PRINCIPALARRAY at the current-period index; before the first period the loan amount, after
// the last 0.
double principalAt(const WorkingStorage& work, std::int32_t index) {
    if (index < 1) {
        return work.principalArray[1];
    }
    if (index > kMaxPeriods) {
        return 0.0;
    }
    return work.principalArray[index];
}

} // namespace

void fillNewPmtTable(LoanRecord& mov, const WorkingStorage& work) {
    const std::int32_t last = std::min(work.noPayments, kMaxPeriods);
    const LoanRecord::PackedPayment packed = LoanRecord::packPayment(work.payment.units());
    for (int k = 1; k <= last; ++k) {
        mov.setPmtArrayPacked(k, packed);
    }
}

void findPayoffDate(const LoanRecord& mov, WorkingStorage& work) {
    // Decimal: (MOV:PAYOFF x 365) / S + MOV:VALUE, truncated into the LONG.
    const std::int64_t days = static_cast<std::int64_t>(mov.payoffPeriod()) * 365;
    const Decimal date =
        integer(days) / integer(scheduledPeriodsPerYear(mov)) + integer(mov.firstPaymentDate());
    work.payoffDate = storeInteger<DateNumber>(date).value;
}

CalcOutcome calculate(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                      const RateChanges& rateChanges) {
    detail::countCalculation();
    findPayCycle(mov);
    if (auto problem = invalidInput(mov)) {
        return CalcOutcome::refused(*problem);
    }
    if (auto problem = invalidRateChange(mov, rateChanges)) {
        return CalcOutcome::refused(*problem);
    }
    Pricing pricing;
    if (auto problem = price(mov, pricing)) {
        return CalcOutcome::refused(*problem);
    }
    std::vector<RateStep> steps;
    if (auto problem = rateStepsOf(mov, rateChanges, work.rateSteps, steps)) {
        return CalcOutcome::refused(*problem);
    }
    // The payments the steps being replaced recast: the table may still hold them.
    work.formerStepPayments.clear();
    for (const RateStep& step : work.rateSteps) {
        if (step.applied) {
            work.formerStepPayments.push_back(step.paymentUnits);
        }
    }
    work.rateSteps = std::move(steps);

    work.interest = pricing.interest;
    work.oldPayment.setUnits(mov.paymentUnits());
    work.payment = pricing.payment;
    mov.setPaymentUnits(work.payment.units());
    work.noPayments = pricing.noPayments;
    mov.setPayoffPeriod(work.noPayments);
    // A changed regular payment discards every edited payment; an unchanged one keeps them.
    // The table is reset and walked unpacked, and packed into the record once.
    const std::int32_t last = std::min(work.noPayments, kMaxPeriods);
    UnpackedPayments payments = work.oldPayment.units() != work.payment.units()
                                    ? UnpackedPayments::filled(last, work.payment.units())
                                    : UnpackedPayments::read(mov, last);

    // Every balance is cleared; those of periods 1 .. last the pass writes in any case.
    std::fill(work.principalArray.begin() + std::max(last, 1), work.principalArray.end(), 0.0);
    const CalcOutcome pass = schedulePass(mov, payments, work, work.noPayments);
    payments.writeInto(mov);
    if (!pass.ok()) {
        return pass;
    }
    work.oldPayoff = mov.payoffPeriod();
    findPayoffDate(mov, work);

    // Decimal: (today - MOV:VALUE) x S / 365 + 2, truncated into the LONG; the day difference
    // times S is an integer product.
    const std::int32_t days = today(clock) - mov.firstPaymentDate();
    const std::int32_t dayPeriods = days * scheduledPeriodsPerYear(mov);
    const Decimal index = integer(dayPeriods) / integer(365) + integer(2);
    mov.setTodayIndex(storeInteger<std::int32_t>(index).value);
    if (!work.remainingPrincipal.storeReal(principalAt(work, mov.todayIndex()))) {
        return CalcOutcome::refused(userText(
            "Calculation",
            "The remaining loan is too large: at most 12 digits before the decimal point."));
    }
    work.totalPayment = pricing.totalPayment;
    return CalcOutcome::done();
}

} // namespace quillon
