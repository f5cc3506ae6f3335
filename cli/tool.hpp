// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line: the application with every command and its options. The same
// object parses a run's arguments and is read, at build time, for the manual page and the
// shell completion, so neither can name an option the tool does not take or miss one it does.
#pragma once

#include "cli/command.hpp"

#include <CLI/CLI.hpp>
#include <memory>
#include <vector>

namespace quillon::cli {

class Tool {
public:
    Tool();
    // The commands hold on to the application they added themselves to.
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    CLI::App& app() { return app_; }
    const CLI::App& app() const { return app_; }
    // The command the parsed command line chose, or null when it chose none.
    Command* chosenCommand() const;

private:
    CLI::App app_;
    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace quillon::cli
