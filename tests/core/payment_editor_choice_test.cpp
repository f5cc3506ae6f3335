// SPDX-License-Identifier: GPL-3.0-or-later
// The payment table a loan's pay cycle and first-payment month open.
#include "core/date_number.hpp"
#include "core/payment_editor_choice.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(PaymentEditorChoice, ByPayCycleAndFirstMonth) {
    // January matters only on the monthly path: the 15th selects monthlyFromJanuary as well as the
    // 1st, while Bi-Weekly in January stays biWeekly. Weekly follows the monthly path, and the
    // half-payment cycles share the table of their plain form.
    const struct {
        const char* cycle;
        DateNumber first;
        PaymentEditor editor;
    } cases[] = {
        {"Monthly", date(1, 15, 2024, 2026), PaymentEditor::monthlyFromJanuary},
        {"Monthly", date(3, 1, 2024, 2026), PaymentEditor::monthly},
        {"Monthly", 0, PaymentEditor::monthly},
        {"Weekly", date(1, 1, 2024, 2026), PaymentEditor::monthlyFromJanuary},
        {"Bi-Monthly", 0, PaymentEditor::biMonthly},
        {"Bi-Monthly: 1/2 monthly payment", 0, PaymentEditor::biMonthly},
        {"Bi-Weekly", date(1, 1, 2024, 2026), PaymentEditor::biWeekly},
        {"Bi-Weekly: 1/2 monthly payment", 0, PaymentEditor::biWeekly},
        {"Bi-Annual", 0, PaymentEditor::biAnnual},
        {"Annually", 0, PaymentEditor::annual},
        {"annually", 0, PaymentEditor::monthly},
        {" Annually", 0, PaymentEditor::monthly},
    };
    // Each case starts with a new record, so a date from the case before cannot affect the choice.
    // Date 0 has no month and gives the plain monthly table, as does a text that differs in case
    // or has a leading blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        LoanRecord mov;
        mov.setPayCycle(c.cycle);
        mov.setFirstPaymentDate(c.first);
        EXPECT_EQ(choosePaymentTable(mov), c.editor);
    }
}

} // namespace
} // namespace quillon
