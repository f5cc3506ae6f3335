// SPDX-License-Identifier: GPL-3.0-or-later
// The loan's totals and its plain schedule, each from the calculation and the report pass the
// amortization table runs, on copies of the loan and its working storage.
#include "report/loan_totals.hpp"

#include "core/calculate.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"
#include "report/report_pass.hpp"
#include "report/schedule_rows.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quillon {

namespace {

Decimal integer(std::int64_t value) {
    return Decimal::fromInteger(value);
}

// The calculation and the report pass, as the amortization command runs them. `mov` and `work`
// are the caller's copies.
CalcOutcome walk(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                 const RateChanges& rateChanges) {
    if (CalcOutcome calculated = calculate(mov, work, clock, rateChanges); !calculated.ok()) {
        return calculated;
    }
    return reportPass(mov, work);
}

// The totals a walk left.
void walkedTotals(const LoanRecord& mov, const WorkingStorage& work, ScheduleTotals& totals) {
    totals.payment = work.payment;
    totals.totalInterest = work.totalInterest;
    // Decimal, exact in cents: a sum of at most 1560 amounts of 11 digits always fits 15 digits,
    // and so 64 bits.
    std::int64_t paidCents = 0;
    const int last = std::min(work.noPayments, kMaxPeriods);
    for (int k = 1; k <= last; ++k) {
        paidCents += mov.pmtArrayUnits(k);
    }
    [[maybe_unused]] const bool fits = totals.totalPaid.store(Decimal::fromUnits(paidCents, 2));
    totals.noPayments = work.noPayments == 0 ? 0 : mov.payoffPeriod();
    totals.payoffDate = work.payoffDate;
    totals.lastPaymentDate = lastPaymentDate(mov, work);
}

// Decimal: PAYMENT x S / 12 + PMI + TAXES / 12 + INSURANCE, stored to the cent. S payments a
// year make a year's payments, whatever the cycle; the escrow items are monthly amounts but
// the taxes, which are yearly. The PMI is left out once it has ended.
CalcOutcome monthlyOutlayOf(const LoanRecord& mov, const StoredDecimal<11, 2>& payment,
                            int periodsPerYear, bool pmiEnded, StoredDecimal<11, 2>& outlay) {
    const Decimal pmi = pmiEnded ? Decimal() : mov.pmi();
    const Decimal month = payment.value() * integer(periodsPerYear) / integer(12) + pmi +
                          mov.taxes() / integer(12) + mov.insurance();
    if (!outlay.store(month)) {
        return CalcOutcome::refused(
            userText("Calculation", "The monthly outlay is too large to show."));
    }
    return CalcOutcome::done();
}

// The calendar years of a walked schedule. Without a home value the PMI never ends, and every
// payment carries it.
std::vector<CalendarYear> calendarYearsOfWalk(const LoanRecord& mov, const WorkingStorage& work,
                                              const ScheduleTotals& plain, const PmiEnd& pmi) {
    if (mov.firstPaymentDate() == 0) {
        return {};
    }
    const std::vector<ScheduleRow> rows = scheduleRows(mov, work, false);
    const std::int32_t pmiPayments =
        pmi.applies ? pmi.pmiPeriods : static_cast<std::int32_t>(rows.size());
    return calendarYears(mov, rows, plain.payment.value(), pmiPayments);
}

} // namespace

