// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manual_page.hpp"

#include <map>
#include <sstream>
#include <vector>

namespace quillon::cli {

namespace {

// Merges written prose with the commands and options that the CLI::App reports into one roff page.
// manualPage splits the prose into the page and blocks keyed by name, then puts a generated
// section in place of each mark. The sections erase the blocks they use from the split maps, so
// whatever remains describes something the tool lacks and makes the result a ManualProblem. Text
// taken from the app goes through roffText, while prose is copied as it stands and must already be
// roff.
constexpr std::string_view kAboutCommand = ".\\\" about command ";
constexpr std::string_view kAboutOption = ".\\\" about option ";
constexpr std::string_view kAboutEnd = ".\\\" about end";
constexpr std::string_view kSynopsisMark = ".\\\" generated: synopsis";
constexpr std::string_view kCommandsMark = ".\\\" generated: commands";
constexpr std::string_view kOptionsMark = ".\\\" generated: options";

struct Prose {
    // The page with the blocks taken out.
    std::string page;
    std::map<std::string, std::string, std::less<>> commands;
    std::map<std::string, std::string, std::less<>> options;
};

// Copies each line to where block points: a start line turns it to that name's entry, the end line
// back to the page, and neither is copied itself. The pointer stays valid as entries are added,
// because a std::map does not move its elements.
Prose splitProse(std::string_view text) {
    Prose prose;
    std::string* block = &prose.page;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (line == kAboutEnd) {
            block = &prose.page;
        } else if (line.starts_with(kAboutCommand)) {
            // The entry is created even if no text follows, so an empty block is still checked
            // against the tool. A second block for the same name is appended to the first.
            block = &prose.commands[line.substr(kAboutCommand.size())];
        } else if (line.starts_with(kAboutOption)) {
            block = &prose.options[line.substr(kAboutOption.size())];
        } else {
            *block += line + '\n';
        }
    }
    return prose;
}

std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
    // With a filter, CLI11 goes through the registered subcommands; without one it would return
    // only those just parsed.
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// The value's name as the help shows it, without the list a check adds ("FORMAT:{…}").
std::string valueName(const CLI::Option& option) {
    const std::string shown = option.get_type_name();
    // Without a colon, find returns npos and substr keeps the whole name.
    return shown.substr(0, shown.find(':'));
}

// "--name VALUE" for an option, "NAME" for a positional argument, as roff.
std::string optionHeading(const CLI::Option& option) {
    if (!option.nonpositional()) {
        return "\\fI" + roffText(option.get_name(true)) + "\\fR";
    }
    std::string heading = "\\fB" + roffText(option.get_name()) + "\\fR";
    // A flag takes no value, so its heading is the name alone.
    if (option.get_expected_max() > 0 && !valueName(option).empty()) {
        heading += " \\fI" + roffText(valueName(option)) + "\\fR";
    }
    return heading;
}

// The key an option's prose is found under: its long name, or a positional argument's name.
std::string optionKey(const CLI::Option& option) {
    return option.nonpositional() ? option.get_name() : option.get_name(true);
}

struct ListedOption {
    std::string heading;
    std::string description;
    std::vector<std::string> commands;
};

// Gathers the options first and writes them afterwards, since the commands taking an option are
// known only after the whole walk. The order vector is needed because the map sorts by key.
std::string optionsSection(const CLI::App& app,
                           std::map<std::string, std::string, std::less<>>& prose) {
    // Every option once, in the order the commands first add them; the tool's own options
    // (--version) last, --help once at the very end.
    std::vector<std::string> order;
    std::map<std::string, ListedOption> listed;
    const auto add = [&](const CLI::Option& option, const std::string& command) {
        const std::string key = optionKey(option);
        if (key == "--help") {
            return;
        }
        // Only the first command to add an option sets its heading and description; later ones
        // just join the list of commands taking it.
        auto [found, added] = listed.try_emplace(key);
        if (added) {
            order.push_back(key);
            found->second.heading = optionHeading(option);
            found->second.description = option.get_description();
        }
        if (!command.empty()) {
            found->second.commands.push_back(command);
        }
    };
    for (const CLI::App* command : commandsOf(app)) {
        for (const CLI::Option* option : command->get_options()) {
            add(*option, command->get_name());
        }
    }
    for (const CLI::Option* option : app.get_options()) {
        add(*option, "");
    }

    std::string section;
    for (const std::string& key : order) {
        const ListedOption& option = listed.at(key);
        // The full stop is added here, so a description ending in one would print two.
        section += ".TP\n" + option.heading + "\n" + roffText(option.description) + ".\n";
        if (!option.commands.empty()) {
            std::string taken = "Taken by ";
            for (std::size_t i = 0; i < option.commands.size(); ++i) {
                taken += (i == 0 ? "" : ", ") + option.commands[i];
            }
            section += roffText(taken) + ".\n";
        }
        if (const auto found = prose.find(key); found != prose.end()) {
            section += ".IP\n" + found->second;
            // Erasing marks the prose as used; manualPage reports what is left.
            prose.erase(found);
        }
    }
    // Written directly in roff, with its hyphens already escaped, because add skips --help.
    section += ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
               "Print the usage, or after a command that command's options.\n";
    return section;
}

std::string commandsSection(const CLI::App& app,
                            std::map<std::string, std::string, std::less<>>& prose) {
    std::string section;
    for (const CLI::App* command : commandsOf(app)) {
        section += ".TP\n\\fB" + roffText(command->get_name()) + "\\fR\n" +
                   roffText(command->get_description()) + ".\n";
        if (const auto found = prose.find(command->get_name()); found != prose.end()) {
            section += ".IP\n" + found->second;
            prose.erase(found);
        }
    }
    return section;
}

// The .nf and .fi requests keep the footer's line breaks. The .fi must begin a line, which relies
// on roffText ending text of several lines with a newline.
std::string synopsisSection(const CLI::App& app) {
    return ".nf\n" + roffText(app.get_footer()) + ".fi\n";
}

// Replaces the first match together with its newline, so the new text must bring its own line end.
bool replaceLine(std::string& page, std::string_view mark, const std::string& by) {
    const std::string line = std::string(mark) + '\n';
    const auto at = page.find(line);
    if (at == std::string::npos) {
        return false;
    }
    page.replace(at, line.size(), by);
    return true;
}

std::string leftOver(const std::map<std::string, std::string, std::less<>>& prose,
                     std::string_view kind) {
    std::string names;
    for (const auto& [name, text] : prose) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "prose about " + std::string(kind) + " the tool does not have: " + names;
}

} // namespace

