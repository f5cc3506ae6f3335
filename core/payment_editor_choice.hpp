// SPDX-License-Identifier: GPL-3.0-or-later
// Which payment table a loan opens: the edit-payments command picks it by the pay cycle (as
// the calculation resolved it) and the month of the first payment.
#pragma once

#include "core/loan_record.hpp"

namespace quillon {

enum class PaymentEditor { monthlyFromJanuary, monthly, biMonthly, biWeekly, biAnnual, annual };

// The bi-monthly, bi-weekly, bi-annual and annual cycles (half-payment forms included) have
// tables of their own; every other cycle ("Monthly", "Weekly", anything unrecognised) a monthly
// table, by calendar years when the first payment falls in January, by loan years otherwise
// (another month, or no date). Trailing blanks of the pay cycle are ignored.
PaymentEditor choosePaymentTable(const LoanRecord& mov);

} // namespace quillon
