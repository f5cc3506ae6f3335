// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the command line against the commands and options the tool declares, before the
// argument library parses it, so that every mistake is told in the tool's own words: an unknown
// command or option, a missing, empty or unwanted value, an option given twice, an argument
// that belongs nowhere.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::cli {

// `arguments` are the words after the program's name. Returns the first mistake as one
// sentence, or nothing when the command line is sound (a request for help always is).
std::optional<std::string> checkCommandLine(const CLI::App& app,
                                            const std::vector<std::string>& arguments);

} // namespace quillon::cli
