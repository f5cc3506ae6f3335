// SPDX-License-Identifier: GPL-3.0-or-later
// The PMI end from the balances of the walked schedules, and its lines.
#include "report/pmi_end.hpp"

#include "core/pay_cycle.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillon {

namespace {

constexpr std::int64_t kEndPercent = 78;
constexpr std::int64_t kCancelPercent = 80;

// Periods that carry a payment after a walk: the payoff period (NOPAYMENTS when the balance
// never clears), none without periods.
std::int32_t paidPeriods(const LoanRecord& loan, const WorkingStorage& work) {
    return work.noPayments == 0 ? 0 : std::clamp(loan.payoffPeriod(), 0, kMaxPeriods);
}

// The balance after period k's payment in cents, rounded as the table's "Princ. Remaining".
std::int64_t balanceCents(const WorkingStorage& work, std::int32_t k) {
    StoredDecimal<15, 2> balance;
    // A balance beyond 15 digits saturates, which is as far above any home value as it needs.
    [[maybe_unused]] const bool fits = balance.storeReal(work.principalArray[k + 1]);
    return balance.units();
}

// The first period before the final payment whose balance is at most `percent` of the home
// value: B x 100 <= percent x V, both in cents (at most 10^17 and 78 x 10^15: no overflow).
PmiPeriod firstAtMost(const LoanRecord& loan, const WorkingStorage& work,
                      const HomeValue& homeValue, std::int64_t percent) {
    const std::int64_t limit = percent * homeValue.units();
    const std::int32_t paid = paidPeriods(loan, work);
    for (std::int32_t k = 0; k < paid; ++k) {
        if (balanceCents(work, k) * 100 <= limit) {
            return PmiPeriod{.reached = true, .period = k, .date = paymentDate(loan, k)};
        }
    }
    return {};
}

// Decimal: PMI x 12 x n / S, stored to the cent. At most 1560 periods of an 11-digit monthly
// amount always fit 15 digits.
StoredDecimal<15, 2> pmiOf(const LoanRecord& loan, std::int32_t periods) {
    const Decimal periodsAsMonths =
        Decimal::fromInteger(static_cast<std::int64_t>(periods) * 12) /
        Decimal::fromInteger(std::max(scheduledPeriodsPerYear(loan), 1));
    StoredDecimal<15, 2> cost;
    [[maybe_unused]] const bool fits = cost.store(loan.pmi() * periodsAsMonths);
    return cost;
}

std::string monthText(DateNumber date) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02d/%04d", month(date), year(date));
    return text.data();
}

// "03/2031", or the payment's number for a loan without a first payment date, said as
// `numbered` words it ("payment %1", "with payment %1").
std::string periodText(const PmiPeriod& period, const char* numbered) {
    if (period.date != 0) {
        return monthText(period.date);
    }
    return fillText(userText("PmiEnd", numbered), {std::to_string(period.period)});
}

const char* const kPayment = textId("PmiEnd", "payment %1");
const char* const kWithPayment = textId("PmiEnd", "with payment %1");

// Whether a cancellation comes while the loan still pays PMI.
bool cancelsSooner(const PmiEnd& pmi) {
    return pmi.cancellation.reached && pmi.cancellation.period < pmi.pmiPeriods;
}

std::string cancellationPart(const PmiEnd& pmi) {
    if (!cancelsSooner(pmi)) {
        return {};
    }
    if (pmi.cancellation.period == 0) {
        return userText("PmiEnd", "; can be cancelled from the start");
    }
    return fillText(userText("PmiEnd", "; can be cancelled from %1"),
                    {periodText(pmi.cancellation, kPayment)});
}

} // namespace

std::optional<std::string> invalidHomeValue(const HomeValue& homeValue) {
    if (homeValue.units() < 0) {
        return userText("PmiEnd", "The home value must not be negative.");
    }
    return std::nullopt;
}

