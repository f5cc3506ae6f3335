// SPDX-License-Identifier: GPL-3.0-or-later
// Each loan computed as calc computes it, on copies, then set against the first.
#include "report/loan_comparison.hpp"

#include "core/calculate.hpp"
#include "core/fixed_text.hpp"
#include "core/rate_steps.hpp"
#include "core/user_text.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace quillon {

namespace {

// One and many are worded apart, as languages count them differently.
std::string counted(std::int64_t count, const char* one, const char* many) {
    // Only a count of exactly 1 takes the singular text, which has no placeholder to fill; 0 goes
    // through the plural and reads "0 months".
    return count == 1 ? userText("Duration", one)
                      : fillText(userText("Duration", many), {std::to_string(count)});
}

std::string yearsText(std::int64_t years) {
    return counted(years, textId("Duration", "1 year"), textId("Duration", "%1 years"));
}

std::string monthsText(std::int64_t months) {
    return counted(months, textId("Duration", "1 month"), textId("Duration", "%1 months"));
}

// What a loan is, whether or not it can be calculated.
LoanFigures givenFigures(const LoanRecord& mov) {
    // Only the loan's own inputs are set here. The computed figures keep their defaults, which is
    // all a refused loan ever shows.
    LoanFigures f;
    f.name = std::string(trimmedRight(mov.title()));
    f.amount = mov.amount();
    f.rate = mov.annualRate();
    f.term = mov.termYears();
    f.payCycle = std::string(trimmedRight(mov.payCycle()));
    f.compounding = std::string(trimmedRight(mov.compound()));
    f.extraPayment = mov.extraPayment();
    return f;
}

} // namespace

ComparedLoan compareFigures(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                            const HomeValue& homeValue, const RateChanges& rateChanges) {
    // The working copies are large (every period's figures): kept off the stack.
    auto loan = std::make_unique<LoanRecord>(mov);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    // The calculation writes into both copies, so the caller's record and storage stay as they
    // were even when it refuses.
    if (CalcOutcome calculated = calculate(*loan, *loanWork, clock, rateChanges);
        !calculated.ok()) {
        ComparedLoan refused;
        // Taken from the caller's record, not from the copy the refused calculation has worked on.
        refused.figures = givenFigures(mov);
        refused.outcome = std::move(calculated);
        return refused;
    }
    return comparedCalculatedLoan(
        *loan, *loanWork, calculatedLoanTotals(*loan, *loanWork, clock, homeValue, rateChanges));
}

ComparedLoan comparedCalculatedLoan(const LoanRecord& calculated, const WorkingStorage& work,
                                    const LoanTotals& totals) {
    ComparedLoan compared;
    LoanFigures& f = compared.figures;
    f = givenFigures(calculated);
    // The given figures are already in place, so a loan refused by its totals still shows its
    // inputs, and setDifferences passes over it.
    if (!totals.outcome.ok()) {
        compared.outcome = totals.outcome;
        return compared;
    }
    f.payment = work.payment.value();
    f.monthlyOutlay = totals.monthlyOutlay.value();
    f.noPayments = totals.schedule.noPayments;
    f.periodsPerYear = totals.periodsPerYear;
    f.paidOff = totals.schedule.lastPaymentDate;
    f.totalInterest = totals.schedule.totalInterest.value();
    f.totalPaid = totals.schedule.totalPaid.value();
    // Starts from the loan's own rate, so steps can only raise it: a loan at 6 with applied steps
    // to 5 and 7 gives 7, while one with a step to 5 alone stays at 6 but still counts as
    // changing.
    f.highestRate = f.rate;
    for (const RateStep& step : work.rateSteps) {
        if (step.applied) {
            f.rateChanges = true;
            f.highestRate = std::max(f.highestRate, step.rate.value());
        }
    }
    const HighestPayment highest = highestRegularPayment(work);
    f.highestPayment = highest.payment.value();
    f.highestPaymentPeriod = highest.period;
    f.highestPaymentDate = paymentDate(calculated, highest.period);
    return compared;
}

