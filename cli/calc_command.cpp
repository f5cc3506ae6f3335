// SPDX-License-Identifier: GPL-3.0-or-later
// The calc subcommand.
#include "cli/calc_command.hpp"

#include "cli/calc_json.hpp"
#include "cli/cost_options.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"

#include <memory>
#include <ostream>

namespace quillon::cli {

CalcCommand::CalcCommand(CLI::App& app)
    : subcommand_(app.add_subcommand("calc", "Calculate a loan and print its figures as JSON")) {
    addLoanOptions(*subcommand_, loan_);
    addRateChangeOptions(*subcommand_, rateChanges_);
    subcommand_
        ->add_option("--points", points_,
                     "Points paid at the start, a percent of the amount (adds the APR)")
        ->type_name("PERCENT");
    subcommand_
        ->add_option("--costs", costs_,
                     "Closing costs that are finance charges, an amount (adds the APR)")
        ->type_name("DEC");
    addTodayOption(*subcommand_, today_);
}

CommandOutcome CalcCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    HomeValue homeValue;
    if (auto problem = loadLoan(loan_, *mov, *work, homeValue)) {
        return CommandOutcome::badInput(*problem);
    }
    RateChanges changes;
    if (auto problem = rateChangesOf(*subcommand_, rateChanges_, *mov, changes)) {
        return CommandOutcome::badInput(*problem);
    }
    const auto costs = loanCostsOf(points_, costs_);
    if (const auto* problem = std::get_if<std::string>(&costs)) {
        return CommandOutcome::badInput(*problem);
    }
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    const CalcOutcome calculated = calculate(*mov, *work, now, changes);
    if (!calculated.ok()) {
        return CommandOutcome::badInput(calculated.reason());
    }
    // Totals refused (a figure too large for the table) leave the loan's own figures to print.
    const LoanTotals totals = calculatedLoanTotals(*mov, *work, now, homeValue, changes);
    std::optional<CostFigures> costFigures;
    if (points_ || costs_) {
        // Decimal: the points are their percent of the amount, to the cent; points and costs
        // both come out of the amount financed.
        const LoanCosts& given = std::get<LoanCosts>(costs);
        const Decimal points =
            (mov->amount() * given.pointsPercent / Decimal::fromInteger(100)).roundedTo(2);
        const Decimal closing = given.closingCosts.roundedTo(2);
        costFigures = CostFigures{
            points, closing, annualPercentageRate(*mov, *work, now, points + closing, changes)};
    }
    out << calcJson(*mov, *work, totals, now, costFigures) << '\n';
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the figures to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
