// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli calc LOAN [--today YYYY-MM-DD]: calculates the loan once and prints its figures as
// one JSON object. With --portfolio FILE --all: every loan of the portfolio, one line each in
// list order, calculated on every core.
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"
#include "cli/rate_change_options.hpp"
#include "core/clock.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

class CalcCommand final : public Command {
public:
    explicit CalcCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CommandOutcome runAll(std::ostream& out, const Clock& now);

    CLI::App* subcommand_;
    LoanOptions loan_;
    RateChangeOptions rateChanges_;
    std::optional<std::string> today_;
    std::optional<std::string> points_;
    std::optional<std::string> costs_;
    bool all_ = false;
};

} // namespace quillon::cli
