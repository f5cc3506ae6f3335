// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of a loan's calculation as the working record, and the home's value and the rate
// schedule beside it, hold them. Two loans with equal inputs calculate to the same figures; the
// payments edited period by period are left out, as only a payment editor changes them and it
// calculates the loan itself.
#pragma once

#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"

#include <cstdint>
#include <string>

namespace quillon {

struct CalculationInputs {
    Decimal amount;
    Decimal rate;
    std::int16_t years = 0;
    // The compounding as resolved, MOV:REVIEW: the calculation never reads its text.
    std::int16_t compoundingPeriods = 0;
    std::string payCycle;
    Decimal extra;
    DateNumber firstPayment = 0;
    Decimal pmi;
    Decimal taxes;
    Decimal insurance;
    // Decides when the PMI ends; the record has no room for it.
    Decimal homeValue;
    // The loan's rate changes and adjustable-rate plan; the record has no room for them either.
    RateSchedule rateSchedule;

    bool operator==(const CalculationInputs&) const = default;
};

CalculationInputs calculationInputs(const LoanRecord& mov, const HomeValue& homeValue,
                                    const RateSchedule& rateSchedule = {});

} // namespace quillon
