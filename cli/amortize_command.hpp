// quillon-cli amortize LOAN [--yearly] [--today YYYY-MM-DD] [--output FILE]: what the program
// does when a loan is shown and its amortization table is asked for; writes the exact bytes of
// amort.txt to FILE (default amort.txt in the current folder; "-" is the standard output).
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

class AmortizeCommand final : public Command {
public:
    explicit AmortizeCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CLI::App* subcommand_;
    LoanOptions loan_;
    bool yearly_ = false;
    std::optional<std::string> today_;
    std::string output_ = "amort.txt";
};

} // namespace quillon::cli
