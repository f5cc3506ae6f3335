// SPDX-License-Identifier: GPL-3.0-or-later
// The list subcommand.
#include "cli/list_command.hpp"

#include "cli/echoed_input.hpp"
#include "core/fixed_text.hpp"
#include "core/user_text.hpp"
#include "portfolio/portfolio_listing.hpp"

#include <ostream>

namespace quillon::cli {

// Prints a portfolio's title keys one per line, with their places when asked. The parser fills
// portfolio_ and numbered_ through the references bound here, so run must follow the parse. An
// unreadable portfolio counts as bad input, a failed write as a failure.
ListCommand::ListCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "list", userText("CommandLine", "List the loans of a portfolio by title key"))) {
    subcommand_->add_option("PORTFOLIO", portfolio_, userText("CommandLine", "Portfolio file"))
        ->required();
    subcommand_->add_flag(
        "--numbered", numbered_,
        userText("CommandLine",
                 "Put each loan's place in the list (for --loan-at) before its key"));
}

CommandOutcome ListCommand::run(std::ostream& out) {
    const PortfolioListing listing = listPortfolio(portfolio_);
    if (!listing.status.ok()) {
        return CommandOutcome::badInput("cannot read the portfolio " + echoed(portfolio_) + ": " +
                                        listing.status.describe() + ".");
    }
    int place = 0;
    for (const LoanListEntry& entry : listing.loans.entries()) {
        // Raised before printing, so the first loan is place 1, as --loan-at expects.
        ++place;
        if (numbered_) {
            out << place << '\t';
        }
        out << trimmedRight(entry.titleKey) << '\n';
    }
    // Flushed before the test, because a full disk may show only once the buffered text is really
    // written.
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the list to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
