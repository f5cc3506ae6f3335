// SPDX-License-Identifier: GPL-3.0-or-later
// The solve subcommand.
#include "cli/solve_command.hpp"

#include "cli/calc_json.hpp"
#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"
#include "core/user_text.hpp"
#include "report/loan_comparison.hpp"
#include "report/loan_solver.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace quillon::cli {

namespace {

// Finds the amount, term or rate that fits a budget and prints the answer as one JSON object. The
// constructor binds the options; run reads the budget, makes sure the figure to be found was not
// given as well, loads the loan around it and hands both to solveLoan. When there is a solution,
// the solved loan is calculated again and its results are added under "calc". The clock, budget
// and option checks all come before the loan is loaded, and nothing is written until the object is
// complete.
std::string jsonText(std::string_view text) {
    return nlohmann::json(text).dump();
}

// Takes an optional so that one function serves both kinds of amount: a plain Decimal converts to
// it, and an absent one becomes a bare null.
std::string jsonAmount(const std::optional<Decimal>& value) {
    return value ? jsonText(value->toFixed(2)) : "null";
}

// A budget or down payment: plain decimal text of 0 or more.
std::variant<Decimal, std::string> amountOption(const char* option, const std::string& text) {
    const auto value = Decimal::parse(text);
    if (!value) {
        return std::string(option) + ": \"" + echoed(text) + "\" is not a number.";
    }
    // Zero is accepted; only amounts below it are refused.
    if (value->isNegative()) {
        return std::string(option) + " must be 0 or more.";
    }
    return *value;
}

} // namespace

SolveCommand::SolveCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "solve",
          userText(
              "CommandLine",
              "Find the amount, term or rate that keeps within a payment or monthly budget"))) {
    subcommand_
        ->add_option("--for", solvedFor_,
                     userText("CommandLine", "The figure to find: amount, term or rate"))
        ->type_name("amount|term|rate")
        ->required()
        ->check(CLI::IsMember({"amount", "term", "rate"}));
    subcommand_
        ->add_option("--payment", payment_,
                     userText("CommandLine", "The most the Payment result may be"))
        ->type_name("DEC");
    // excludes looks --payment up by name, so that option must be added before this one.
    subcommand_
        ->add_option("--outlay", outlay_,
                     userText("CommandLine", "The most the monthly outlay may be"))
        ->type_name("DEC")
        ->excludes("--payment");
    subcommand_
        ->add_option("--down-payment", downPayment_,
                     userText("CommandLine",
                              "With --for amount: find the home's price, this much paid down"))
        ->type_name("DEC");
    addLoanOptions(*subcommand_, loan_);
    addTodayOption(*subcommand_, today_);
}

