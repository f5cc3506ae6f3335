// The edit-payments command: calculation, the table of the loan's pay cycle, SAVEROUND.
#include "editors/edit_payments_command.hpp"

#include "core/calculate.hpp"
#include "editors/payment_tables.hpp"

namespace quillon {

void openPaymentEditor(PaymentEditor editor, LoanRecord& mov, WorkingStorage& work,
                       PaymentTableServices services, QWidget* parent) {
    switch (editor) {
    case PaymentEditor::monthlyFromJanuary:
        editPaymentTable(mov, work, services, parent);
        return;
    case PaymentEditor::monthly:
        editPaymentTable2(mov, work, services, parent);
        return;
    case PaymentEditor::biMonthly:
        editPaymentTableBiMonth(mov, work, services, parent);
        return;
    case PaymentEditor::biWeekly:
        editPaymentTableBiWeek(mov, work, services, parent);
        return;
    case PaymentEditor::biAnnual:
        editPaymentTableBiAnnual(mov, work, services, parent);
        return;
    case PaymentEditor::annual:
        editPaymentTableAnnual(mov, work, services, parent);
        return;
    }
}

EditPaymentsResult editPaymentsCommand(const EditPaymentsContext& context) {
    const CalcOutcome outcome = calculate(context.mov, context.work, context.clock);
    if (!outcome.ok()) {
        context.services.messages.show(Message{.title = "Edit Payments",
                                               .text = outcome.reason(),
                                               .icon = MessageIcon::exclamation,
                                               .buttons = button::ok,
                                               .defaultButton = button::ok});
        return {outcome, false};
    }
    context.work.saveRound = 0;
    openPaymentEditor(choosePaymentTable(context.mov), context.mov, context.work, context.services,
                      context.parent);
    return {outcome, context.work.saveRound == 1};
}

} // namespace quillon
