// quillon-cli: the loan calculation and the amortization table for scripts. Exit status 0 on
// success, 2 when the input is refused, 1 when the output cannot be written; every problem is
// one line on the standard error.
#include "cli/amortize_command.hpp"
#include "cli/calc_command.hpp"
#include "cli/command.hpp"
#include "cli/echoed_input.hpp"
#include "cli/example_command.hpp"
#include "cli/list_command.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr const char* kLoanGrammar =
    "LOAN := --amount DEC --rate DEC --term YEARS [--cycle TEXT] [--compound TEXT] [--extra DEC]\n"
    "        [--first YYYY-MM-DD] [--pmi DEC] [--taxes DEC] [--insurance DEC] [--name TEXT]\n"
    "      | --portfolio FILE --loan TITLEKEY\n"
    "\n"
    "quillon-cli calc     LOAN [--today YYYY-MM-DD]\n"
    "quillon-cli amortize LOAN [--yearly] [--today YYYY-MM-DD] [--output FILE]\n"
    "quillon-cli list     PORTFOLIO\n"
    "quillon-cli example  FILE [--today YYYY-MM-DD]\n"
    "\n"
    "Exit status: 0 done; 2 input refused; 1 output not written.\n";

int report(const std::string& problem, int exitCode) {
    std::cerr << "quillon-cli: " << problem << '\n';
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    using namespace quillon::cli;
    CLI::App app("Quillon loan calculator", "quillon-cli");
    app.footer(kLoanGrammar);
    app.require_subcommand(1);
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<CalcCommand>(app));
    commands.push_back(std::make_unique<AmortizeCommand>(app));
    commands.push_back(std::make_unique<ListCommand>(app));
    commands.push_back(std::make_unique<ExampleCommand>(app));
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->footer(kLoanGrammar);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        // A mistyped command leaves its word unparsed: name it rather than the missing command.
        const auto unparsed = app.remaining();
        if (!unparsed.empty() && app.get_subcommands().empty()) {
            return report("unknown command: " + echoed(unparsed.front()), kExitBadInput);
        }
        return report(withLongWordsCut(error.what()), kExitBadInput);
    }
    for (const auto& command : commands) {
        if (command->subcommand().parsed()) {
            const CommandOutcome outcome = command->run(std::cout);
            if (outcome.exitCode != kExitSuccess) {
                return report(outcome.problem, outcome.exitCode);
            }
            return kExitSuccess;
        }
    }
    return report("no command given.", kExitBadInput);
}
