// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line, checked in its own words.
#include "cli/command_line_check.hpp"

#include "cli/echoed_input.hpp"
#include "core/user_text.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace quillon::cli {

namespace {

// Checks the words once from left to right and returns at the first mistake, so a later one is not
// told until the earlier is put right. checkCommandLine settles the first word, which has to be a
// help request or a command's name, and hands the words after it to checkCommand. That one looks
// options and positional arguments up in the CLI::App declarations, so a newly declared option is
// covered without a change here. Nothing is stored or converted: whether a value that is present
// is a proper number or an allowed choice is not examined here.
bool isHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

// What the argument library takes for an option rather than a value: "--name" and "-x", but
// not a negative number ("-5", "-.5") and not "-" alone.
bool looksLikeOption(const std::string& word) {
    // A word without a leading dash, the empty word and "-" alone are values or arguments.
    if (word.size() < 2 || word.front() != '-') {
        return false;
    }
    // std::isdigit is undefined for negative values, which a byte above 127 is where char is
    // signed; hence the cast.
    const unsigned char second = static_cast<unsigned char>(word[1]);
    // "-5" and "-.5" fail both halves and count as values; "-x" and "--name" pass. A bare "--"
    // passes too, so checkCommand has to deal with it before asking here.
    return word[1] == '-' || (std::isdigit(second) == 0 && word[1] != '.');
}

std::string quoted(const std::string& text) {
    return "\"" + echoed(text) + "\"";
}

std::string commandList(const CLI::App& app) {
    std::string names;
    // The filter is needed although it accepts everything: without one, CLI11 returns the
    // subcommands already parsed, not those declared.
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Three commands a, b and c read "a, b or c". The test for the first comes before the test
        // for the last, so a single command gets no separator.
        names += i == 0                     ? std::string()
                 : i + 1 == commands.size() ? userText("CommandLine", " or ")
                                            : std::string(", ");
        names += commands[i]->get_name();
    }
    return names;
}

// Returns null when no command bears exactly this name; the pointer belongs to the application.
const CLI::App* findCommand(const CLI::App& app, const std::string& name) {
    const auto found = app.get_subcommands(
        [&name](const CLI::App* command) { return command->get_name() == name; });
    return found.empty() ? nullptr : found.front();
}

// Expects a name with its dashes, at least one character long, since substr(1) throws on an empty
// string. CLI11 keeps the names without dashes, so two are taken off a long name and one off a
// short name. A short word is compared whole: "-xy" is looked up as "xy", not as -x followed by y.
const CLI::Option* findOption(const CLI::App& command, const std::string& name) {
    const auto found = command.get_options([&name](const CLI::Option* option) {
        const auto& longNames = option->get_lnames();
        const auto& shortNames = option->get_snames();
        return (name.starts_with("--") &&
                std::find(longNames.begin(), longNames.end(), name.substr(2)) != longNames.end()) ||
               (!name.starts_with("--") && std::find(shortNames.begin(), shortNames.end(),
                                                     name.substr(1)) != shortNames.end());
    });
    return found.empty() ? nullptr : found.front();
}

