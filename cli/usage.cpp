// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's usage texts.
#include "cli/usage.hpp"

#include "cli/echoed_input.hpp"
#include "core/user_text.hpp"
#include "program_version.hpp"

namespace quillon::cli {

// Supplies the tool's usage, help and version texts and answers the help command. wordTheHelp and
// wordTheCommandsHeading adjust an application while it is being built, one before and one after
// its commands are added; printHelp later reads the finished application and returns an outcome
// for the caller to act on. The grammar itself is fixed text, while the sentence on exit statuses
// goes through userText.
std::string usageGrammar() {
    return std::string(
               "LOAN := --amount DEC --rate DEC --term YEARS [--cycle TEXT] [--compound TEXT] "
               "[--extra DEC]\n"
               "        [--first YYYY-MM-DD] [--pmi DEC] [--taxes DEC] [--insurance DEC]\n"
               "        [--home-value DEC] [--name TEXT]\n"
               "      | --portfolio FILE (--loan TITLEKEY | --loan-at N)\n"
               "RATES := [--rate-change YYYY-MM-DD=RATE]... [--rate-change-at N=RATE]...\n"
               "         [--arm YEARS/MONTHS --index DEC --margin DEC --caps FIRST/EACH/LIFE\n"
               "          [--floor DEC] [--index-path stays|move:DEC|worst]]\n"
               "\n"
               "quillon-cli calc     LOAN [RATES] [--points PERCENT] [--costs DEC]\n"
               "                          [--today YYYY-MM-DD]\n"
               "quillon-cli calc     --portfolio FILE --all [RATES] [--today YYYY-MM-DD]\n"
               "quillon-cli amortize LOAN [RATES] [--yearly | --by calendar-year]\n"
               "                          [--format text|csv|json]\n"
               "                          [--today YYYY-MM-DD] [--output FILE]\n"
               "quillon-cli compare  --portfolio FILE (--loan TITLEKEY | --loan-at N)...\n"
               "                          [--today YYYY-MM-DD]\n"
               "quillon-cli solve    --for amount|term|rate (--payment DEC | --outlay DEC) LOAN\n"
               "                          [--down-payment DEC] [--today YYYY-MM-DD]\n"
               "                          (LOAN without the figure solved for)\n"
               "quillon-cli refinance LOAN [RATES] [--at YYYY-MM-DD] --new-rate DEC\n"
               "                          --new-term YEARS\n"
               "                          [--new-cycle TEXT] [--new-compound TEXT] [--costs DEC]\n"
               "                          [--points PERCENT] [--financed] [--costs-outside-apr]\n"
               "                          [--cash-out DEC] [--today YYYY-MM-DD]\n"
               "                          (a stored loan takes --rate, --term, --cycle and\n"
               "                          --compound for the new loan's)\n"
               "quillon-cli list     PORTFOLIO [--numbered]\n"
               "quillon-cli example  FILE [--today YYYY-MM-DD]\n"
               "quillon-cli help     [COMMAND]\n"
               "quillon-cli --version\n"
               "\n") +
           userText("CommandLine", "Exit status: 0 done; 2 input refused; 1 output not written.") +
           "\n";
}

void wordTheHelp(CLI::App& app) {
    // Subcommands added later share this formatter object, so labels set here appear in their help
    // as well.
    const std::shared_ptr<CLI::FormatterBase> formatter = app.get_formatter();
    formatter->label("Usage", userText("CommandLine", "Usage"));
    formatter->label("OPTIONS", userText("CommandLine", "OPTIONS"));
    formatter->label("SUBCOMMAND", userText("CommandLine", "SUBCOMMAND"));
    formatter->label("REQUIRED", userText("CommandLine", "REQUIRED"));
    formatter->label("Positionals", userText("CommandLine", "Positionals"));
    formatter->label("Excludes", userText("CommandLine", "Excludes"));
    formatter->label("Needs", userText("CommandLine", "Needs"));
    // Options added from here on start in this group, and new subcommands copy the default;
    // options that exist already keep the group they have.
    app.option_defaults()->group(userText("CommandLine", "Options"));
    // Replaces the help flag the library made by default. A subcommand copies the flag's name and
    // description from its parent when it is added, so a later call would not reach it.
    app.set_help_flag("-h,--help", userText("CommandLine", "Print this help message and exit"));
}

void wordTheCommandsHeading(CLI::App& app) {
    for (CLI::App* command : app.get_subcommands({})) {
        // The group is the heading a command is listed under, so all commands need the same text
        // to stay in one list.
        command->group(userText("CommandLine", "Subcommands"));
    }
}

std::string versionLine() {
    return std::string("quillon-cli ") + kShownVersion;
}

CommandOutcome printHelp(const CLI::App& app, const std::vector<std::string>& topics,
                         std::ostream& out) {
    if (topics.empty()) {
        out << app.help();
        return CommandOutcome::success();
    }
    // The second topic is the first one too many: for the topics calc list solve the message names
    // list.
    if (topics.size() > 1) {
        return CommandOutcome::badInput(
            fillText(userText("CommandLine", "help takes one command; \"%1\" is one too many."),
                     {echoed(topics[1])}));
    }
    // Exactly one topic is left here, so front() exists. The match is on the full name, upper and
    // lower case distinct: calc is found, Calc is not.
    const auto found = app.get_subcommands(
        [&topics](const CLI::App* command) { return command->get_name() == topics.front(); });
    if (found.empty()) {
        return CommandOutcome::badInput(
            fillText(userText("CommandLine", "unknown command: %1"), {echoed(topics.front())}));
    }
    // The library puts the given name before the command's own, so the usage line reads
    // quillon-cli calc rather than calc alone.
    out << found.front()->help(app.get_name());
    return CommandOutcome::success();
}

} // namespace quillon::cli
