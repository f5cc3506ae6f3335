// The inputs of a loan's calculation.
#include "portfolio/calculation_inputs.hpp"

namespace quillon {

CalculationInputs calculationInputs(const LoanRecord& mov, const HomeValue& homeValue) {
    return CalculationInputs{.amount = mov.location(),
                             .rate = mov.author(),
                             .years = mov.category(),
                             .compoundingPeriods = mov.review(),
                             .payCycle = mov.payCycle(),
                             .extra = mov.edition(),
                             .firstPayment = mov.value(),
                             .pmi = mov.pmi(),
                             .taxes = mov.taxes(),
                             .insurance = mov.insurance(),
                             .homeValue = homeValue.value()};
}

} // namespace quillon
