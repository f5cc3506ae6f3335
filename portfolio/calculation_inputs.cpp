// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of a loan's calculation.
#include "portfolio/calculation_inputs.hpp"

namespace quillon {

// Copies what a loan's calculation depends on into one value, so that two sets can be compared
// with the defaulted equality. Nothing is calculated or checked here. The initializers must follow
// the order of the struct's members, and a member left out would silently keep its default and
// hide a change.
CalculationInputs calculationInputs(const LoanRecord& mov, const HomeValue& homeValue,
                                    const RateSchedule& rateSchedule) {
    return CalculationInputs{.amount = mov.amount(),
                             .rate = mov.annualRate(),
                             .years = mov.termYears(),
                             .compoundingPeriods = mov.compoundsPerYear(),
                             .payCycle = mov.payCycle(),
                             .extra = mov.extraPayment(),
                             .firstPayment = mov.firstPaymentDate(),
                             .pmi = mov.pmi(),
                             .taxes = mov.taxes(),
                             .insurance = mov.insurance(),
                             .homeValue = homeValue.value(),
                             .rateSchedule = rateSchedule};
}

} // namespace quillon
