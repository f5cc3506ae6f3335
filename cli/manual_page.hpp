// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page of quillon-cli, made from the tool's own command line and the prose written
// for it (resources/man/quillon-cli.1.in):
// - the comment line `.\" generated: synopsis` becomes the grammar every help text ends with;
// - `.\" generated: commands` every command with the description its help gives, then its
//   prose;
// - `.\" generated: options` every option once, as the help lists it (its value's name, its
//   description, the commands taking it), then its prose.
// Prose for a command or an option is a block begun by a comment line `.\" about command NAME`
// or `.\" about option --NAME` and running to the next such line or to `.\" about end`.
// A block for a command or option the tool does not have is an error, so the page can neither
// miss what the tool takes nor describe what it no longer does.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace quillon::cli {

// The page in roff, or what is wrong with the prose.
struct ManualProblem {
    std::string problem;
};
std::variant<std::string, ManualProblem> manualPage(const CLI::App& app, std::string_view prose);

// `text` as roff prints it: hyphens as minus signs (so options can be searched and copied),
// backslashes escaped and a leading dot or quote kept as text.
std::string roffText(std::string_view text);

} // namespace quillon::cli
