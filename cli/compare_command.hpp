// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli compare --portfolio FILE (--loan TITLEKEY | --loan-at N)... [--today YYYY-MM-DD]:
// two to four stored loans side by side, as one JSON array.
#pragma once

#include "cli/command.hpp"
#include "cli/loan_options.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quillon::cli {

class CompareCommand final : public Command {
public:
    explicit CompareCommand(CLI::App& app);
    const CLI::App& subcommand() const override { return *subcommand_; }
    CommandOutcome run(std::ostream& out) override;

private:
    // The loans as the command line names them, in its order.
    std::vector<StoredLoanName> namedLoans() const;

    CLI::App* subcommand_;
    CLI::Option* byKey_;
    CLI::Option* byPlace_;
    std::string portfolio_;
    std::vector<std::string> keys_;
    std::vector<int> places_;
    std::optional<std::string> today_;
};

} // namespace quillon::cli
