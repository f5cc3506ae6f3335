// The amortize subcommand.
#include "cli/amortize_command.hpp"

#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"
#include "platform/text_file.hpp"
#include "report/amortization.hpp"

#include <memory>
#include <ostream>

namespace quillon::cli {

AmortizeCommand::AmortizeCommand(CLI::App& app)
    : subcommand_(app.add_subcommand("amortize", "Write the amortization table of a loan")) {
    addLoanOptions(*subcommand_, loan_);
    subcommand_->add_flag("--yearly", yearly_, "Summarise the table by loan year");
    addTodayOption(*subcommand_, today_);
    subcommand_
        ->add_option("--output", output_,
                     "File to write (default amort.txt; - for standard output)")
        ->type_name("FILE");
}

CommandOutcome AmortizeCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    if (auto problem = loadLoan(loan_, *mov, *work)) {
        return CommandOutcome::badInput(*problem);
    }
    work->yearly = yearly_ ? 1 : 0;
    // Showing the loan calculates it; the command then starts from that state.
    if (const CalcOutcome shown = calculate(*mov, *work, now); !shown.ok()) {
        return CommandOutcome::badInput(shown.reason());
    }
    const AmortizationTable table = amortizationTable(*mov, *work, now);
    if (!table.outcome.ok()) {
        return CommandOutcome::badInput(table.outcome.reason());
    }
    if (output_ == "-") {
        for (const std::string& line : table.lines) {
            out << TextFile::lineBytes(line);
        }
        out.flush();
        if (!out) {
            return CommandOutcome::failure("cannot write the table to the standard output.");
        }
        return CommandOutcome::success();
    }
    const ErrorState written = writeTextFile(output_, table.lines);
    if (written.failed()) {
        return CommandOutcome::failure("cannot write " + echoed(output_) + ": " +
                                       written.systemText + ".");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
