// SPDX-License-Identifier: GPL-3.0-or-later
// The refinance subcommand.
#include "cli/refinance_command.hpp"

#include "cli/calc_json.hpp"
#include "cli/cost_options.hpp"
#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"
#include "core/fixed_text.hpp"
#include "core/iso_date.hpp"
#include "core/user_text.hpp"
#include "report/loan_comparison.hpp"
#include "report/loan_totals.hpp"
#include "report/refinance.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <tuple>

namespace quillon::cli {

namespace {

// Refinances a loan and prints the old loan, the new loan and their difference as one JSON object.
// The constructor binds the options to members; run first sorts out which texts describe the loan
// and which the new loan, then loads and calculates the loan, fills the refinance terms, has
// refinanceLoan work out the figures and assembles the JSON with Members. The order counts:
// figures meant for the new loan must be gone from the loan's options before loadLoan sees them,
// and the loan must be calculated before a date is proposed or the refinance is worked out. Output
// starts only when the whole object is ready, so bad input leaves the stream untouched.
std::string jsonText(std::string_view text) {
    return nlohmann::json(text).dump();
}

// Amounts are written as JSON strings with two decimals, not as JSON numbers: 1234.5 becomes
// "1234.50" in quotes. A reader thus gets the exact decimal text without binary rounding.
std::string jsonAmount(const Decimal& value) {
    return jsonText(value.toFixed(2));
}

// A date that isoDate gives no text for becomes a bare null, without quotes.
std::string jsonDate(DateNumber date) {
    const auto iso = isoDate(date);
    return iso ? jsonText(*iso) : "null";
}

// Members of one object in the order written.
class Members {
public:
    // An empty text_ marks the first member, which opens the object; later ones are joined with a
    // comma. The key is quoted and escaped here, but jsonValue is pasted as it is and must already
    // be valid JSON. add("a", "1").add("b", "null") followed by object() gives {"a":1,"b":null}.
    // Repeated keys are not detected.
    Members& add(std::string_view key, const std::string& jsonValue) {
        text_ += text_.empty() ? "{" : ",";
        text_ += jsonText(key) + ":" + jsonValue;
        return *this;
    }
    // Closes a copy and leaves text_ open; with no members the result is {}.
    std::string object() const { return (text_.empty() ? std::string("{") : text_) + "}"; }

private:
    std::string text_;
};

// Of apr and aprRefused exactly one is null: either there is a rate, to three places, or the
// reason why there is none.
std::string loanJson(const LoanFromDate& loan) {
    Members members;
    members.add("payment", jsonAmount(loan.payment))
        .add("monthlyOutlay", jsonAmount(loan.monthlyOutlay))
        .add("payments", std::to_string(loan.payments))
        .add("payoffTime", jsonText(paymentsAsDuration(loan.payments, loan.periodsPerYear)))
        .add("payoffDate", jsonDate(loan.payoffDate))
        .add("interest", jsonAmount(loan.interest))
        .add("totalPaid", jsonAmount(loan.totalPaid))
        .add("apr", loan.apr ? jsonText(loan.apr->toFixed(3)) : "null")
        .add("aprRefused", loan.apr ? "null" : jsonText(loan.aprRefused));
    return members.object();
}

// The new loan's figure: its --new- option; with a stored loan, which takes none of the LOAN
// figures, the LOAN option itself may give it instead, and is taken away from the loan's.
std::optional<std::string> newFigure(const char* option, const char* newOption,
                                     const std::optional<std::string>& givenNew,
                                     std::optional<std::string>& loanOption, bool stored,
                                     std::optional<std::string>& figure) {
    // Without a stored loan this is already the final answer: the LOAN option goes on describing
    // the loan itself.
    figure = givenNew;
    if (!stored || !loanOption) {
        return std::nullopt;
    }
    // Two sources for one figure are refused even if they agree, so neither silently wins.
    if (givenNew) {
        return std::string(option) + " and " + newOption +
               " both give the new loan's figure; give one.";
    }
    // figure is empty at this point, so the swap both hands over the text and clears the loan's
    // option.
    figure.swap(loanOption);
    return std::nullopt;
}

} // namespace

// The options write straight into the members, so this object must stay where it is between
// construction and run. An optional that stays empty means the option was not given, which run
// relies on for its defaults.
RefinanceCommand::RefinanceCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "refinance",
          userText("CommandLine",
                   "Refinance a loan on a date and compare it with going on as it is"))) {
    addLoanOptions(*subcommand_, loan_);
    addRateChangeOptions(*subcommand_, rateChanges_);
    subcommand_
        ->add_option("--at", at_,
                     userText("CommandLine",
                              "Refinance date (default: the loan's next payment after today)"))
        ->type_name("YYYY-MM-DD");
    subcommand_
        ->add_option("--new-rate", newRate_,
                     userText("CommandLine", "The new loan's annual rate in percent"))
        ->type_name("DEC");
    subcommand_
        ->add_option("--new-term", newTerm_,
                     userText("CommandLine", "The new loan's term in years"))
        ->type_name("YEARS");
    subcommand_
        ->add_option("--new-cycle", newCycle_,
                     userText("CommandLine", "The new loan's pay cycle (default: the loan's own)"))
        ->type_name("TEXT");
    subcommand_
        ->add_option(
            "--new-compound", newCompound_,
            userText("CommandLine", "The new loan's compounding (default: the loan's own)"))
        ->type_name("TEXT");
    subcommand_->add_option("--costs", costs_, userText("CommandLine", "Closing costs, an amount"))
        ->type_name("DEC");
    subcommand_
        ->add_option("--points", points_,
                     userText("CommandLine", "Points, a percent of the new amount"))
        ->type_name("PERCENT");
    subcommand_->add_flag(
        "--financed", financed_,
        userText("CommandLine", "The costs are added to the new loan, not paid in cash"));
    subcommand_->add_flag(
        "--costs-outside-apr", costsOutsideApr_,
        userText("CommandLine", "The closing costs are no finance charge (the points still are)"));
    subcommand_
        ->add_option("--cash-out", cashOut_,
                     userText("CommandLine", "Cash taken out, added to the new amount"))
        ->type_name("DEC");
    addTodayOption(*subcommand_, today_);
}

