// SPDX-License-Identifier: GPL-3.0-or-later
// The payment calendar.
#include "core/payment_calendar.hpp"

#include "core/date_number.hpp"

#include <algorithm>

namespace quillon {

void figureDates(const LoanRecord& mov, WorkingStorage& work, const Clock& clock) {
    work.dateArray[1] = mov.firstPaymentDate();
    int cmonth = month(mov.firstPaymentDate());
    int cyear = year(mov.firstPaymentDate());
    if (mov.paymentsPerYear() == 12) {
        const int currentYear = clock.now().year;
        const int last = std::min(work.noPayments, kMaxPeriods);
        for (int k = 2; k <= last; ++k) {
            if (cmonth == 12) {
                cmonth = 1;
                cyear = cyear + 1;
            } else {
                cmonth = cmonth + 1;
            }
            work.dateArray[k] = date(cmonth, 1, cyear, currentYear);
        }
    }
    for (int k = 1; k <= kMaxPeriods; ++k) {
        work.payArray[k] = static_cast<std::int16_t>(k);
    }
}

} // namespace quillon
