// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule pass. Balances are REAL; payments are DECIMAL(11,2) and are handled as whole
// cents: their REAL is realFromUnits (as Decimal::toReal converts), and comparing two of them is
// comparing their cents, so the loop does no wide decimal arithmetic at all.
#include "core/schedule_pass.hpp"

#include "core/rate_change_pass.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quillon {

CalcOutcome schedulePass(LoanRecord& mov, WorkingStorage& work, int lastPeriod) {
    UnpackedPayments payments = UnpackedPayments::read(mov, std::min(lastPeriod, kMaxPeriods));
    CalcOutcome outcome = schedulePass(mov, payments, work, lastPeriod);
    payments.writeInto(mov);
    return outcome;
}

CalcOutcome schedulePass(LoanRecord& mov, UnpackedPayments& payments, WorkingStorage& work,
                         int lastPeriod) {
    if (!work.rateSteps.empty()) {
        return rateChangePass(mov, payments, work, lastPeriod);
    }
    work.principalArray[1] = realFromUnits(mov.amountUnits(), 2);
    const int last = std::min(lastPeriod, kMaxPeriods);
    if (last < 2) {
        return CalcOutcome::done();
    }
    assert(payments.last() >= last);
    const double growth = work.interest + 1.0;
    const double payment = work.payment.toReal();
    const std::int64_t paymentCents = work.payment.units();
    bool finalPaymentFits = true;
    // The payment of the period before k, in cents and as REAL, as the pass left it. Most
    // periods pay what the one before paid, so its REAL is converted only when it changes.
    std::int64_t previousCents = payments.units(1);
    double previousReal = realFromUnits(previousCents, 2);
    const auto paid = [&previousCents, &previousReal](std::int64_t cents) {
        if (cents != previousCents) {
            previousCents = cents;
            previousReal = realFromUnits(cents, 2);
        }
    };
    bool paidOff = false;
    for (int k = 2; k <= last; ++k) {
        const double principal = work.principalArray[k - 1] * growth - previousReal;
        work.principalArray[k] = principal;
        if (payment > principal) {
            if (!paidOff) {
                paidOff = true;
                mov.setPayoffPeriod(k);
                StoredDecimal<11, 2> finalPayment;
                finalPaymentFits = finalPayment.storeReal(principal);
                payments.setUnits(k, finalPayment.units());
                paid(finalPayment.units());
            } else {
                payments.setUnits(k, 0);
                work.principalArray[k] = 0.0;
                paid(0);
            }
        } else {
            std::int64_t cents = payments.units(k);
            if (cents < paymentCents && k >= work.oldPayoff) {
                cents = paymentCents;
                payments.setUnits(k, cents);
            }
            paid(cents);
        }
    }
    if (!finalPaymentFits) {
        return CalcOutcome::refused(
            "The final payment is too large: at most 9 digits before the decimal point.");
    }
    // An infinite balance stays infinite through every later period, so the last one tells.
    if (!std::isfinite(work.principalArray[last])) {
        return CalcOutcome::refused(
            "The balance of the loan grows beyond any figure the program can hold.");
    }
    return CalcOutcome::done();
}

} // namespace quillon
