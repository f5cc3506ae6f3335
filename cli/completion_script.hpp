// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of quillon-cli, made from the tool's own command line: the commands
// after the tool's name, each command's options after it, the values of options that take one
// of a list, file names where an option or argument names a file, and after --loan the title
// keys of the loans in the portfolio --portfolio names (read with `quillon-cli list`).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace quillon::cli {

std::string bashCompletion(const CLI::App& app);

} // namespace quillon::cli
