// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tool.hpp"

#include "cli/amortize_command.hpp"
#include "cli/calc_command.hpp"
#include "cli/compare_command.hpp"
#include "cli/example_command.hpp"
#include "cli/list_command.hpp"
#include "cli/refinance_command.hpp"
#include "cli/solve_command.hpp"
#include "cli/usage.hpp"
#include "core/user_text.hpp"

namespace quillon::cli {

// Builds the complete command line once, in the constructor, and after a parse tells which command
// was chosen. Each command adds its own subcommand to app_ while it is constructed; commands_ owns
// the command objects, and the parsed state kept in app_ decides which one chosenCommand returns.
Tool::Tool() : app_(userText("CommandLine", "Quillon loan calculator"), "quillon-cli") {
    wordTheHelp(app_);
    app_.footer(usageGrammar());
    app_.require_subcommand(1);
    // Listed in the help; a run answers it before any command is looked for.
    app_.add_flag("--version")->description(userText("CommandLine", "Print the version and exit"));
    commands_.push_back(std::make_unique<CalcCommand>(app_));
    commands_.push_back(std::make_unique<AmortizeCommand>(app_));
    commands_.push_back(std::make_unique<CompareCommand>(app_));
    commands_.push_back(std::make_unique<SolveCommand>(app_));
    commands_.push_back(std::make_unique<RefinanceCommand>(app_));
    commands_.push_back(std::make_unique<ListCommand>(app_));
    commands_.push_back(std::make_unique<ExampleCommand>(app_));
    // With an empty filter get_subcommands lists every subcommand; without an argument it would
    // list the parsed ones, none at this point.
    for (CLI::App* sub : app_.get_subcommands({})) {
        sub->footer(usageGrammar());
    }
    wordTheCommandsHeading(app_);
}

Command* Tool::chosenCommand() const {
    for (const auto& command : commands_) {
        if (command->subcommand().parsed()) {
            // The pointer stays owned by commands_, so it must not outlive the Tool.
            return command.get();
        }
    }
    return nullptr;
}

} // namespace quillon::cli
