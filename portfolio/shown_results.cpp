// The state of the main window's results.
#include "portfolio/shown_results.hpp"

#include "portfolio/calculation_inputs.hpp"

namespace quillon {

ShownResults shownResults(const PortfolioState& state, const LoanRecord& mov) {
    ShownResults shown;
    shown.refused = !state.calculationRefusal.empty();
    if (shown.refused) {
        shown.note = "Not calculated: " + state.calculationRefusal;
    }
    if (!state.calculatedInputs) {
        return shown; // no loan shown
    }
    shown.withoutDate = state.calculatedInputs->firstPayment == 0;
    shown.stale = calculationInputs(mov, state.homeValue) != *state.calculatedInputs;
    if (!shown.refused) {
        if (mov.firstPaymentDate() == 0) {
            shown.note = kNoDateNote;
        } else if (shown.stale) {
            shown.note = kStaleNote;
        }
    }
    return shown;
}

} // namespace quillon
