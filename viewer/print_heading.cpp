// SPDX-License-Identifier: GPL-3.0-or-later
// The heading of a printed amortization table (see print_heading.hpp).
#include "viewer/print_heading.hpp"

#include "core/date_number.hpp"
#include "core/loan_record.hpp"
#include "core/pictures.hpp"

namespace quillon {
namespace {

// Builds the heading of a printout from the loan record and the clock. Each value is turned to
// text and trimmed, so padding does not widen the gaps in the header line.
QString shown(std::string_view text) {
    return QString::fromStdString(std::string(text)).trimmed();
}

} // namespace

PrintHeading printHeading(const LoanRecord& mov, const Clock& clock) {
    const QString name = shown(mov.title());
    // The five texts go into one arg call, which fills the places in a single pass: a loan name
    // that itself holds "%2" is printed as it stands.
    const QString header =
        QStringLiteral("%1   Rate %2%   Term %3 years   Pay Cycle %4   Printed %5")
            .arg(name, shown(formatDecimal(mov.annualRate(), "N10.3")),
                 shown(formatInteger(mov.termYears(), "n5")), shown(mov.payCycle()),
                 shown(formatInteger(today(clock), "D2")));
    return PrintHeading{.documentName = documentNameFor(name), .header = header, .columns = {}};
}

} // namespace quillon
