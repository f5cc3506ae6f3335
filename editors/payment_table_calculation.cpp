// SPDX-License-Identifier: GPL-3.0-or-later
// The payment-table recalculation: the shared schedule pass and the labels of the grid.
#include "editors/payment_table_calculation.hpp"

#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "core/schedule_pass.hpp"
#include "core/user_text.hpp"

#include <array>
#include <string>

namespace quillon {
namespace {

// Recalculates a payment table and words its labels, both from the loan record. The schedule pass
// runs first, up to period 360 or the loan's last period, and the labels follow even when the pass
// refuses. Grid labels and spoken cell names count from the month of the first payment, so both
// place a period in the same calendar month.
constexpr int kMonthlyLastPeriod = 360;
constexpr std::size_t kMonthLabelWidth = 10;

// The months as the table heads its rows, in the user's language.
constexpr std::array<const char*, 12> kMonthHeadings{
    textId("Months", "January"), textId("Months", "February"), textId("Months", "March"),
    textId("Months", "April"),   textId("Months", "May"),      textId("Months", "June"),
    textId("Months", "July"),    textId("Months", "August"),   textId("Months", "September"),
    textId("Months", "October"), textId("Months", "November"), textId("Months", "December")};

} // namespace

CalcOutcome paymentTableCalculation(const PaymentTableLayout& layout, LoanRecord& mov,
                                    WorkingStorage& work, PaymentTableLabels& labels) {
    const int last = layout.passEnd == PassEnd::period360 ? kMonthlyLastPeriod : work.noPayments;
    CalcOutcome outcome = schedulePass(mov, work, last);
    work.oldPayoff = mov.payoffPeriod();
    if (layout.headings != Headings::fixedTexts) {
        setPaymentTableLabels(mov, labels, layout.yearLabelCount());
    }
    return outcome;
}

void setPaymentTableLabels(const LoanRecord& mov, PaymentTableLabels& labels, int yearCount) {
    const int firstYear = year(mov.firstPaymentDate());
    for (int n = 1; n <= yearCount; ++n) {
        labels.year[n] = firstYear + n - 1;
    }
    const int firstMonth = month(mov.firstPaymentDate());
    // The digits stand only when the month is out of range, as 0 without a date; otherwise the
    // loop below overwrites them with a name.
    labels.month[1] = padded(std::to_string(firstMonth), kMonthLabelWidth);
    if (firstMonth < 1 || firstMonth > 12) {
        return;
    }
    for (int j = 1; j <= 12; ++j) {
        // Both numbers count from 1, hence the 2 taken off before the remainder: with a first
        // payment in November, row 3 gives (11 + 3 - 2) % 12 + 1 = 1, January.
        const int calendarMonth = (firstMonth + j - 2) % 12 + 1;
        labels.month[j] =
            padded(userText("Months", kMonthHeadings[static_cast<std::size_t>(calendarMonth - 1)]),
                   kMonthLabelWidth);
    }
}

std::string paymentCellName(const LoanRecord& mov, int periodsPerYear, int period) {
    const DateNumber first = mov.firstPaymentDate();
    const int firstMonth = month(first);
    if (periodsPerYear != 12 || first == 0 || firstMonth < 1 || firstMonth > 12) {
        return fillText(userText("PaymentTableWindow", "Payment of period %1"),
                        {std::to_string(period)});
    }
    // Months are counted from January of the first year. A first payment in March 2025 and period
    // 37 give 2 + 36 = 38: 38 % 12 + 1 is March, and 38 / 12 adds 3 years, 2028.
    const int monthsFromJanuary = firstMonth - 1 + period - 1;
    return fillText(userText("PaymentTableWindow", "%1 %2 payment"),
                    {monthName(monthsFromJanuary % 12 + 1),
                     std::to_string(year(first) + monthsFromJanuary / 12)});
}

} // namespace quillon
