// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool says about itself: the grammar every help text ends with, its version, and
// `quillon-cli help [COMMAND]`.
#pragma once

#include "cli/command.hpp"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace quillon::cli {

// The commands and the LOAN options, with the exit statuses: the footer of every help text.
std::string usageGrammar();

// Words the argument library puts into every help text ("Usage", "Options", the help flag's
// description), in the user's language; before the commands are added, which take them over.
void wordTheHelp(CLI::App& app);

// The heading of the commands in the tool's help, in the user's language; once they are added.
void wordTheCommandsHeading(CLI::App& app);

// "quillon-cli 2.1": what --version prints.
std::string versionLine();

// `help` without a topic prints the tool's help, `help COMMAND` the help of that command, as
// `quillon-cli COMMAND --help` does. An unknown command, or more than one, is refused.
CommandOutcome printHelp(const CLI::App& app, const std::vector<std::string>& topics,
                         std::ostream& out);

} // namespace quillon::cli
