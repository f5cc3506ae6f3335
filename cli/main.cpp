// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli: the loan calculation and the amortization table for scripts. Exit status 0 on
// success, 2 when the input is refused, 1 when the output cannot be written (or anything else
// fails); every problem is one line on the standard error.
#include "cli/command.hpp"
#include "cli/command_line_check.hpp"
#include "cli/echoed_input.hpp"
#include "cli/tool.hpp"
#include "cli/usage.hpp"
#include "core/user_text.hpp"
#include "translation/program_translation.hpp"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <vector>

namespace {

int report(const std::string& problem, int exitCode) {
    std::cerr << "quillon-cli: " << problem << '\n';
    return exitCode;
}

// The exit status once `what` has been printed: a failure when it did not all reach the
// standard output (a full disk, a closed pipe), as for any other output of the tool.
int printed(const char* what) {
    std::cout.flush();
    return std::cout
               ? quillon::cli::kExitSuccess
               : report(quillon::fillText(quillon::userText("CommandLine", "cannot write %1 to the "
                                                                           "standard output."),
                                          {quillon::userText("CommandLine", what)}),
                        quillon::cli::kExitFailure);
}

int runTool(int argc, char** argv) {
    using namespace quillon;
    using namespace quillon::cli;
    // The usage, the help and the mistakes of the command line are in the user's language; what a
    // command then writes and refuses is for scripts, the same bytes in every locale.
    ProgramTranslation translation;
    translation.install();
    Tool tool;
    CLI::App& app = tool.app();

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "--version") {
        std::cout << versionLine() << '\n';
        return printed(quillon::textId("CommandLine", "the version"));
    }
    if (!arguments.empty() && arguments.front() == "help") {
        const CommandOutcome outcome = printHelp(
            app, std::vector<std::string>(arguments.begin() + 1, arguments.end()), std::cout);
        return outcome.exitCode == kExitSuccess
                   ? printed(quillon::textId("CommandLine", "the help"))
                   : report(outcome.problem, outcome.exitCode);
    }
    if (const auto problem = checkCommandLine(app, arguments)) {
        return report(*problem, kExitBadInput);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        const int exitCode = app.exit(help);
        return exitCode == kExitSuccess ? printed(quillon::textId("CommandLine", "the help"))
                                        : exitCode;
    } catch (const CLI::CallForAllHelp& help) {
        const int exitCode = app.exit(help);
        return exitCode == kExitSuccess ? printed(quillon::textId("CommandLine", "the help"))
                                        : exitCode;
    } catch (const CLI::ValidationError& error) {
        // A value outside an option's list: the message names the option, the value and the list.
        return report(withLongWordsCut(error.what()), kExitBadInput);
    } catch (const CLI::ParseError& error) {
        // The check above has told every mistake it knows of; this is one it does not.
        return report(fillText(userText("CommandLine", "cannot read the command line: %1"),
                               {withLongWordsCut(error.what())}),
                      kExitBadInput);
    }
    Command* const command = tool.chosenCommand();
    if (command == nullptr) {
        return report(userText("CommandLine", "no command given."), kExitBadInput);
    }
    installTextCatalogue(nullptr);
    const CommandOutcome outcome = command->run(std::cout);
    return outcome.exitCode == kExitSuccess ? kExitSuccess
                                            : report(outcome.problem, outcome.exitCode);
}

} // namespace

int main(int argc, char** argv) {
    // The commands report what they refuse or fail at; anything else thrown (memory running
    // out, say) is still one line on the standard error and a failure, not an abort.
    try {
        return runTool(argc, argv);
    } catch (const std::exception& error) {
        return report(error.what(), quillon::cli::kExitFailure);
    }
}
