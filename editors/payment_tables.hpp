// The six payment-table editors, one per kind of pay cycle. Each opens its window on the
// working loan, modally, and returns when the window has closed; SAVEROUND is 1 when the user
// closed it with Save. The caller has computed the loan first and set SAVEROUND to 0.
#pragma once

#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "editors/payment_table_window.hpp"

class QWidget;

namespace quillon {

// Monthly loans (and every cycle without a table of its own) whose first payment falls in
// January: each column is one calendar year.
void editPaymentTable(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                      QWidget* parent = nullptr);
// Monthly loans starting in any other month, or without a date: each column is a loan year
// that spans two calendar years.
void editPaymentTable2(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                       QWidget* parent = nullptr);
void editPaymentTableBiMonth(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                             QWidget* parent = nullptr);
void editPaymentTableBiWeek(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                            QWidget* parent = nullptr);
void editPaymentTableBiAnnual(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                              QWidget* parent = nullptr);
void editPaymentTableAnnual(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                            QWidget* parent = nullptr);

} // namespace quillon
