// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-payments command of the main window after its calculation, up to the point where
// the loan is stored: open the payment table the loan's pay cycle selects, and hand back the
// payments the user kept with Save. Putting them into the loan and storing it is the caller's
// part (LoanSession::keepEditedPayments, PortfolioController::saveEditedPayments).
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "editors/payment_table_window.hpp"

#include <QString>

class QWidget;

namespace quillon {

// The loan as the command's calculation left it, read only: the table edits a copy.
struct EditPaymentsContext {
    const CalcOutcome& calculated;
    const LoanRecord& mov;
    const WorkingStorage& work;
    PaymentTableServices services;
    QWidget* parent = nullptr;
    // Why the table's Save cannot store the payments (a read-only portfolio); empty when it
    // can. Save is then disabled, with this as its tip.
    QString saveRefusal = {};
};

// A loan the calculation refused opens no table: its reason is shown under "Edit Payments" and
// nothing is kept. Otherwise opens the table of the pay cycle the calculation resolved and
// returns, when it was closed with Save, the payments it keeps.
std::optional<EditedPayments> editPaymentsCommand(const EditPaymentsContext& context);

} // namespace quillon
