// SPDX-License-Identifier: GPL-3.0-or-later
// The compare subcommand.
#include "cli/compare_command.hpp"

#include "cli/compare_json.hpp"
#include "cli/today_option.hpp"
#include "core/user_text.hpp"
#include "report/loan_comparison.hpp"

#include <memory>
#include <ostream>

namespace quillon::cli {

namespace {

// Compares two to four loans of one portfolio file and writes the result as one line of JSON. The
// constructor binds the options to members that CLI11 fills while parsing, so run() gives
// meaningful results only after the parse. It then restores the order in which the loans were
// named, reads and calculates them one by one, and works out the differences once all are there.
// Output starts after the last loan has been read, so a loan that cannot be read leaves nothing
// half written.
constexpr std::size_t kFewestLoans = 2;
constexpr std::size_t kMostLoans = 4;

} // namespace

// CLI11 keeps references to the members bound here, so the command must stay at the same address
// until parsing is done.
CompareCommand::CompareCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "compare", userText("CommandLine", "Compare two to four stored loans as JSON"))) {
    subcommand_
        ->add_option("--portfolio", portfolio_,
                     userText("CommandLine", "Portfolio file holding the loans"))
        ->type_name("FILE")
        ->required();
    // One value per occurrence, so that the order of the loans is the order of the options.
    byKey_ =
        subcommand_
            ->add_option("--loan", keys_, userText("CommandLine", "Title key of a stored loan"))
            ->type_name("TITLEKEY")
            ->allow_extra_args(false);
    byPlace_ = subcommand_
                   ->add_option(
                       "--loan-at", places_,
                       userText("CommandLine",
                                "Place of a stored loan in the list, from 1 (see list --numbered)"))
                   ->type_name("N")
                   ->allow_extra_args(false);
    addTodayOption(*subcommand_, today_);
}

// Keys and places are collected in two separate lists, which loses their common order;
// parse_order() has one entry per occurrence and restores it. "--loan A --loan-at 3 --loan B"
// gives keys {A, B} and places {3}, merged to A, 3, B.
std::vector<StoredLoanName> CompareCommand::namedLoans() const {
    std::vector<StoredLoanName> names;
    std::size_t key = 0;
    std::size_t place = 0;
    for (const CLI::Option* option : subcommand_->parse_order()) {
        if (option == byKey_ && key < keys_.size()) {
            names.emplace_back(keys_[key++]);
        } else if (option == byPlace_ && place < places_.size()) {
            names.emplace_back(places_[place++]);
        }
    }
    return names;
}

CommandOutcome CompareCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    const std::vector<StoredLoanName> names = namedLoans();
    // The limits apply to both options together, so neither option's own declaration could enforce
    // them.
    if (names.size() < kFewestLoans || names.size() > kMostLoans) {
        return CommandOutcome::badInput("compare takes two to four loans (--loan or --loan-at); " +
                                        std::to_string(names.size()) + " given.");
    }
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    // One record and one working storage serve all the loans in turn, so a loan's figures have to
    // be taken before the next is read.
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    std::vector<ComparedLoan> loans;
    for (const StoredLoanName& name : names) {
        // Each loan's PMI ends by its own home value, and its rate changes as its stored
        // schedule says, as calc counts them.
        HomeValue homeValue;
        RateSchedule rateSchedule;
        if (auto problem = readStoredLoan(portfolio_, name, *mov, *work, homeValue, rateSchedule)) {
            return CommandOutcome::badInput(*problem);
        }
        loans.push_back(
            compareFigures(*mov, *work, now, homeValue, rateChangesOf(rateSchedule, *mov)));
    }
    setDifferences(loans);
    out << compareJson(loans) << '\n';
    // Buffered output may fail only when it is flushed, so the stream's state is tested after
    // this.
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the comparison to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
