// SPDX-License-Identifier: GPL-3.0-or-later
// The folder the program works in. Portfolios named without a folder (Example.tvq,
// Newfile.tvq) and the amortization table (amort.txt) are files of the current folder, so the
// program makes sure it runs in a folder of the user's own, never in a system folder or
// wherever a desktop menu happened to start it. A new user's folder gets a copy of the example
// portfolio, so that the first look shows sample loans.
#pragma once

#include <filesystem>
#include <string>

namespace quillon {

// The folder named by the environment variable QUILLON_WORKDIR when it is set and not empty,
// else "Quillon" in the user's documents folder (~/Documents/Quillon unless the desktop names
// another documents folder).
std::filesystem::path workingFolder();

// The example portfolio shipped with the program whose executable lies in `programFolder`:
// Example.tvq beside it (a build folder) or in ../share/quillon (an installation). Empty
// when neither holds one.
std::filesystem::path shippedExample(const std::filesystem::path& programFolder);

// Makes `folder` (with its parents) when it is missing, copies `example` into it as
// Example.tvq when it holds no file of that name (an existing one, perhaps with the user's
// own loans, is never replaced; an empty `example` copies nothing), and makes it the current
// folder. Returns an empty string when the folder is the current folder afterwards, else a
// sentence saying what failed (the current folder is then unchanged).
std::string enterWorkingFolder(const std::filesystem::path& folder,
                               const std::filesystem::path& example);

} // namespace quillon
