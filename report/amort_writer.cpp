// The amortization table's lines, each row a run of pictured values separated by fixed blanks.
#include "report/amort_writer.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"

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

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

std::string withoutTrailingBlanks(std::string line) {
    line.resize(trimmedRight(line).size());
    return line;
}

// Payment, interest, principal paid (payment - interest, decimal) and the balance after it.
// The decimals are taken in their units, so the difference is exact in integers too.
template <int N1, int D1, int N2, int D2>
std::string figures(const StoredDecimal<N1, D1>& payment, const StoredDecimal<N2, D2>& interest,
                    std::string_view interestPicture, std::size_t interestGap, double remaining) {
    constexpr int places = D1 > D2 ? D1 : D2;
    const std::int64_t paid =
        roundUnits(payment.units(), D1, places) - roundUnits(interest.units(), D2, places);
    std::string row = formatUnits(payment.units(), D1, "n13.2");
    row += blanks(1);
    row += formatUnits(interest.units(), D2, interestPicture);
    row += blanks(interestGap);
    row += formatUnits(paid, places, "n(11.2)");
    row += blanks(4);
    row += formatReal(remaining, "n15.2");
    return row;
}

void addPeriodRows(const LoanRecord& mov, const WorkingStorage& work, AmortForm form,
                   std::vector<std::string>& lines) {
    const int last = std::min(work.noPayments, kMaxPeriods);
    for (int k = 1; k <= last; ++k) {
        std::string row = form == AmortForm::ByDate
                              ? formatInteger(work.dateArray[k], "d13-") + blanks(1)
                              : formatInteger(work.payArray[k], "n4") + blanks(2);
        row += figures(mov.pmtArrayStored(k), work.pmtInterestArray[k], "n11.2", 5,
                       work.principalArray[k + 1]);
        lines.push_back(std::move(row));
        if (isZero(work.principalArray[k + 1])) {
            break;
        }
    }
}

void addYearRows(const LoanRecord& mov, const WorkingStorage& work,
                 std::vector<std::string>& lines) {
    const int years = std::min<int>(mov.category(), kMaxLoanYears);
    if (years < 1) {
        return;
    }
    // Periods per year: decimal division, truncated.
    const Decimal perYear =
        (Decimal::fromInteger(work.noPayments) / Decimal::fromInteger(mov.category())).truncated();
    const std::int64_t q = perYear.toUnits(0).value_or(0);
    for (int y = 1; y <= years; ++y) {
        const std::int64_t after = std::min<std::int64_t>(y * q + 1, kMaxPeriods + 1);
        const double remaining = work.principalArray[static_cast<int>(after)];
        std::string row = formatInteger(y, "n4") + blanks(2);
        row += figures(work.yearPrincipal[y], work.yearInterest[y], "n15.2", 5, remaining);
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

std::vector<std::string> amortLines(const LoanRecord& mov, const WorkingStorage& work,
                                    bool yearly) {
    std::vector<std::string> lines;
    lines.push_back("Starting Principal = " + formatReal(work.principalArray[1], "n15.2"));
    lines.emplace_back();
    const AmortForm form = amortForm(mov, yearly);
    switch (form) {
    case AmortForm::Yearly:
        lines.emplace_back(kYearlyHeader);
        addYearRows(mov, work, lines);
        break;
    case AmortForm::ByDate:
        lines.emplace_back(kByDateHeader);
        addPeriodRows(mov, work, form, lines);
        break;
    case AmortForm::ByNumber:
        lines.emplace_back(kByNumberHeader);
        addPeriodRows(mov, work, form, lines);
        break;
    }
    lines.emplace_back();
    lines.push_back("Total Interest:  " + formatDecimal(work.totalInterest.value(), "n15.2"));
    for (std::string& line : lines) {
        line = withoutTrailingBlanks(std::move(line));
    }
    return lines;
}

} // namespace quillon
