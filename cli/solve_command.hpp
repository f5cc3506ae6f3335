// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli solve --for amount|term|rate (--payment X | --outlay X) LOAN [--down-payment D]
// [--today YYYY-MM-DD]: the largest amount (or home price), the shortest term or the highest
// rate whose payment or monthly outlay keeps within the budget, the loan's other figures as
// given, as one JSON object with the loan's calc figures at the solution.
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

class SolveCommand final : public Command {
public:
    explicit SolveCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CLI::App* subcommand_;
    LoanOptions loan_;
    std::string solvedFor_;
    std::optional<std::string> payment_;
    std::optional<std::string> outlay_;
    std::optional<std::string> downPayment_;
    std::optional<std::string> today_;
};

} // namespace quillon::cli
