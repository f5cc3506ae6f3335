// The edit-payments command: calculation, the table of the loan's pay cycle, SAVEROUND.
#include "editors/edit_payments_command.hpp"

#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "editors/payment_tables.hpp"

#include <string>
#include <string_view>

namespace quillon {

PaymentEditor choosePaymentTable(const LoanRecord& mov) {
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
    return month(mov.value()) == 1 ? PaymentEditor::monthlyFromJanuary : PaymentEditor::monthly;
}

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

bool editPaymentsCommand(const EditPaymentsContext& context) {
    const CalcOutcome outcome = calculate(context.mov, context.work, context.clock);
    if (!outcome.ok()) {
        context.services.messages.show(Message{.title = "Edit Payments",
                                               .text = outcome.reason(),
                                               .icon = MessageIcon::exclamation,
                                               .buttons = button::ok,
                                               .defaultButton = button::ok});
        return false;
    }
    context.work.saveRound = 0;
    openPaymentEditor(choosePaymentTable(context.mov), context.mov, context.work, context.services,
                      context.parent);
    return context.work.saveRound == 1;
}

} // namespace quillon