CommandOutcome RefinanceCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    // The variant owns the clock; this reference is good as long as `clock` lives, which is to the
    // end of run.
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);

    // A stored loan leaves --rate, --term, --cycle and --compound to the new loan.
    LoanOptions loan = loan_;
    const bool stored = loan.portfolio.has_value();
    std::optional<std::string> rate;
    std::optional<std::string> term;
    std::optional<std::string> cycle;
    std::optional<std::string> compound;
    // In LoanOptions rate and term are plain strings in which empty means not given. Wrapping them
    // in optionals lets the loop below treat all four figures alike.
    std::optional<std::string> loanRate =
        loan.rate.empty() ? std::nullopt : std::optional<std::string>(loan.rate);
    std::optional<std::string> loanTerm =
        loan.term.empty() ? std::nullopt : std::optional<std::string>(loan.term);
    // With a stored loan and --rate 5, rate becomes "5" and loanRate is emptied. Without one,
    // --rate 6 --new-rate 5 gives rate "5" and leaves 6 to the loan. The entries are pointers, so
    // newFigure works on the variables themselves; for cycle and compound these are the fields of
    // the local copy `loan`.
    for (auto [option, newOption, givenNew, loanOption, figure] :
         {std::tuple{"--rate", "--new-rate", &newRate_, &loanRate, &rate},
          std::tuple{"--term", "--new-term", &newTerm_, &loanTerm, &term},
          std::tuple{"--cycle", "--new-cycle", &newCycle_, &loan.cycle, &cycle},
          std::tuple{"--compound", "--new-compound", &newCompound_, &loan.compound, &compound}}) {
        if (auto problem = newFigure(option, newOption, *givenNew, *loanOption, stored, *figure)) {
            return CommandOutcome::badInput(*problem);
        }
    }
    // loanRate and loanTerm are copies, so emptying them did not touch `loan`; its rate and term
    // are cleared here. Cycle and compounding were already taken out through their pointers.
    if (stored) {
        loan.rate.clear();
        loan.term.clear();
    }
    // Rate and term have no default. Cycle and compounding may stay empty here, as they fall back
    // to the loan's own further down.
    if (!rate) {
        return CommandOutcome::badInput(stored ? "refinance needs the new rate: --rate DEC."
                                               : "refinance needs the new rate: --new-rate DEC.");
    }
    if (!term) {
        return CommandOutcome::badInput(stored ? "refinance needs the new term: --term YEARS."
                                               : "refinance needs the new term: --new-term YEARS.");
    }

    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    HomeValue homeValue;
    RateSchedule storedSchedule;
    if (auto problem = loadLoan(loan, *mov, *work, homeValue, storedSchedule)) {
        return CommandOutcome::badInput(*problem);
    }
    RateChanges changes;
    // The pointer says where the loan came from, not whether its rate changes: a stored loan with
    // an empty schedule still passes one, so that rate-change options beside it are refused.
    if (auto problem = loanRateChanges(*subcommand_, rateChanges_, *mov,
                                       loan.portfolio ? &storedSchedule : nullptr, changes)) {
        return CommandOutcome::badInput(*problem);
    }
    // The loan as showing it leaves it, as calc and amortize start from.
    if (const CalcOutcome shown = calculate(*mov, *work, now, changes); !shown.ok()) {
        return CommandOutcome::badInput(shown.reason());
    }

    RefinanceTerms terms;
    if (at_) {
        const auto date = parseIsoDate(*at_);
        if (!date) {
            return CommandOutcome::badInput("--at: \"" + echoed(*at_) +
                                            "\" is not a date (YYYY-MM-DD).");
        }
        terms.date = *date;
    } else {
        // Reads the record and working storage as the calculation above left them, so it cannot
        // move ahead of it.
        terms.date = proposedRefinanceDate(*mov, *work, now, changes);
    }
    // The message must name the option the user typed, which for a stored loan may be --rate
    // instead of --new-rate.
    const auto newRate = nonNegativeOption(stored && !newRate_ ? "--rate" : "--new-rate", *rate);
    if (const auto* problem = std::get_if<std::string>(&newRate)) {
        return CommandOutcome::badInput(*problem);
    }
    terms.annualRate = std::get<Decimal>(newRate);
    const char* termOption = stored && !newTerm_ ? "--term" : "--new-term";
    const auto years = Decimal::parse(*term);
    // The parse result is tested first, because the other tests dereference it. 30 passes; 30.5
    // differs from its truncation and is refused, as are -1 and 40000, which is above 32767. Zero
    // is let through here.
    if (!years || *years != years->truncated() || years->isNegative() ||
        *years > Decimal::fromInteger(INT16_MAX)) {
        return CommandOutcome::badInput(std::string(termOption) + ": \"" + echoed(*term) +
                                        "\" is not a whole number of years.");
    }
    // The limit checked above makes this narrowing lossless.
    terms.termYears = static_cast<std::int32_t>(*years->toUnits(0));
    // The loan's own texts come from fixed-width fields, so the fill at the right is cut off; a
    // text from the command line is used as typed.
    terms.payCycle = cycle ? *cycle : std::string(trimmedRight(mov->payCycle()));
    terms.compounding = compound ? *compound : std::string(trimmedRight(mov->compound()));
    const auto costs = loanCostsOf(points_, costs_);
    if (const auto* problem = std::get_if<std::string>(&costs)) {
        return CommandOutcome::badInput(*problem);
    }
    terms.pointsPercent = std::get<LoanCosts>(costs).pointsPercent;
    terms.closingCosts = std::get<LoanCosts>(costs).closingCosts;
    // The option is worded negatively and the term positively: unless --costs-outside-apr is
    // given, the closing costs count as finance charges.
    terms.closingCostsAreFinanceCharges = !costsOutsideApr_;
    terms.costsFinanced = financed_;
    if (cashOut_) {
        const auto cashOut = nonNegativeOption("--cash-out", *cashOut_);
        if (const auto* problem = std::get_if<std::string>(&cashOut)) {
            return CommandOutcome::badInput(*problem);
        }
        terms.cashOut = std::get<Decimal>(cashOut);
    }

    const Refinance refinance = refinanceLoan(*mov, *work, now, terms, changes);
    // A refusal here stems from the terms the user gave, so it is reported as bad input.
    if (!refinance.outcome.ok()) {
        return CommandOutcome::badInput(refinance.outcome.reason());
    }
    const LoanFromDate& before = refinance.oldLoan;
    const LoanFromDate& after = refinance.newLoan;
    Members difference;
    // Each difference is new minus old, so a negative figure is a reduction: a payment going from
    // 1500.00 to 1320.00 gives "-180.00". The payments member subtracts plain counts, so with two
    // different pay cycles it is not a difference in time.
    difference.add("payment", jsonAmount(after.payment - before.payment))
        .add("monthlyOutlay", jsonAmount(after.monthlyOutlay - before.monthlyOutlay))
        .add("payments", std::to_string(after.payments - before.payments))
        .add("interest", jsonAmount(after.interest - before.interest))
        .add("totalPaid", jsonAmount(after.totalPaid - before.totalPaid));
    // Ready JSON text: it stays null unless there is a break-even, which then replaces it with an
    // object.
    std::string breakEven = "null";
    if (refinance.breakEven) {
        Members point;
        point.add("payment", std::to_string(refinance.breakEven->payment))
            .add("date", jsonDate(refinance.breakEven->date))
            .add("saved", jsonAmount(refinance.breakEven->saved));
        breakEven = point.object();
    }
    // These members come from the new loan's record, not from the option texts, so they show the
    // rate and texts as the record holds them.
    const LoanRecord& renewed = refinance.newLoanRecord;
    Members newLoan;
    newLoan.add("rate", jsonText(storedRateText(renewed.annualRate())))
        .add("term", std::to_string(renewed.termYears()))
        .add("payCycle", jsonText(trimmedRight(renewed.payCycle())))
        .add("compounding", jsonText(trimmedRight(renewed.compound())))
        .add("firstPaymentDate", jsonDate(renewed.firstPaymentDate()));
    // The new loan calculated as calc calculates a loan, for its figures beyond these.
    auto calculatedLoan = std::make_unique<LoanRecord>(renewed);
    auto calculatedWork = std::make_unique<WorkingStorage>();
    // No rate changes are passed: those read above belong to the old loan. The record comes from
    // refinanceLoan and not from the user, so a refusal at this point is reported as a failure,
    // not as bad input.
    if (const CalcOutcome calculated = calculate(*calculatedLoan, *calculatedWork, now);
        !calculated.ok()) {
        return CommandOutcome::failure("the new loan does not calculate again: " +
                                       calculated.reason());
    }
    Members json;
    // Members keeps the order of these calls, so it is also the order in the output.
    json.add("date", jsonDate(refinance.date))
        .add("oldPaymentsMade", std::to_string(refinance.oldPaymentsMade))
        .add("owed", jsonAmount(refinance.owed))
        .add("closingCosts", jsonAmount(refinance.closingCosts))
        .add("points", jsonAmount(refinance.points))
        .add("costsInCash", jsonAmount(refinance.costsInCash))
        .add("costsFinanced", jsonAmount(refinance.costsFinanced))
        .add("cashOut", jsonAmount(refinance.cashOut))
        .add("newAmount", jsonAmount(refinance.newAmount))
        .add("amountFinanced", jsonAmount(refinance.amountFinanced))
        .add("newLoan", newLoan.object())
        .add("old", loanJson(before))
        .add("new", loanJson(after))
        .add("difference", difference.object())
        .add("breakEven", breakEven)
        .add("calc",
             calcJson(*calculatedLoan, *calculatedWork,
                      calculatedLoanTotals(*calculatedLoan, *calculatedWork, now, homeValue), now));
    out << json.object() << '\n';
    // A write error may show only when buffered text is pushed out, so the stream is flushed
    // before it is tested; otherwise success could be reported for output that was lost.
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the refinance to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
