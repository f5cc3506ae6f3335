// SPDX-License-Identifier: GPL-3.0-or-later
// The payment table of a loan's pay cycle.
#include "core/payment_editor_choice.hpp"

#include "core/date_number.hpp"
#include "core/fixed_text.hpp"

#include <string>
#include <string_view>

namespace quillon {

PaymentEditor choosePaymentTable(const LoanRecord& mov) {
    // The view must not outlive the text it looks into.
    const std::string text = mov.payCycle();
    const std::string_view cycle = trimmedRight(text);
    if (cycle == "Bi-Monthly" || cycle == "Bi-Monthly: 1/2 monthly payment") {
        return PaymentEditor::biMonthly;
    }
    if (cycle == "Bi-Weekly" || cycle == "Bi-Weekly: 1/2 monthly payment") {
        return PaymentEditor::biWeekly;
    }
    if (cycle == "Bi-Annual") {
        return PaymentEditor::biAnnual;
    }
    if (cycle == "Annually") {
        return PaymentEditor::annual;
    }
    return month(mov.firstPaymentDate()) == 1 ? PaymentEditor::monthlyFromJanuary
                                              : PaymentEditor::monthly;
}

} // namespace quillon
