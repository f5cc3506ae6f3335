// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli amortize LOAN [--yearly | --by calendar-year] [--format text|csv|json]
// [--today YYYY-MM-DD] [--output FILE]: what the program does when a loan is shown and its
// amortization table is asked for. As text, writes the exact bytes of amort.txt to FILE (default
// amort.txt in the current folder, calendar-years.txt by calendar year; "-" is the standard
// output); as CSV or JSON, the same rows as figures (to the standard output unless FILE is
// given).
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"
#include "cli/rate_change_options.hpp"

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
    RateChangeOptions rateChanges_;
    bool yearly_ = false;
    std::optional<std::string> by_;
    std::optional<std::string> today_;
    std::string format_ = "text";
    std::optional<std::string> output_;
};

} // namespace quillon::cli
