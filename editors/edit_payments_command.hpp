// The edit-payments command of the main window, up to the point where the loan is stored:
// compute the loan, open the payment table its pay cycle selects, and tell the caller whether
// the user closed it with Save. Storing the loan then is the caller's part
// (PortfolioController::saveEditedPayments).
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "editors/payment_table_window.hpp"

class QWidget;

namespace quillon {

struct EditPaymentsContext {
    LoanRecord& mov;
    WorkingStorage& work;
    const Clock& clock;
    PaymentTableServices services;
    QWidget* parent = nullptr;
};

struct EditPaymentsResult {
    // The calculation's outcome, its refusal included.
    CalcOutcome outcome;
    // The table was closed with Save.
    bool saved = false;
};

// Computes the loan; a loan the calculation refuses opens no table, its reason is shown under
// "Edit Payments" and nothing is saved. Otherwise opens the table of the pay cycle the
// calculation resolved and tells whether it was closed with Save.
EditPaymentsResult editPaymentsCommand(const EditPaymentsContext& context);

} // namespace quillon
