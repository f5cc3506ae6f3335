// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli list PORTFOLIO: the portfolio's live loans in list order, one title key per line.
// The file is opened read-only and not changed.
#pragma once

#include "cli/command.hpp"

#include <string>

namespace quillon::cli {

class ListCommand final : public Command {
public:
    explicit ListCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CLI::App* subcommand_;
    std::string portfolio_;
    bool numbered_ = false;
};

} // namespace quillon::cli
