// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization table's lines, each row a run of pictured values separated by fixed blanks.
#include "report/amort_writer.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "core/rate_step.hpp"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

const char* const kYearlyHeader = "Year     Payment    Interest     Princ. Paid   Princ. Remaining";
const char* const kByDateHeader =
    "Date        Payment    Interest     Princ. Paid   Princ. Remaining";
const char* const kByNumberHeader =
    "Payment#    Payment    Interest     Princ. Paid   Princ. Remaining";

bool isZero(double value) {
    return value == 0.0 || std::fabs(value) < 0x1p-50;
}

// The table's columns, each picture read once.
struct Columns {
    NumericPicture number = *NumericPicture::compile("n4");
    NumericPicture payment = *NumericPicture::compile("n13.2");
    NumericPicture interest = *NumericPicture::compile("n11.2");
    NumericPicture yearInterest = *NumericPicture::compile("n15.2");
    NumericPicture principalPaid = *NumericPicture::compile("n(11.2)");
    NumericPicture balance = *NumericPicture::compile("n15.2");
    // A rate change's rate: the rate entry's picture, as wide as a rate of 3 places can be.
    NumericPicture rate = *NumericPicture::compile("N8.3");
};

const Columns& columns() {
    static const Columns compiled;
    return compiled;
}

void trimTrailingBlanks(std::string& line) {
    line.resize(trimmedRight(line).size());
}

// Payment, interest, principal paid (payment - interest, decimal) and the balance after it.
// The decimals are taken in their units, so the difference is exact in integers too.
template <int N1, int D1, int N2, int D2>
void appendFigures(std::string& row, const StoredDecimal<N1, D1>& payment,
                   const StoredDecimal<N2, D2>& interest, const NumericPicture& interestColumn,
                   std::size_t interestGap, double remaining) {
    constexpr int places = std::max(D1, D2);
    const std::int64_t paid =
        roundUnits(payment.units(), D1, places) - roundUnits(interest.units(), D2, places);
    const Columns& column = columns();
    column.payment.appendUnits(row, payment.units(), D1);
    row += ' ';
    interestColumn.appendUnits(row, interest.units(), D2);
    row.append(interestGap, ' ');
    column.principalPaid.appendUnits(row, paid, places);
    row.append(4, ' ');
    column.balance.appendReal(row, remaining);
}

// Room for the longest row, so that each is allocated once.
constexpr std::size_t kRowCapacity = 72;

// The line of a rate change the pass applied; in the yearly form with the payment it starts at.
std::string rateChangeLine(const RateStep& step, bool yearly) {
    const Columns& column = columns();
    std::string line = "Rate Change = ";
    line.reserve(kRowCapacity);
    column.rate.appendUnits(line, step.rate.units(), AnnualRate::field.places);
    line += " %   Payment = ";
    column.payment.appendUnits(line, step.paymentUnits, 2);
    if (yearly) {
        line += "   from payment " + std::to_string(step.period);
    }
    return line;
}

// Adds the lines of the applied rate changes of periods first .. last, as the pass left them in
// period order, one at most for each period.
void addRateChangeLines(const WorkingStorage& work, std::int64_t first, std::int64_t last,
                        bool yearly, AmortText& text) {
    for (const RateStep& step : work.rateSteps) {
        if (step.applied && step.period >= first && step.period <= last) {
            text.rateChangeLines.push_back(static_cast<int>(text.lines.size()));
            text.lines.push_back(rateChangeLine(step, yearly));
        }
    }
}

void addPeriodRows(const LoanRecord& mov, const WorkingStorage& work, AmortForm form,
                   AmortText& text) {
    std::vector<std::string>& lines = text.lines;
    const int last = std::min(work.noPayments, kMaxPeriods);
    const Columns& column = columns();
    for (int k = 1; k <= last; ++k) {
        if (!work.rateSteps.empty()) {
            addRateChangeLines(work, k, k, false, text);
        }
        std::string row;
        row.reserve(kRowCapacity);
        if (form == AmortForm::ByDate) {
            row += formatInteger(work.dateArray[k], "d13-");
            row += ' ';
        } else {
            column.number.appendInteger(row, work.payArray[k]);
            row.append(2, ' ');
        }
        appendFigures(row, mov.pmtArrayStored(k), work.pmtInterestArray[k], column.interest, 5,
                      work.principalArray[k + 1]);
        lines.push_back(std::move(row));
        if (isZero(work.principalArray[k + 1])) {
            break;
        }
    }
}

void addYearRows(const LoanRecord& mov, const WorkingStorage& work, AmortText& text) {
    std::vector<std::string>& lines = text.lines;
    const int years = std::min<int>(mov.termYears(), kMaxLoanYears);
    if (years < 1) {
        return;
    }
    // Periods per year: decimal division, truncated.
    const Decimal perYear =
        (Decimal::fromInteger(work.noPayments) / Decimal::fromInteger(mov.termYears())).truncated();
    const std::int64_t q = perYear.toUnits(0).value_or(0);
    const Columns& column = columns();
    for (int y = 1; y <= years; ++y) {
        const std::int64_t after = std::min<std::int64_t>(y * q + 1, kMaxPeriods + 1);
        const double remaining = work.principalArray[static_cast<int>(after)];
        addRateChangeLines(work, (y - 1) * q + 1, y * q, true, text);
        std::string row;
        row.reserve(kRowCapacity);
        column.number.appendInteger(row, y);
        row.append(2, ' ');
        appendFigures(row, work.yearPrincipal[y], work.yearInterest[y], column.yearInterest, 5,
                      remaining);
        lines.push_back(std::move(row));
        if (isZero(remaining)) {
            break;
        }
    }
}

} // namespace

AmortForm amortForm(const LoanRecord& mov, bool yearly) {
    if (yearly) {
        return AmortForm::Yearly;
    }
    return sameText(mov.payCycle(), "Monthly") ? AmortForm::ByDate : AmortForm::ByNumber;
}

AmortText amortText(const LoanRecord& mov, const WorkingStorage& work, bool yearly) {
    AmortText text;
    std::vector<std::string>& lines = text.lines;
    lines.reserve(static_cast<std::size_t>(std::clamp(work.noPayments, 0, kMaxPeriods)) + 6 +
                  work.rateSteps.size());
    lines.push_back("Starting Principal = " + formatReal(work.principalArray[1], "n15.2"));
    lines.emplace_back();
    const AmortForm form = amortForm(mov, yearly);
    switch (form) {
    case AmortForm::Yearly:
        lines.emplace_back(kYearlyHeader);
        addYearRows(mov, work, text);
        break;
    case AmortForm::ByDate:
        lines.emplace_back(kByDateHeader);
        addPeriodRows(mov, work, form, text);
        break;
    case AmortForm::ByNumber:
        lines.emplace_back(kByNumberHeader);
        addPeriodRows(mov, work, form, text);
        break;
    }
    lines.emplace_back();
    lines.push_back("Total Interest:  " + formatDecimal(work.totalInterest.value(), "n15.2"));
    for (std::string& line : lines) {
        trimTrailingBlanks(line);
    }
    return text;
}

std::vector<std::string> amortLines(const LoanRecord& mov, const WorkingStorage& work,
                                    bool yearly) {
    return amortText(mov, work, yearly).lines;
}

} // namespace quillon
