// SPDX-License-Identifier: GPL-3.0-or-later
// The first free name for a new portfolio.
#include "portfolio/free_portfolio_name.hpp"

#include <string>
#include <system_error>

namespace quillon {

std::filesystem::path freePortfolioName(const std::filesystem::path& folder) {
    const std::filesystem::path first = folder / "Newfile.tvq";
    std::error_code error;
    if (!std::filesystem::exists(first, error) || error) {
        return first;
    }
    // The folder cannot hold more files than this; a folder that full gets the first name.
    constexpr int kMostTried = 100000;
    for (int n = 2; n <= kMostTried; ++n) {
        const std::filesystem::path candidate = folder / ("Newfile " + std::to_string(n) + ".tvq");
        if (!std::filesystem::exists(candidate, error) && !error) {
            return candidate;
        }
    }
    return first;
}

} // namespace quillon
