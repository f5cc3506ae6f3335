// SPDX-License-Identifier: GPL-3.0-or-later
// LOAN options: strict plain numbers and ISO dates, rounded half up to each field's places.
#include "cli/loan_options.hpp"

#include "cli/echoed_input.hpp"
#include "core/iso_date.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"
#include "portfolio/portfolio_listing.hpp"
#include "report/pmi_end.hpp"

#include <limits>

namespace quillon::cli {

namespace {

// Turns the loan options of a command line into a filled record, working storage, home value and
// rate schedule. The parser first leaves raw text in LoanOptions; loadLoan then takes one of two
// paths, fillLoan and fillHomeValue for typed figures or readStoredLoan for a loan in a portfolio,
// and refuses a mix of both. The steps return an empty optional on success or the sentence to
// report. The first problem ends the work, so outputs may be partly filled after a refusal.
std::string inQuotes(std::string_view text) {
    return "\"" + echoed(text) + "\"";
}

// Text that has the form of a plain decimal number: a sign, digits, at most one point. Such
// text that does not parse has more digits than any number holds.
bool looksLikeNumber(std::string_view text) {
    // Drops one sign only; in "--5" the second sign reaches the loop and is refused.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        // A second point fails this test and falls to the last branch, so "1.2.3" is not a number.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    // Without this, a lone "-" or "." would pass; "5." and ".5" both do, having a digit.
    return digit;
}

// A number for a DECIMAL field: plain decimal text, stored (rounded half up to the field's
// places) by `store`, which reports whether it fitted.
template <typename Store>
std::optional<std::string> storeNumber(const char* option, const std::string& text,
                                       const char* field, int integerDigits, Store store) {
    // A failed parse has two meanings, which looksLikeNumber tells apart: "abc" is not a number,
    // while an overlong row of digits goes on to the "too large" message.
    const auto value = Decimal::parse(text);
    if (!value && !looksLikeNumber(text)) {
        return std::string(option) + ": " + inQuotes(text) + " is not a number.";
    }
    // The order matters: store runs, and the value is read, only when the parse gave one.
    if (!value || !store(*value)) {
        return std::string(option) + " " + echoed(text) + ": too large for the " + field +
               " (at most " + std::to_string(integerDigits) + " digits before the decimal point).";
    }
    return std::nullopt;
}

// Stores the term as whole years. The text itself is searched for a point, so "30.0" is refused
// although its value is whole.
std::optional<std::string> storeTerm(const std::string& text, LoanRecord& mov) {
    const auto value = Decimal::parse(text);
    if ((!value && !looksLikeNumber(text)) || text.find('.') != std::string::npos) {
        return "--term: " + inQuotes(text) + " is not a whole number of years.";
    }
    // Checked before the record is touched: 40000 parses, but is more than the 32767 an int16_t
    // holds.
    if (!value || storeInteger<std::int16_t>(*value).overflow) {
        return "--term " + echoed(text) + ": too large for the term (at most " +
               std::to_string(std::numeric_limits<std::int16_t>::max()) + " years).";
    }
    mov.setTermYears(storeInteger<std::int16_t>(*value).value);
    return std::nullopt;
}

// Hands the text to set when the option was given and fits. An absent option is a success that
// leaves the field as fillLoan cleared it. The width itself still fits: for --cycle, a size of 40
// passes and 41 is refused.
template <typename Set>
std::optional<std::string> storeText(const char* option, const std::optional<std::string>& text,
                                     std::size_t width, const char* field, Set set) {
    if (!text) {
        return std::nullopt;
    }
    if (text->size() > width) {
        return std::string(option) + " is longer than the " + std::to_string(width) +
               " characters of the " + field + ".";
    }
    set(*text);
    return std::nullopt;
}

} // namespace

// The parser keeps references to the fields of options, which must therefore outlive the parse. No
// option is marked as required here, because --amount, --rate and --term are needed only without
// --portfolio; loadLoan checks that.
void addLoanOptions(CLI::App& command, LoanOptions& options) {
    command
        .add_option("--amount", options.amount,
                    userText("CommandLine", "Loan amount (principal borrowed)"))
        ->type_name("DEC");
    command
        .add_option("--rate", options.rate,
                    userText("CommandLine", "Annual interest rate in percent (6.5 = 6.5 %)"))
        ->type_name("DEC");
    command
        .add_option("--term", options.term, userText("CommandLine", "Term of the loan in years"))
        ->type_name("YEARS");
    command
        .add_option("--cycle", options.cycle,
                    userText("CommandLine", "Pay cycle, e.g. \"Monthly\", \"Weekly\""))
        ->type_name("TEXT");
    command
        .add_option("--compound", options.compound,
                    userText("CommandLine", "Compounding, e.g. \"Monthly\""))
        ->type_name("TEXT");
    command
        .add_option("--extra", options.extra,
                    userText("CommandLine", "Extra payment added to every regular payment"))
        ->type_name("DEC");
    command
        .add_option("--first", options.first, userText("CommandLine", "Date of the first payment"))
        ->type_name("YYYY-MM-DD");
    command.add_option("--pmi", options.pmi, userText("CommandLine", "Monthly PMI"))
        ->type_name("DEC");
    command.add_option("--taxes", options.taxes, userText("CommandLine", "Annual taxes"))
        ->type_name("DEC");
    command
        .add_option("--insurance", options.insurance, userText("CommandLine", "Monthly insurance"))
        ->type_name("DEC");
    command
        .add_option(
            "--home-value", options.homeValue,
            userText("CommandLine", "The home's original value, for when PMI ends (0: not given)"))
        ->type_name("DEC");
    command.add_option("--name", options.name, userText("CommandLine", "Name of the loan"))
        ->type_name("TEXT");
    command
        .add_option("--portfolio", options.portfolio,
                    userText("CommandLine", "Portfolio file holding the loan"))
        ->type_name("FILE");
    command
        .add_option("--loan", options.loan,
                    userText("CommandLine", "Title key of the stored loan, e.g. \"House (6.5)\""))
        ->type_name("TITLEKEY");
    // The excludes call looks --loan up by name among the options already added, so this one must
    // stay after it. The parser then refuses the two together.
    command
        .add_option("--loan-at", options.loanAt,
                    userText("CommandLine",
                             "Place of the stored loan in the list, from 1 (see list --numbered)"))
        ->type_name("N")
        ->excludes("--loan");
}

// Stores the options one after another and stops at the first problem, so after a refusal the
// record holds only part of the loan and must not be used. Amount, rate and term are read without
// a test for being given; loadLoan makes that test beforehand.
std::optional<std::string> fillLoan(const LoanOptions& options, LoanRecord& mov,
                                    WorkingStorage& work) {
    mov.clear();
    work = WorkingStorage();
    // The 13 is only quoted in the message. Whether the amount fits is decided by what setAmount
    // returns, so the number must be kept in step with the record's field.
    if (auto problem = storeNumber("--amount", options.amount, "loan amount", 13,
                                   [&](const Decimal& v) { return mov.setAmount(v); })) {
        return problem;
    }
    if (auto problem = storeNumber("--rate", options.rate, "interest rate", 5,
                                   [&](const Decimal& v) { return mov.setAnnualRate(v); })) {
        return problem;
    }
    if (auto problem = storeTerm(options.term, mov)) {
        return problem;
    }
    if (auto problem = storeText("--cycle", options.cycle, 40, "pay cycle",
                                 [&](const std::string& t) { mov.setPayCycle(t); })) {
        return problem;
    }
    if (auto problem = storeText("--compound", options.compound, 30, "compounding",
                                 [&](const std::string& t) { mov.setCompound(t); })) {
        return problem;
    }
    // One optional amount: text refers to the option's field instead of copying it, and set is the
    // LoanRecord setter to call for it.
    struct Money {
        const char* option;
        const std::optional<std::string>& text;
        const char* field;
        int integerDigits;
        bool (LoanRecord::*set)(const Decimal&);
    };
    // The digit counts serve the messages only, as for the amount above.
    const Money money[] = {
        {"--extra", options.extra, "extra payment", 5, &LoanRecord::setExtraPayment},
        {"--pmi", options.pmi, "PMI", 9, &LoanRecord::setPmi},
        {"--taxes", options.taxes, "taxes", 9, &LoanRecord::setTaxes},
        {"--insurance", options.insurance, "insurance", 9, &LoanRecord::setInsurance},
    };
    for (const Money& m : money) {
        // An absent option keeps the value that clearing the record gave its field.
        if (!m.text) {
            continue;
        }
        if (auto problem = storeNumber(m.option, *m.text, m.field, m.integerDigits,
                                       [&](const Decimal& v) { return (mov.*m.set)(v); })) {
            return problem;
        }
    }
    if (options.first) {
        const auto first = parseIsoDate(*options.first);
        if (!first) {
            return "--first: " + inQuotes(*options.first) + " is not a date (YYYY-MM-DD).";
        }
        mov.setFirstPaymentDate(*first);
    }
    if (auto problem = storeText("--name", options.name, 150, "loan name",
                                 [&](const std::string& t) { mov.setTitle(t); })) {
        return problem;
    }
    // Both work from the record alone, so they must come after the cycle and compounding texts
    // have been stored in it.
    findPayCycle(mov);
    findCompound(mov);
    return std::nullopt;
}

// Resets the value before looking at the option, so an absent --home-value cannot leave that of an
// earlier loan.
std::optional<std::string> fillHomeValue(const LoanOptions& options, HomeValue& homeValue) {
    homeValue = HomeValue();
    if (!options.homeValue) {
        return std::nullopt;
    }
    if (auto problem = storeNumber("--home-value", *options.homeValue, "home value",
                                   HomeValue::field.integerDigits(),
                                   [&](const Decimal& v) { return homeValue.store(v); })) {
        return problem;
    }
    // Judged after storing, so the check sees the value as the field holds it; its answer, empty
    // or a sentence, is the result.
    return invalidHomeValue(homeValue);
}

// Tests whether options were given, not what they say: "--extra 0" counts as a figure. This
// includes --home-value, so it cannot accompany --portfolio either.
bool givesLoanFigures(const LoanOptions& options) {
    return !options.amount.empty() || !options.rate.empty() || !options.term.empty() ||
           options.cycle || options.compound || options.extra || options.first || options.pmi ||
           options.taxes || options.insurance || options.homeValue || options.name;
}

// Chooses the path by whether --portfolio was given. The home value and rate schedule are reset at
// once, and the schedule stays that way for a typed loan. The record and working storage are
// cleared only by fillLoan or readStoredLoan, so a refusal before those calls leaves them as they
// were.
std::optional<std::string> loadLoan(const LoanOptions& options, LoanRecord& mov,
                                    WorkingStorage& work, HomeValue& homeValue,
                                    RateSchedule& rateSchedule) {
    homeValue = HomeValue();
    rateSchedule = RateSchedule();
    const bool figures = givesLoanFigures(options);
    if (!options.portfolio) {
        // Asked before the missing figures, so "--loan X" alone is told that it needs --portfolio,
        // not that --amount is required.
        if (options.loan) {
            return "--loan needs --portfolio.";
        }
        if (options.loanAt) {
            return "--loan-at needs --portfolio.";
        }
        // The first gap in this order is reported: with only --rate given, the message names
        // --amount.
        for (const auto& [option, text] :
             {std::pair{"--amount", &options.amount}, std::pair{"--rate", &options.rate},
              std::pair{"--term", &options.term}}) {
            if (text->empty()) {
                return std::string(option) + " is required";
            }
        }
        if (auto problem = fillLoan(options, mov, work)) {
            return problem;
        }
        return fillHomeValue(options, homeValue);
    }
    if (figures) {
        return "--portfolio takes the loan as it is stored; give no loan figures with it.";
    }
    // The int becomes the place alternative of StoredLoanName, and the string below its title key;
    // that type decides which lookup readStoredLoan makes.
    if (options.loanAt) {
        return readStoredLoan(*options.portfolio, *options.loanAt, mov, work, homeValue,
                              rateSchedule);
    }
    if (!options.loan) {
        return "--portfolio needs --loan TITLEKEY or --loan-at N.";
    }
    return readStoredLoan(*options.portfolio, *options.loan, mov, work, homeValue, rateSchedule);
}

// Resets its four outputs first, then fills the working storage, home value and schedule only once
// the loan is found, so a failed lookup leaves nothing of an earlier loan in those three.
std::optional<std::string> readStoredLoan(const std::string& portfolio, const StoredLoanName& name,
                                          LoanRecord& mov, WorkingStorage& work,
                                          HomeValue& homeValue, RateSchedule& rateSchedule) {
    mov.clear();
    work = WorkingStorage();
    homeValue = HomeValue{};
    rateSchedule = RateSchedule{};
    // Null when the name holds a place; as the variant has just two alternatives, std::get<int>
    // then matches.
    const auto* key = std::get_if<std::string>(&name);
    const LoanLookup lookup = key != nullptr ? readLoanByTitleKey(portfolio, *key, mov)
                                             : readLoanAt(portfolio, std::get<int>(name), mov);
    // Tested before found, so that a file that cannot be read is not reported as one lacking the
    // loan.
    if (!lookup.status.ok()) {
        return "cannot read the portfolio " + echoed(portfolio) + ": " + lookup.status.describe() +
               ".";
    }
    if (!lookup.found) {
        const std::string loan = key != nullptr
                                     ? "no loan " + inQuotes(*key)
                                     : "no loan at place " + std::to_string(std::get<int>(name));
        return loan + " in " + echoed(portfolio) + ".";
    }
    // Has to follow the lookup, which is what fills the record.
    work.oldPayoff = mov.payoffPeriod();
    homeValue = lookup.homeValue;
    rateSchedule = lookup.rateSchedule;
    return std::nullopt;
}

} // namespace quillon::cli
