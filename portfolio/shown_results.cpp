// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the main window's results.
#include "portfolio/shown_results.hpp"

#include "core/user_text.hpp"
#include "portfolio/calculation_inputs.hpp"

namespace quillon {

// Compares the last calculation with the loan as it now reads, and picks the note under the
// results.
ShownResults shownResults(const std::optional<LoanResults>& results, const LoanRecord& mov,
                          const HomeValue& homeValue, const RateSchedule& rateSchedule) {
    ShownResults shown;
    if (!results) {
        return shown; // no loan shown
    }
    shown.refused = !results->outcome.ok();
    if (shown.refused) {
        shown.note =
            fillText(userText("MainWindow", "Not calculated: %1"), {results->outcome.reason()});
    }
    // This asks about the calculation's date, while the note below asks about the loan's present
    // one: a date removed since then leaves this false, yet the note asks for a date.
    shown.withoutDate = results->inputs.firstPayment == 0;
    shown.stale = calculationInputs(mov, homeValue, rateSchedule) != results->inputs;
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