PmiEnd pmiEndOfSchedules(const LoanRecord& loan, const WorkingStorage& loanWork,
                         const LoanRecord& plain, const WorkingStorage& plainWork,
                         const HomeValue& homeValue) {
    PmiEnd result;
    result.applies = isGiven(homeValue) && loan.pmi() > Decimal();
    if (!result.applies) {
        return result;
    }
    // The plain schedule keeps the loan's first payment and cycle, so its dates are the loan's.
    result.automaticEnd = firstAtMost(plain, plainWork, homeValue, kEndPercent);
    result.cancellation = firstAtMost(loan, loanWork, homeValue, kCancelPercent);
    const std::int32_t paid = paidPeriods(loan, loanWork);
    result.pmiPeriods =
        result.automaticEnd.reached ? std::min(result.automaticEnd.period, paid) : paid;
    result.totalPmi = pmiOf(loan, result.pmiPeriods);
    result.plainPmiPeriods =
        result.automaticEnd.reached ? result.automaticEnd.period : paidPeriods(plain, plainWork);
    result.plainTotalPmi = pmiOf(plain, result.plainPmiPeriods);
    if (cancelsSooner(result)) {
        result.pmiSaved = pmiOf(loan, result.pmiPeriods - result.cancellation.period);
    }
    // MOV:ISBN is the period whose payment comes next; before the first payment it is 1 or
    // less, and the first payment comes next. Without a first payment date it counts from day 0
    // and says nothing of today: such a loan has not started.
    const std::int32_t current = std::max(loan.todayIndex(), 1);
    result.endedBeforeCurrentPeriod = result.automaticEnd.reached && loan.firstPaymentDate() != 0 &&
                                      current > result.automaticEnd.period;
    return result;
}

PmiEnd pmiEnd(const LoanRecord& mov, const WorkingStorage& work, const HomeValue& homeValue,
              const Clock& clock) {
    return loanTotals(mov, work, clock, homeValue).pmi;
}

StoredDecimal<11, 2> shownTotalPayment(const LoanRecord& mov, const WorkingStorage& work,
                                       const PmiEnd& pmi) {
    if (!pmi.endedBeforeCurrentPeriod) {
        return work.totalPayment;
    }
    // Decimal: PAYMENT + TAXES / 12 + INSURANCE, stored to the cent: the total payment's own
    // formula without the PMI, which is above 0 and so leaves a smaller figure that fits.
    StoredDecimal<11, 2> total;
    [[maybe_unused]] const bool fits = total.store(
        work.payment.value() + mov.taxes() / Decimal::fromInteger(12) + mov.insurance());
    return total;
}

std::string pmiEndLine(const LoanRecord& mov, const PmiEnd& pmi) {
    if (!pmi.applies) {
        return {};
    }
    if (pmi.automaticEnd.reached && pmi.automaticEnd.period == 0) {
        return userText("PmiEnd",
                        "No PMI is due: the loan starts at or below 78 % of the home's value");
    }
    if (pmi.endedBeforeCurrentPeriod) {
        return fillText(userText("PmiEnd", "PMI ended %1 (78 % of the home's value); it is no "
                                           "longer in the total payment"),
                        {periodText(pmi.automaticEnd, kWithPayment)});
    }
    if (pmi.automaticEnd.reached && pmi.pmiPeriods < pmi.automaticEnd.period &&
        pmi.pmiPeriods > 0) {
        const PmiPeriod last{
            .reached = true, .period = pmi.pmiPeriods, .date = paymentDate(mov, pmi.pmiPeriods)};
        return fillText(userText("PmiEnd", "PMI ends with the loan's last payment, %1%2"),
                        {periodText(last, kPayment), cancellationPart(pmi)});
    }
    if (pmi.automaticEnd.reached) {
        return fillText(userText("PmiEnd", "PMI ends %1 (78 % of the home's value)%2"),
                        {periodText(pmi.automaticEnd, kWithPayment), cancellationPart(pmi)});
    }
    return fillText(userText("PmiEnd", "PMI does not end within the term%1"),
                    {cancellationPart(pmi)});
}

std::string pmiSavedLine(const PmiEnd& pmi) {
    if (!pmi.applies || pmi.pmiSaved.units() == 0) {
        return {};
    }
    const bool byAutomaticEnd =
        pmi.automaticEnd.reached && pmi.pmiPeriods == pmi.automaticEnd.period;
    const std::string from = pmi.cancellation.period == 0 ? userText("PmiEnd", "the start")
                                                          : periodText(pmi.cancellation, kPayment);
    return fillText(byAutomaticEnd ? userText("PmiEnd", "Cancelling PMI from %1 saves %2: its "
                                                        "payments from then to the automatic end")
                                   : userText("PmiEnd", "Cancelling PMI from %1 saves %2: its "
                                                        "payments from then to the loan's last "
                                                        "payment"),
                    {from, amountInText(pmi.pmiSaved.value())});
}

} // namespace quillon