std::vector<const CLI::Option*> positionalsOf(const CLI::App& command) {
    return command.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

// The value's kind as the option declares it ("DEC"), without the list of allowed values that
// the argument library adds after a colon.
std::string valueMissing(const std::string& option, const CLI::Option& declared) {
    // "FORMAT:{text,csv}" is told as "FORMAT"; without a colon, find gives npos and substr keeps
    // the whole text.
    const std::string kind = declared.get_type_name();
    return fillText(userText("CommandLine", "%1: the value (%2) is missing."),
                    {option, kind.substr(0, kind.find(':'))});
}

// The words after the command's name.
std::optional<std::string> checkCommand(const CLI::App& command,
                                        const std::vector<std::string>& words) {
    const std::string& name = command.get_name();
    const std::vector<const CLI::Option*> positionals = positionalsOf(command);
    std::size_t positionalsGiven = 0;
    // Holds the declared options rather than the words, so two spellings of one option count as
    // the same option.
    std::set<const CLI::Option*> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only the first "--" is a separator; a second one arrives here with optionsEnded set and
        // is counted as a positional argument.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(word)) {
            // Tested before counting, so positionalsGiven never exceeds the number declared and
            // the loop at the end can start from it.
            if (positionalsGiven == positionals.size()) {
                if (positionals.empty()) {
                    return fillText(userText("CommandLine",
                                             "unexpected %1: each option of %2 takes one value."),
                                    {quoted(word), name});
                }
                return fillText(userText("CommandLine", "unexpected %1: %2 takes one %3."),
                                {quoted(word), name, positionals.back()->get_name()});
            }
            ++positionalsGiven;
            continue;
        }
        // Help ends the check at once: mistakes to its right go untold, while one to its left has
        // already been returned.
        if (isHelp(word)) {
            return std::nullopt;
        }
        // Only long options are split, and at the first "=", so "--loan=a=b" has the value "a=b".
        // Without an "=", npos makes the substr below take the whole word.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string option = word.substr(0, equals);
        const CLI::Option* declared = findOption(command, option);
        if (declared == nullptr) {
            return fillText(userText("CommandLine", "%1 has no option %2."),
                            {name, echoed(option)});
        }
        // CLI11 expects no value for a flag, so a maximum of 0 tells a flag from an option with a
        // value.
        const bool takesValue = declared->get_expected_max() > 0;
        // An option that collects a list (compare's --loan) is given once per value.
        const bool collects = declared->get_expected_max() > 1;
        // A flag said twice is still said once; a value given twice would leave one unused.
        if (!given.insert(declared).second && takesValue && !collects) {
            return fillText(userText("CommandLine", "%1 is given twice."), {option});
        }
        if (!takesValue) {
            if (equals != std::string::npos) {
                return fillText(userText("CommandLine", "%1 takes no value."), {option});
            }
            continue;
        }
        if (equals != std::string::npos) {
            // In "--loan=" the "=" is at 6 and the size is 7, so nothing follows it and the value
            // counts as missing.
            if (equals + 1 == word.size()) {
                return valueMissing(option, *declared);
            }
            continue;
        }
        // The next word is the value, even one that begins with a dash ("-5", "-" for the
        // standard output), unless it is another long option.
        if (i + 1 == words.size() || words[i + 1].starts_with("--") || words[i + 1].empty()) {
            return valueMissing(option, *declared);
        }
        // Steps over the value; otherwise the next round would judge it as a word of its own, and
        // "-x" given as a value would be looked up as an option.
        ++i;
    }
    // Words fill the positional arguments in the order CLI11 returns them, so those from
    // positionalsGiven on are the absent ones. Optional ones among them are passed over.
    for (std::size_t p = positionalsGiven; p < positionals.size(); ++p) {
        if (positionals[p]->get_required()) {
            return fillText(userText("CommandLine", "%1 needs %2."),
                            {name, positionals[p]->get_name()});
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> checkCommandLine(const CLI::App& app,
                                            const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return fillText(userText("CommandLine", "no command given; the commands are %1."),
                        {commandList(app)});
    }
    const std::string& first = arguments.front();
    // Has to come before the option test below, because "--help" looks like an option as well.
    if (isHelp(first)) {
        return std::nullopt;
    }
    if (looksLikeOption(first)) {
        return fillText(userText("CommandLine", "unknown option %1; a command comes first: %2."),
                        {echoed(first), commandList(app)});
    }
    const CLI::App* command = findCommand(app, first);
    if (command == nullptr) {
        return fillText(userText("CommandLine", "unknown command: %1"), {echoed(first)});
    }
    // The list is not empty here, so begin() + 1 is valid; a command standing alone gives an empty
    // list, which still runs the check for required arguments.
    return checkCommand(*command, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

} // namespace quillon::cli
