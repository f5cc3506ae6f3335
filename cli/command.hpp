// SPDX-License-Identifier: GPL-3.0-or-later
// A subcommand of quillon-cli: it adds itself and its options to the application, and runs
// when it was chosen. New subcommands (listing a portfolio, writing the example) are further
// implementations registered in main.cpp.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace quillon::cli {

inline constexpr int kExitSuccess = 0;
// The tool could not do what it was asked although the input was sound (a file not written).
inline constexpr int kExitFailure = 1;
// The input was refused: an unparsable value, an unknown or missing option, a loan that cannot
// be calculated.
inline constexpr int kExitBadInput = 2;

struct CommandOutcome {
    int exitCode = kExitSuccess;
    // One line for the standard error when the command did not succeed.
    std::string problem;

    static CommandOutcome success() { return {}; }
    static CommandOutcome badInput(std::string problem) {
        return {kExitBadInput, std::move(problem)};
    }
    static CommandOutcome failure(std::string problem) {
        return {kExitFailure, std::move(problem)};
    }
};

class Command {
public:
    virtual ~Command() = default;
    // The subcommand within the application, for telling whether it was chosen.
    virtual const CLI::App& subcommand() const = 0;
    // Runs after the command line has been parsed; output goes to `out`.
    virtual CommandOutcome run(std::ostream& out) = 0;
};

} // namespace quillon::cli
