// SPDX-License-Identifier: GPL-3.0-or-later
// The report pass and the year sums.
#include "report/report_pass.hpp"

#include "core/schedule_pass.hpp"
#include "core/user_text.hpp"

#include <algorithm>

namespace quillon {

namespace {

CalcOutcome interestTooLarge(int period) {
    return CalcOutcome::refused(
        fillText(userText("Calculation", "The interest of payment %1 is too large for the table: "
                                         "at most 6 digits before the decimal point."),
                 {std::to_string(period)}));
}

} // namespace

CalcOutcome reportPass(LoanRecord& mov, WorkingStorage& work) {
    work.principalArray.fill(0.0);
    work.yearInterest.fill(StoredDecimal<15, 2>());
    work.yearPrincipal.fill(StoredDecimal<15, 2>());
    const std::int32_t last = std::min(work.noPayments, kMaxPeriods);
    CalcOutcome pass = schedulePass(mov, work, last);
    if (!pass.ok()) {
        return pass;
    }
    // The pass leaves every balance as it ends, so each period's interest can be taken after
    // it: period k's balance is final once period k has been walked. The rate is INTEREST
    // until a rate change the pass applied.
    double interest = work.interest;
    std::size_t nextStep = 0;
    const auto rateOf = [&work, &interest, &nextStep](int k) {
        for (; nextStep < work.rateSteps.size() && work.rateSteps[nextStep].period <= k;
             ++nextStep) {
            if (work.rateSteps[nextStep].applied) {
                interest = work.rateSteps[nextStep].interest;
            }
        }
        return interest;
    };
    const double first = work.principalArray[1] * rateOf(1);
    if (!work.pmtInterestArray[1].storeReal(first)) {
        return interestTooLarge(1);
    }
    // At most 1560 interest figures of at most 6 integer digits each: the 13 integer digits of
    // the sums cannot overflow.
    [[maybe_unused]] bool fits = work.totalInterest.storeReal(first);
    for (int k = 2; k <= last; ++k) {
        if (!work.pmtInterestArray[k].storeReal(work.principalArray[k] * rateOf(k))) {
            return interestTooLarge(k);
        }
        // Decimal: TOTALINTEREST + PMTINTERESTARRAY[k], stored to the cent.
        fits = work.totalInterest.storeSum(work.totalInterest, work.pmtInterestArray[k]);
    }
    return CalcOutcome::done();
}

void yearSums(const LoanRecord& mov, WorkingStorage& work) {
    // The periods run on across the years: each year takes the next p of them.
    int period = 1;
    const int years = std::min<int>(mov.termYears(), kMaxLoanYears);
    for (int y = 1; y <= years; ++y) {
        work.yearInterest[y] = StoredDecimal<15, 2>();
        work.yearPrincipal[y] = StoredDecimal<15, 2>();
        // Decimal division, then REAL.
        const double p =
            (Decimal::fromInteger(work.noPayments) / Decimal::fromInteger(mov.termYears()))
                .toReal();
        for (double counter = 0.0; counter < p && period <= kMaxPeriods;) {
            counter += 1.0;
            const int k = period;
            // Decimal, each stored to the cent. A year holds at most 1560 payments of at most 9
            // integer digits: its 13 integer digits cannot overflow.
            [[maybe_unused]] const bool interestFits =
                work.yearInterest[y].storeSum(work.yearInterest[y], work.pmtInterestArray[k]);
            [[maybe_unused]] const bool paymentsFit =
                work.yearPrincipal[y].storeSum(work.yearPrincipal[y], mov.pmtArrayStored(k));
            ++period;
        }
    }
}

} // namespace quillon
