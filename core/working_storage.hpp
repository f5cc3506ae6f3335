// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation's working storage: the results and per-period arrays shared by the
// calculation, the report writer and the payment editors. One instance lives as long as the
// program; its values survive from one calculation to the next (OLDPAYOFF in particular).
#pragma once

#include "core/date_number.hpp"
#include "core/decimal_store.hpp"
#include "core/loan_record.hpp"
#include "core/period_array.hpp"
#include "core/rate_step.hpp"

#include <cstdint>
#include <vector>

namespace quillon {

constexpr int kMaxPeriods = LoanRecord::kPeriods;

// The yearly sums cover every loan year the period arrays allow: an annual loan may run up to
// 1560 years, so 30 elements would not do.
constexpr int kMaxLoanYears = kMaxPeriods;

struct WorkingStorage {
    // Regular payment per period, extra payment included, halved for the half-payment cycles.
    StoredDecimal<11, 2> payment;
    // payment + PMI + taxes / 12 + insurance.
    StoredDecimal<11, 2> totalPayment;
    // Principal outstanding as of today.
    StoredDecimal<15, 3> remainingPrincipal;
    // Estimated date of the final payment.
    DateNumber payoffDate = 0;
    // Effective interest rate per scheduled period.
    double interest = 0.0;
    // Number of scheduled periods.
    std::int32_t noPayments = 0;
    // Element k: principal outstanding at the start of period k. Element 1561 stands after the
    // last period and always reads 0.0 (the remaining principal after period 1560).
    PeriodArray<double, kMaxPeriods + 1> principalArray;
    // The record's payment as it stood when the calculation started.
    StoredDecimal<11, 2> oldPayment;
    // Payoff period of the most recent calculation.
    std::int32_t oldPayoff = 0;
    // The loan's rate changes as the calculation resolved them, in period order, with the
    // payments the most recent pass recast; empty for a loan whose rate never changes.
    std::vector<RateStep> rateSteps;
    // The regular payments of the rate changes the calculation replaced: periods of the payment
    // table that still hold one of them hold a regular payment, not one the user typed.
    std::vector<std::int64_t> formerStepPayments;

    // Report storage.
    PeriodArray<StoredDecimal<11, 5>, kMaxPeriods> pmtInterestArray;
    PeriodArray<StoredDecimal<15, 2>, kMaxLoanYears> yearPrincipal;
    PeriodArray<StoredDecimal<15, 2>, kMaxLoanYears> yearInterest;
    StoredDecimal<15, 2> totalInterest;

    // Payment calendar.
    PeriodArray<DateNumber, kMaxPeriods> dateArray;
    PeriodArray<std::int16_t, kMaxPeriods> payArray;

    // Byte copy of the working record taken each time a loan is selected for display.
    LoanRecord currentRecord;
};

} // namespace quillon
