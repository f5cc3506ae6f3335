// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-payments command: calculation, then the table of the loan's pay cycle.
#include "editors/edit_payments_command.hpp"

#include "core/calculate.hpp"
#include "core/payment_editor_choice.hpp"
#include "core/user_text.hpp"
#include "editors/payment_table_layout.hpp"

namespace quillon {

// Lets the payment table open only on a calculation that succeeded: a refused outcome ends in a
// message and an empty result, before the record or the working storage is used. Otherwise the
// record's pay cycle picks the layout, and runPaymentTable gets it with the same record and
// storage; its answer is passed on unchanged.
std::optional<EditedPayments> editPaymentsCommand(const EditPaymentsContext& context) {
    const CalcOutcome& outcome = context.calculated;
    if (!outcome.ok()) {
        context.services.messages.show(Message{.title = userText("MainWindow", "Edit Payments"),
                                               .text = outcome.reason(),
                                               .icon = MessageIcon::exclamation,
                                               .buttons = button::ok,
                                               .defaultButton = button::ok});
        return std::nullopt;
    }
    return runPaymentTable(paymentTableLayout(choosePaymentTable(context.mov)), context.mov,
                           context.work, context.services, context.parent, context.saveRefusal);
}

} // namespace quillon