// Escapes character by character, with lineStart true at the beginning and after a newline, where
// roff would take a dot or quote for a request. For example, ".a-b" becomes "\&.a\-b".
std::string roffText(std::string_view text) {
    std::string roff;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) {
            roff += "\\&";
        }
        if (c == '-') {
            roff += "\\-";
        } else if (c == '\\') {
            roff += "\\e";
        } else {
            roff += c;
        }
        lineStart = c == '\n';
    }
    // Text of one line gets no newline, so headings can set it between font changes.
    if (!roff.empty() && roff.back() != '\n' && text.find('\n') != std::string_view::npos) {
        roff += '\n';
    }
    return roff;
}

std::variant<std::string, ManualProblem> manualPage(const CLI::App& app, std::string_view prose) {
    Prose split = splitProse(prose);
    // The chain stops at the first missing mark, leaving later sections unbuilt and their prose
    // unused. The marks must therefore be checked before the leftovers, or good prose would be
    // reported as unknown.
    const bool marked =
        replaceLine(split.page, kSynopsisMark, synopsisSection(app)) &&
        replaceLine(split.page, kCommandsMark, commandsSection(app, split.commands)) &&
        replaceLine(split.page, kOptionsMark, optionsSection(app, split.options));
    if (!marked) {
        return ManualProblem{
            "the prose lacks a line of what to generate: synopsis, commands or options"};
    }
    if (!split.commands.empty()) {
        return ManualProblem{leftOver(split.commands, "commands")};
    }
    if (!split.options.empty()) {
        return ManualProblem{leftOver(split.options, "options")};
    }
    return split.page;
}

} // namespace quillon::cli
