// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line, read before the toolkit starts, so that --help and
// --version work without a display. The program takes one optional argument, a portfolio to
// open; the toolkit's own options (-platform, -style, ...) are passed on to it untouched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

struct ProgramArguments {
    enum class Request {
        start,   // start the program, on `portfolio` when one was given
        help,    // print programUsage() and end
        version, // print programVersion() and end
        refused, // say `problem`, print the usage and end with exit status 2
    };
    Request request = Request::start;
    // The portfolio given, made absolute against the folder the command was typed in; empty
    // when none was given.
    std::filesystem::path portfolio;
    // The program's name followed by the toolkit's options and their values, in their order:
    // the command line the toolkit is to see.
    std::vector<std::string> toolkitArguments;
    // Why the command line was refused, one sentence.
    std::string problem;
};

// Reads `arguments` (the program's name first, as main() receives them). A relative portfolio
// is taken from `startFolder`. The first of --help, --version or a refusal, left to right,
// decides the request; "--" makes every later argument a file name.
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments,
                                      const std::filesystem::path& startFolder);

// The short usage that --help prints and a refusal follows with.
std::string programUsage();

// "quillon 2.1": the line --version prints.
std::string programVersion();

} // namespace quillon
