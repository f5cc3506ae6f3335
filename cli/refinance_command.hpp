// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli refinance LOAN [--at DATE] --rate R --term YEARS [--cycle TEXT] [--compound TEXT]
// [--costs C] [--points P] [--financed] [--costs-outside-apr] [--cash-out X] [RATE CHANGES]
// [--today YYYY-MM-DD]: the loan refinanced on the date, set against going on with it, as one
// JSON object. With a stored loan (--portfolio) --rate, --term, --cycle and --compound are the
// new loan's; with the loan's own figures the new loan's are --new-rate, --new-term, --new-cycle
// and --new-compound, which a stored loan takes as well.
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"
#include "cli/rate_change_options.hpp"

#include <optional>
#include <string>

namespace quillon::cli {

class RefinanceCommand final : public Command {
public:
    explicit RefinanceCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    CLI::App* subcommand_;
    LoanOptions loan_;
    RateChangeOptions rateChanges_;
    std::optional<std::string> at_;
    std::optional<std::string> newRate_;
    std::optional<std::string> newTerm_;
    std::optional<std::string> newCycle_;
    std::optional<std::string> newCompound_;
    std::optional<std::string> costs_;
    std::optional<std::string> points_;
    bool financed_ = false;
    bool costsOutsideApr_ = false;
    std::optional<std::string> cashOut_;
    std::optional<std::string> today_;
};

} // namespace quillon::cli
