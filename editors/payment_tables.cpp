// The six payment-table editors: one window, six layouts.
#include "editors/payment_tables.hpp"

namespace quillon {

// Each function pairs one fixed layout with the caller's loan and working storage and passes them
// to runPaymentTable, which blocks until the window has closed. They differ only in the layout
// they ask for, so behaviour shared by the tables belongs in the window, and what is particular to
// one pay cycle in its layout.
void editPaymentTable(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                      QWidget* parent) {
    runPaymentTable(monthlyFromJanuaryLayout(), mov, work, services, parent);
}

// The caller alone tells the two monthly tables apart: the month of the first payment is not
// looked at here, so a January loan sent this way still gets monthlyLayout().
void editPaymentTable2(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                       QWidget* parent) {
    runPaymentTable(monthlyLayout(), mov, work, services, parent);
}

void editPaymentTableBiMonth(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                             QWidget* parent) {
    runPaymentTable(biMonthlyLayout(), mov, work, services, parent);
}

void editPaymentTableBiWeek(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                            QWidget* parent) {
    runPaymentTable(biWeeklyLayout(), mov, work, services, parent);
}

void editPaymentTableBiAnnual(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                              QWidget* parent) {
    runPaymentTable(biAnnualLayout(), mov, work, services, parent);
}

void editPaymentTableAnnual(LoanRecord& mov, WorkingStorage& work, PaymentTableServices services,
                            QWidget* parent) {
    runPaymentTable(annualLayout(), mov, work, services, parent);
}

} // namespace quillon