void setDifferences(std::vector<ComparedLoan>& loans) {
    if (loans.empty()) {
        return;
    }
    const ComparedLoan& first = loans.front();
    for (std::size_t n = 1; n < loans.size(); ++n) {
        ComparedLoan& loan = loans[n];
        // Cleared before the check below, so a second run over the same loans leaves no old
        // difference on one that is now refused.
        loan.againstFirst.reset();
        if (!first.outcome.ok() || !loan.outcome.ok()) {
            continue;
        }
        const LoanFigures& a = first.figures;
        const LoanFigures& b = loan.figures;
        LoanDifference d;
        // Decimal, exact: differences of two-place amounts.
        d.totalInterest = b.totalInterest - a.totalInterest;
        d.totalPaid = b.totalPaid - a.totalPaid;
        d.monthlyOutlay = b.monthlyOutlay - a.monthlyOutlay;
        if (a.periodsPerYear == b.periodsPerYear) {
            d.payments = b.noPayments - a.noPayments;
        }
        // Integer, exact: the time of n payments at S a year is n / S years, so the difference
        // in months is 12 (nb Sa - na Sb) / (Sa Sb), truncated toward zero.
        const std::int64_t sa = std::max(a.periodsPerYear, 1);
        const std::int64_t sb = std::max(b.periodsPerYear, 1);
        // Widened to 64 bits before multiplying. With 360 payments at 12 a year against 650 at 26,
        // this is 650 * 12 - 360 * 26 = -1560, and 12 * -1560 / 312 gives -60 months: 25 years
        // against 30.
        const std::int64_t cross =
            std::int64_t{b.noPayments} * sa - std::int64_t{a.noPayments} * sb;
        d.payoffMonths = static_cast<std::int32_t>(12 * cross / (sa * sb));
        // Read from the undivided value, since the months may truncate to 0: 27 payments against
        // 26, both at 26 a year, give 0 months but sign 1.
        d.payoffTimeSign = cross < 0 ? -1 : cross > 0 ? 1 : 0;
        // A date of 0 means none, and subtracting it would give a meaningless number of days.
        if (a.paidOff != 0 && b.paidOff != 0) {
            d.payoffDays = b.paidOff - a.paidOff;
        }
        loan.againstFirst = d;
    }
}

std::string storedRateText(const Decimal& rate) {
    std::string text = rate.toFixed(10);
    const std::size_t point = text.find('.');
    std::size_t end = text.find_last_not_of('0');
    // The search stops at the point when all ten places are zeros, so zeros before it survive:
    // "10.0000000000" becomes "10". Stepping back once more drops the point itself.
    if (end == point) {
        --end;
    }
    return text.substr(0, end + 1);
}

std::string calendarSpan(DateNumber from, DateNumber to) {
    if (to < from) {
        std::swap(from, to);
    }
    int months = (year(to) - year(from)) * 12 + (month(to) - month(from));
    // The last month counts only once its day is reached: 31 January to 1 March is 2 months by
    // number, less 1. From one month up, leftover days are not shown.
    if (day(to) < day(from)) {
        --months;
    }
    // Less than a whole month is told in days: 31 January to 28 February gives 28 days.
    if (months <= 0) {
        const int days = to - from;
        return days == 0
                   ? userText("Duration", "the same day")
                   : counted(days, textId("Duration", "1 day"), textId("Duration", "%1 days"));
    }
    return monthsAsYears(months);
}

std::string monthsAsYears(std::int64_t months) {
    // The sign is dropped first, so -27 and 27 both read "2 years 3 months"; callers word the
    // direction themselves.
    months = months < 0 ? -months : months;
    const std::int64_t years = months / 12;
    const std::int64_t rest = months % 12;
    if (years == 0) {
        return monthsText(rest);
    }
    return rest == 0 ? yearsText(years) : yearsText(years) + " " + monthsText(rest);
}

} // namespace quillon
