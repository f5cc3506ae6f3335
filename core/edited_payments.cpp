// SPDX-License-Identifier: GPL-3.0-or-later
// The edited payments taken out of a record and put back.
#include "core/edited_payments.hpp"

namespace quillon {

EditedPayments editedPaymentsOf(const LoanRecord& mov) {
    EditedPayments edited;
    for (int k = 1; k <= LoanRecord::kPeriods; ++k) {
        edited.payments[k] = mov.pmtArrayPacked(k);
    }
    edited.payoffPeriod = mov.payoffPeriod();
    return edited;
}

void keepEditedPayments(LoanRecord& mov, const EditedPayments& edited) {
    for (int k = 1; k <= LoanRecord::kPeriods; ++k) {
        mov.setPmtArrayPacked(k, edited.payments[k]);
    }
    mov.setPayoffPeriod(edited.payoffPeriod);
}

} // namespace quillon