CommandOutcome SolveCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    // The parser only rules out giving both budgets; that one of them is given is checked here.
    // From here on exactly one is set, so testing payment_ alone tells which.
    if (!payment_ && !outlay_) {
        return CommandOutcome::badInput("solve needs --payment DEC or --outlay DEC.");
    }
    const auto budget =
        payment_ ? amountOption("--payment", *payment_) : amountOption("--outlay", *outlay_);
    if (const auto* problem = std::get_if<std::string>(&budget)) {
        return CommandOutcome::badInput(*problem);
    }
    // The figure starts as amount and the branches for term and rate change it; the down payment
    // stays empty unless --down-payment is given.
    SolveRequest request{SolvedFigure::amount,
                         payment_ ? BudgetKind::payment : BudgetKind::monthlyOutlay,
                         std::get<Decimal>(budget), std::nullopt};

    // The figure solved for is left out of the loan's options; the loan takes a stand-in that
    // the solution replaces.
    LoanOptions loan = loan_;
    const auto leftOut = [&](const char* option, std::string& text,
                             const char* standIn) -> std::optional<std::string> {
        if (!text.empty()) {
            return std::string(option) + " is what solve finds; leave it out.";
        }
        if (!loan.portfolio) {
            text = standIn;
        }
        return std::nullopt;
    };
    std::optional<std::string> problem;
    if (solvedFor_ == "amount") {
        problem = leftOut("--amount", loan.amount, "0");
    } else if (solvedFor_ == "term") {
        request.figure = SolvedFigure::term;
        problem = leftOut("--term", loan.term, "1");
    } else {
        // The parser's check on --for admits three words only, so what remains here is rate.
        request.figure = SolvedFigure::rate;
        problem = leftOut("--rate", loan.rate, "0");
    }
    if (problem) {
        return CommandOutcome::badInput(*problem);
    }
    if (downPayment_) {
        // With a down payment the result is a home price, found from the amount, so neither
        // another figure to find nor a given price fits with it.
        if (request.figure != SolvedFigure::amount) {
            return CommandOutcome::badInput("--down-payment goes with --for amount.");
        }
        if (loan.homeValue) {
            return CommandOutcome::badInput(
                "--home-value is the price solve finds with --down-payment; leave it out.");
        }
        const auto down = amountOption("--down-payment", *downPayment_);
        if (const auto* refused = std::get_if<std::string>(&down)) {
            return CommandOutcome::badInput(*refused);
        }
        request.downPayment = std::get<Decimal>(down);
    }

    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    HomeValue homeValue;
    RateSchedule rateSchedule;
    // Also fills rateSchedule, which the next check needs.
    if (auto refused = loadLoan(loan, *mov, *work, homeValue, rateSchedule)) {
        return CommandOutcome::badInput(*refused);
    }
    // The solver prices one rate over the whole term: it would answer for another loan.
    if (!rateSchedule.empty()) {
        return CommandOutcome::badInput(
            "solve takes a loan whose rate never changes; this loan has rate changes or an "
            "adjustable-rate plan.");
    }
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    const LoanSolution solution = solveLoan(*mov, *work, now, homeValue, request);

    // The object is put together by hand: texts go through jsonText for quoting and escaping,
    // while counts, true, false and null are added bare.
    std::string json = "{\"solvedFor\":" + jsonText(solvedFor_);
    json += ",\"budgetKind\":" + jsonText(payment_ ? "payment" : "outlay");
    json += ",\"budget\":" + jsonAmount(request.budget);
    json += ",\"found\":" + std::string(solution.found ? "true" : "false");
    // Finding no solution is a valid answer, not an error: the command still succeeds, with found
    // false and a reason, and the members below are left out.
    json += ",\"reason\":" + (solution.found ? std::string("null") : jsonText(solution.reason));
    if (solution.found) {
        json += ",\"amount\":" + jsonAmount(solution.loan.amount());
        json += ",\"homePrice\":" + jsonAmount(solution.homePrice);
        json += ",\"term\":" + std::to_string(solution.loan.termYears());
        // Taken from the solved record, so a rate that was searched for and one that was given are
        // written in the same form.
        json += ",\"rate\":" + jsonText(storedRateText(solution.loan.annualRate()));
        json += ",\"figure\":" + jsonAmount(solution.figure);
        json += ",\"figureOneStepOn\":" + jsonAmount(solution.figureOneStepOn);
        json += ",\"paymentsAtBudget\":" + (solution.paymentsAtBudget
                                                ? std::to_string(*solution.paymentsAtBudget)
                                                : std::string("null"));
        // The loan at the solution, calculated as calc calculates it.
        *mov = solution.loan;
        *work = WorkingStorage();
        // The working storage has just been replaced by an empty one, so this value must be set
        // again from the solved record, and before calculate runs.
        work->oldPayoff = mov->payoffPeriod();
        const CalcOutcome calculated = calculate(*mov, *work, now);
        if (!calculated.ok()) {
            // The loan comes from the solver and not from the user, so a refusal is a failure and
            // not bad input.
            return CommandOutcome::failure("the solution does not calculate again: " +
                                           calculated.reason());
        }
        // Uses the home value of the solution and not the one loaded with the loan, so that the
        // totals belong to the loan that was found.
        json +=
            ",\"calc\":" +
            calcJson(*mov, *work, calculatedLoanTotals(*mov, *work, now, solution.homeValue), now);
    }
    // Closes the object in both cases, with or without a solution.
    json += "}";
    out << json << '\n';
    // Pushes buffered text out first, so that the test below also sees an error that appears only
    // on the actual write.
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the solution to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
