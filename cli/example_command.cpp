// SPDX-License-Identifier: GPL-3.0-or-later
// The example subcommand.
#include "cli/example_command.hpp"

#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/user_text.hpp"
#include "portfolio/example_portfolio.hpp"

namespace quillon::cli {

// Writes the sample portfolio to a file named on the command line. The constructor binds file_ and
// today_ to the parser, so run must come after the parse; it first turns today_ into a clock, then
// hands that clock to the portfolio writer.
ExampleCommand::ExampleCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "example", userText("CommandLine", "Write the example portfolio to FILE"))) {
    subcommand_->add_option("FILE", file_, userText("CommandLine", "Portfolio file to write"))
        ->required();
    addTodayOption(*subcommand_, today_);
}

CommandOutcome ExampleCommand::run(std::ostream&) {
    auto clock = clockFor(today_);
    // The variant holds a message instead of a clock when the date is refused, and nothing is
    // written then.
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    const StoreStatus written =
        writeExamplePortfolio(file_, *std::get<std::unique_ptr<Clock>>(clock));
    if (!written.ok()) {
        return CommandOutcome::failure("cannot write " + echoed(file_) + ": " + written.describe() +
                                       ".");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
