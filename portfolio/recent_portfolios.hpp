// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolios opened last, for File -> Open Recent: kept in the profile file recent.ini,
// section "RecentFiles", keys "File1" (the most recent) to "File8", each value a portfolio's
// absolute path (bytes, as the store takes them).
//
// The file is the user's to edit and may hold anything: what is read back is only absolute
// paths without a NUL, of at most PATH_MAX bytes, each once, in the order of their keys; every
// other value is left out. A file that cannot be read is never written (profile_file.hpp).
#pragma once

#include "store/profile_file.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

inline constexpr std::size_t kRecentPortfolios = 8;

struct RecentPortfolios {
    std::vector<std::string> files; // the most recent first
    ProfileStatus status;
};

// The list as the profile file holds it.
RecentPortfolios readRecentPortfolios();

// `files` with `path` first: a path already in it moves to the front, the list keeps at most
// kRecentPortfolios.
std::vector<std::string> withRecentPortfolio(std::vector<std::string> files,
                                             const std::string& path);

// Puts `path` first in the file's list.
ProfileStatus rememberRecentPortfolio(const std::string& path);
// Empties the list.
ProfileStatus clearRecentPortfolios();

} // namespace quillon
