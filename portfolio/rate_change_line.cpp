// SPDX-License-Identifier: GPL-3.0-or-later
// The line under the payment of a loan whose rate changes.
#include "portfolio/rate_change_line.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "core/rate_steps.hpp"
#include "report/schedule_rows.hpp"

namespace quillon {

namespace {

// A picture's output without the blanks that pad it to its width.
std::string unpadded(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : std::string(trimmedRight(text.substr(first)));
}

// "01/2030", or "payment 61" for a loan without a first-payment date.
std::string whenPeriodStarts(const LoanRecord& mov, std::int32_t period) {
    const DateNumber date = paymentDate(mov, period);
    if (date == 0) {
        return "payment " + std::to_string(period);
    }
    return unpadded(formatInteger(date, "d14"));
}

} // namespace

std::string rateChangeLine(const LoanRecord& mov, const WorkingStorage& work) {
    const RateStep* next = nullptr;
    const RateStep* last = nullptr;
    for (const RateStep& step : work.rateSteps) {
        if (!step.applied) {
            continue;
        }
        last = &step;
        if (next == nullptr && step.period > mov.todayIndex()) {
            next = &step;
        }
    }
    if (last == nullptr) {
        return {};
    }
    const RateStep& shown = next != nullptr ? *next : *last;
    const HighestPayment highest = highestRegularPayment(work);
    // The rate as the rate entry shows it, to its 3 places.
    const std::string rate = unpadded(formatUnits(shown.rate.units(), 3, "n10.3"));
    return "From " + whenPeriodStarts(mov, shown.period) + ": " +
           amountInText(Decimal::fromUnits(shown.paymentUnits, 2)) + " at " + rate +
           " %; highest " + amountInText(highest.payment.value()) + " from " +
           whenPeriodStarts(mov, highest.period);
}

} // namespace quillon
