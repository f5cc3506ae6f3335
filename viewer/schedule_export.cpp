// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule's CSV for the viewer's Export.
#include "viewer/schedule_export.hpp"

#include "core/fixed_text.hpp"
#include "report/amortization.hpp"
#include "report/schedule_rows.hpp"

#include <memory>

namespace quillon {

// Makes the export by running the table's calculation again on private copies. The rows are taken
// from those same copies, so amortizationTable has to run first, and its refusal is passed on with
// no lines.
ScheduleCsv scheduleCsv(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                        bool yearly, const RateChanges& rateChanges) {
    auto loan = std::make_unique<LoanRecord>(mov);
    auto loanWork = std::make_unique<WorkingStorage>(work);
    const AmortizationTable table = amortizationTable(*loan, *loanWork, clock, yearly, rateChanges);
    if (!table.outcome.ok()) {
        return {table.outcome, {}};
    }
    return {CalcOutcome::done(), scheduleCsvLines(scheduleRows(*loan, *loanWork, yearly), yearly)};
}

// A title "House/Car" with the suffix " calendar years" gives "House_Car calendar years.csv". The
// suffix is added before the replacement, so its characters are checked too.
std::string exportFileName(const LoanRecord& mov, const std::string& suffix) {
    std::string name(trimmedRight(mov.title()));
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first);
    if (name.empty()) {
        name = "schedule";
    }
    name += suffix;
    for (char& c : name) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    return name + ".csv";
}

} // namespace quillon
