// SPDX-License-Identifier: GPL-3.0-or-later
// The payment table's summary, in the words of the main window's totals and savings line.
#include "editors/payment_table_summary.hpp"

#include "core/date_number.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"
#include "portfolio/savings_line.hpp"
#include "report/loan_totals.hpp"

namespace quillon {
namespace {

// Strips blanks at both ends and keeps those inside: "  Mar 1, 2050 " has first 2 and last 12, so
// 11 characters from index 2 remain. Text of blanks alone, or none, gives an empty string.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

PaymentTableSummary paymentTableSummary(const LoanRecord& mov, const WorkingStorage& work,
                                        const Clock& clock, const RateChanges& rateChanges) {
    // One calculation feeds all four texts, so the savings line and the figures beside it describe
    // the same schedule.
    const LoanTotals totals = loanTotals(mov, work, clock, HomeValue(), rateChanges);
    if (!totals.outcome.ok()) {
        // The window shows the summary even after a refused calculation; the empty texts clear the
        // earlier figures from its other three labels.
        return {.payoff = {}, .payments = {}, .interest = {}, .savings = totals.outcome.reason()};
    }
    const ScheduleTotals& schedule = totals.schedule;
    PaymentTableSummary summary;
    // Without a first payment date the paid-off date counts from day 0 and means nothing.
    const DateNumber first = mov.firstPaymentDate();
    // Both bounds are inclusive. Only this text depends on the date: the payment count and
    // interest below are filled in either way.
    summary.payoff = first >= kFirstDateNumber && first <= kLastDateNumber
                         ? fillText(userText("PaymentTableWindow", "Paid off: %1"),
                                    {trimmed(formatInteger(schedule.payoffDate, "d14"))})
                         : userText("PaymentTableWindow", "Paid off: no first payment date");
    summary.payments = fillText(userText("PaymentTableWindow", "Payments: %1"),
                                {std::to_string(schedule.noPayments)});
    summary.interest = fillText(userText("PaymentTableWindow", "Total interest: %1"),
                                {amountInText(schedule.totalInterest.value())});
    summary.savings = savingsLine(totals);
    // An empty savings line is replaced, so a successful summary leaves no label blank.
    if (summary.savings.empty()) {
        summary.savings = userText("PaymentTableWindow", "No extra payments: the plain schedule");
    }
    return summary;
}

} // namespace quillon
