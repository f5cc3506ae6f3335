// The schedule pass. Balances are REAL; payments are DECIMAL(11,2) and are handled as whole
// cents: their REAL is realFromUnits (as Decimal::toReal converts), and comparing two of them is
// comparing their cents, so the loop does no wide decimal arithmetic except for the one final
// payment.
#include "core/schedule_pass.hpp"

#include <algorithm>
#include <cmath>

namespace quillon {

CalcOutcome schedulePass(LoanRecord& mov, WorkingStorage& work, int lastPeriod) {
    work.principalArray[1] = realFromUnits(mov.locationUnits(), 2);
    const int last = std::min(lastPeriod, kMaxPeriods);
    if (last < 2) {
        return CalcOutcome::done();
    }
    const double growth = work.interest + 1.0;
    const double payment = work.payment.toReal();
    const std::int64_t paymentCents = work.payment.units();
    bool finalPaymentFits = true;
    // The payment of the period before k, in cents, as the pass left it.
    std::int64_t previousCents = mov.pmtArrayUnits(1);
    bool paidOff = false;
    for (int k = 2; k <= last; ++k) {
        const double principal =
            work.principalArray[k - 1] * growth - realFromUnits(previousCents, 2);
        work.principalArray[k] = principal;
        if (payment > principal) {
            if (!paidOff) {
                paidOff = true;
                mov.setPayoff(k);
                finalPaymentFits = mov.setPmtArray(k, Decimal::fromReal(principal));
                previousCents = mov.pmtArrayUnits(k);
            } else {
                mov.setPmtArrayUnits(k, 0);
                work.principalArray[k] = 0.0;
                previousCents = 0;
            }
        } else {
            previousCents = mov.pmtArrayUnits(k);
            if (previousCents < paymentCents && k >= work.oldPayoff) {
                mov.setPmtArrayUnits(k, paymentCents);
                previousCents = paymentCents;
            }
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
