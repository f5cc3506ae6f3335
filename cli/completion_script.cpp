// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/completion_script.hpp"

#include <set>
#include <string_view>
#include <vector>

namespace quillon::cli {

namespace {

// Writes a bash script as text from the commands and options the application declares. One pass
// over the commands gathers name lists and ready-made case arms, which are then set between fixed
// pieces of script. The script tries its cases from the narrowest to the widest, and each that
// applies returns: the command's name, a file or loan key after an option, an option's listed
// values, a file argument, and at last the command's options. The order of the pieces is therefore
// part of the behaviour.
std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// The choices of an option checked against a list: the help shows "FORMAT:{text,csv,json}".
std::vector<std::string> choicesOf(const CLI::Option& option) {
    const std::string shown = option.get_type_name();
    const auto open = shown.find(":{");
    // When no ":{" was found, this search starts at npos and finds nothing either, so both
    // failures meet in the test below.
    const auto close = shown.find('}', open);
    if (open == std::string::npos || close == std::string::npos) {
        return {};
    }
    std::vector<std::string> choices;
    // In "FORMAT:{text,csv,json}" open is 6 and close is 21, so the view starts at 8 and is 13
    // characters long: "text,csv,json". It points into `shown`, which has to outlive the loop.
    std::string_view list(shown.data() + open + 2, close - open - 2);
    while (!list.empty()) {
        const auto comma = list.find(',');
        choices.emplace_back(list.substr(0, comma));
        // After the last choice there is no comma, and the empty view ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return choices;
}

// An option is recognised by its type name, cut before any colon; get_name(true) gives the
// positional name, so an argument is also recognised by that.
bool namesFile(const CLI::Option& option) {
    const std::string shown = option.get_type_name();
    const std::string name = shown.substr(0, shown.find(':'));
    return name == "FILE" || option.get_name(true) == "PORTFOLIO" ||
           option.get_name(true) == "FILE";
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// A case pattern matching any of `words`.
std::string alternatives(const std::vector<std::string>& words) {
    std::string pattern;
    for (const std::string& word : words) {
        pattern += (pattern.empty() ? "" : "|") + word;
    }
    return pattern;
}

} // namespace

std::string bashCompletion(const CLI::App& app) {
    std::vector<std::string> commandNames;
    std::string optionsByCommand;
    // A set, because several commands may share an option; each name then stands once in the case
    // pattern, in sorted order.
    std::set<std::string> fileOptions;
    std::string choicesByOption;
    std::set<std::string> optionsWithChoices;
    std::vector<std::string> positionalFiles;
    for (const CLI::App* command : commandsOf(app)) {
        commandNames.push_back(command->get_name());
        std::vector<std::string> names;
        for (const CLI::Option* option : command->get_options()) {
            // A purely positional argument has no option name to offer; it matters here only when
            // it names a file.
            if (!option->nonpositional()) {
                if (namesFile(*option)) {
                    positionalFiles.push_back(command->get_name());
                }
                continue;
            }
            if (option->get_name() == "--help") {
                continue; // offered after every command below
            }
            names.push_back(option->get_name());
            if (namesFile(*option)) {
                fileOptions.insert(option->get_name());
            }
            const std::vector<std::string> choices = choicesOf(*option);
            // The script chooses by the option's name alone, and a bash case takes the first arm
            // that matches, so the first command's list counts and a second arm would never be
            // reached.
            if (!choices.empty() && optionsWithChoices.insert(option->get_name()).second) {
                choicesByOption +=
                    "    " + option->get_name() + ") words=\"" + joined(choices) + "\" ;;\n";
            }
        }
        optionsByCommand += "    " + command->get_name() + ") words=\"" + joined(names) + "\" ;;\n";
    }
    const std::string fileCase =
        alternatives(std::vector<std::string>(fileOptions.begin(), fileOptions.end()));

    // The loan key helper reads `cur`, a local of _quillon_cli, which bash lets called functions
    // see. It starts at word 2, after the tool and its command, and the last --portfolio wins. A
    // leading "~/" is replaced by hand because the words come unexpanded, and printf %q escapes a
    // key with blanks so that it stays one word.
    std::string script =
        "# bash completion for quillon-cli, made from its command line when it was built.\n"
        "_quillon_cli_loan_keys() {\n"
        "  local portfolio=\"\" i\n"
        "  for ((i = 2; i < COMP_CWORD; i++)); do\n"
        "    if [[ ${COMP_WORDS[i]} == --portfolio ]]; then\n"
        "      portfolio=${COMP_WORDS[i + 1]}\n"
        "    elif [[ ${COMP_WORDS[i]} == --portfolio=* ]]; then\n"
        "      portfolio=${COMP_WORDS[i]#--portfolio=}\n"
        "    fi\n"
        "  done\n"
        "  [[ -n $portfolio ]] || return\n"
        "  [[ $portfolio == \"~/\"* ]] && portfolio=$HOME/${portfolio#\\~/}\n"
        "  # The key may have been begun with a quote; match what follows it.\n"
        "  local typed=${cur#[\\\"\\']} key\n"
        "  while IFS= read -r key; do\n"
        "    [[ $key == \"$typed\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$key\")\")\n"
        "  done < <(\"${COMP_WORDS[0]}\" list \"$portfolio\" 2>/dev/null)\n"
        "}\n"
        "\n"
        "_quillon_cli() {\n"
        "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} words\n"
        "  COMPREPLY=()\n"
        "  if ((COMP_CWORD == 1)); then\n"
        "    mapfile -t COMPREPLY < <(compgen -W \"" +
        joined(commandNames) +
        " --help --version\" -- \"$cur\")\n"
        "    return\n"
        "  fi\n"
        "  local command=${COMP_WORDS[1]}\n"
        "  if [[ $command == help ]]; then\n"
        "    ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W \"" +
        joined(commandNames) +
        "\" -- \"$cur\")\n"
        "    return\n"
        "  fi\n"
        "  case $prev in\n";
    // Without file options the pattern would be empty, and a lone ")" is a syntax error in bash,
    // so the arm is left out.
    if (!fileCase.empty()) {
        script += "    " + fileCase +
                  ")\n"
                  "      compopt -o filenames 2>/dev/null\n"
                  "      mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
                  "      return ;;\n";
    }
    // This arm returns before the listed values are looked up; `words` is emptied so that the test
    // after the second case tells whether an option with listed values came before.
    script += "    --loan)\n"
              "      _quillon_cli_loan_keys\n"
              "      return ;;\n"
              "  esac\n"
              "  words=\"\"\n"
              "  case $prev in\n" +
              choicesByOption +
              "  esac\n"
              "  if [[ -n $words ]]; then\n"
              "    mapfile -t COMPREPLY < <(compgen -W \"$words\" -- \"$cur\")\n"
              "    return\n"
              "  fi\n";
    // A word beginning with a dash skips this block and falls through to the option names.
    if (!positionalFiles.empty()) {
        script += "  if [[ $cur != -* ]]; then\n"
                  "    case $command in\n"
                  "      " +
                  alternatives(positionalFiles) +
                  ")\n"
                  "        compopt -o filenames 2>/dev/null\n"
                  "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
                  "        return ;;\n"
                  "    esac\n"
                  "  fi\n";
    }
    // `words` is still empty here, so an unknown command matches no arm and is offered only
    // --help.
    script += "  case $command in\n" + optionsByCommand +
              "  esac\n"
              "  mapfile -t COMPREPLY < <(compgen -W \"$words --help\" -- \"$cur\")\n"
              "}\n"
              "complete -F _quillon_cli quillon-cli\n";
    return script;
}

} // namespace quillon::cli
