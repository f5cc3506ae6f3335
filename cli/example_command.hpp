// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli example FILE [--today YYYY-MM-DD]: writes the example portfolio that ships with
// the program (a handful of sample loans) to FILE, replacing a file there.
#pragma once

#include "cli/command.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

class ExampleCommand final : public Command {
public:
    explicit ExampleCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CLI::App* subcommand_;
    std::string file_;
    std::optional<std::string> today_;
};

} // namespace quillon::cli