namespace {

// The totals of a loan `calculate` has just computed into `loan` and `loanWork`, copies the caller
// owns: its plain schedule starts from a copy of them, then they are walked in place.
LoanTotals totalsOfCalculatedCopy(LoanRecord& loan, WorkingStorage& loanWork, const Clock& clock,
                                  const HomeValue& homeValue, const RateChanges& rateChanges,
                                  CalendarYearFigures calendarYears) {
    LoanTotals result;
    auto plain = std::make_unique<LoanRecord>(loan);
    auto plainWork = std::make_unique<WorkingStorage>(loanWork);
    if (CalcOutcome walked = reportPass(loan, loanWork); !walked.ok()) {
        result.outcome = std::move(walked);
        return result;
    }
    walkedTotals(loan, loanWork, result.schedule);
    result.periodsPerYear = scheduledPeriodsPerYear(loan);

    if (CalcOutcome done = makePlainSchedule(*plain, *plainWork, clock, rateChanges); !done.ok()) {
        result.outcome = std::move(done);
        return result;
    }
    walkedTotals(*plain, *plainWork, result.plain);
    result.pmi = pmiEndOfSchedules(loan, loanWork, *plain, *plainWork, homeValue);
    if (calendarYears == CalendarYearFigures::included) {
        result.calendarYears = calendarYearsOfWalk(loan, loanWork, result.plain, result.pmi);
    }

    if (CalcOutcome done =
            monthlyOutlayOf(loan, result.schedule.payment, result.periodsPerYear,
                            result.pmi.endedBeforeCurrentPeriod, result.monthlyOutlay);
        !done.ok()) {
        result.outcome = std::move(done);
        return result;
    }

    // Decimal, exact: both totals have two places and at most 15 digits.
    [[maybe_unused]] const bool fits = result.interestSaved.store(
        result.plain.totalInterest.value() - result.schedule.totalInterest.value());
    result.paymentsSaved = result.plain.noPayments - result.schedule.noPayments;
    return result;
}

} // namespace

LoanTotals loanTotals(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                      const HomeValue& homeValue, const RateChanges& rateChanges) {
    // The working copies are large (every period's figures): kept off the stack.
    auto loan = std::make_unique<LoanRecord>(mov);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    if (CalcOutcome calculated = calculate(*loan, *loanWork, clock, rateChanges);
        !calculated.ok()) {
        LoanTotals refused;
        refused.outcome = std::move(calculated);
        return refused;
    }
    return totalsOfCalculatedCopy(*loan, *loanWork, clock, homeValue, rateChanges,
                                  CalendarYearFigures::included);
}

LoanTotals calculatedLoanTotals(const LoanRecord& calculated, const WorkingStorage& work,
                                const Clock& clock, const HomeValue& homeValue,
                                const RateChanges& rateChanges, CalendarYearFigures calendarYears) {
    auto loan = std::make_unique<LoanRecord>(calculated);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    return totalsOfCalculatedCopy(*loan, *loanWork, clock, homeValue, rateChanges, calendarYears);
}

CalcOutcome makePlainSchedule(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                              const RateChanges& rateChanges) {
    [[maybe_unused]] const bool zero = mov.setExtraPayment(Decimal());
    if (CalcOutcome done = calculate(mov, work, clock, rateChanges); !done.ok()) {
        return done;
    }
    fillNewPmtTable(mov, work);
    return walk(mov, work, clock, rateChanges);
}

std::string paymentsAsDuration(std::int32_t payments, int periodsPerYear) {
    // One and many are worded apart, as languages count them differently.
    const auto counted = [](std::int64_t count, const char* one, const char* many) {
        return count == 1 ? userText("Duration", one)
                          : fillText(userText("Duration", many), {std::to_string(count)});
    };
    const auto weeks = [&counted](std::int64_t n) {
        return counted(n, textId("Duration", "1 week"), textId("Duration", "%1 weeks"));
    };
    const auto monthsText = [&counted](std::int64_t n) {
        return counted(n, textId("Duration", "1 month"), textId("Duration", "%1 months"));
    };
    const auto yearsText = [&counted](std::int64_t n) {
        return counted(n, textId("Duration", "1 year"), textId("Duration", "%1 years"));
    };
    const std::int64_t count = std::abs(static_cast<std::int64_t>(payments));
    if (periodsPerYear == 52) {
        return weeks(count);
    }
    // Whole months the payments span: payments x 12 / S, truncated.
    const std::int64_t months = count * 12 / std::max(periodsPerYear, 1);
    if (months == 0) {
        return userText("Duration", "less than a month");
    }
    const std::int64_t years = months / 12;
    const std::int64_t rest = months % 12;
    if (years == 0) {
        return monthsText(rest);
    }
    return rest == 0 ? yearsText(years) : yearsText(years) + " " + monthsText(rest);
}

} // namespace quillon
