// SPDX-License-Identifier: GPL-3.0-or-later
// The recent portfolios in their profile file.
#include "portfolio/recent_portfolios.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace quillon {

namespace {

// Keeps the list of recent portfolios in one section of a profile file, under numbered keys.
// Reading filters out unusable and repeated values, and writing fills every key, so gaps close at
// the next write. Remembering a path is a read, a reordering in memory and a write, and the write
// happens only if the read succeeded.
const char* const kRecentProfile = "recent.ini";
const char* const kRecentSection = "RecentFiles";

// The names are built once, on the first call, and the returned reference stays valid until the
// program ends.
const std::array<std::string, kRecentPortfolios>& recentKeys() {
    static const std::array<std::string, kRecentPortfolios> keys = [] {
        std::array<std::string, kRecentPortfolios> names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = "File" + std::to_string(i + 1);
        }
        return names;
    }();
    return keys;
}

bool isUsablePath(const std::string& path) {
    // Staying below PATH_MAX leaves room for the terminating NUL of a C path.
    return !path.empty() && path.front() == '/' && path.size() < PATH_MAX &&
           path.find('\0') == std::string::npos;
}

// Writes the list as it stands: the keys past its end are emptied, so that no entry of an
// earlier list comes back.
ProfileStatus writeRecentPortfolios(const std::vector<std::string>& files) {
    std::vector<ProfileEntry> entries;
    for (std::size_t i = 0; i < recentKeys().size(); ++i) {
        // The views point into `files`, which must outlive the call below.
        entries.push_back(
            {recentKeys()[i], i < files.size() ? std::string_view(files[i]) : std::string_view()});
    }
    return setProfileValues(kRecentProfile, kRecentSection, entries);
}

} // namespace

RecentPortfolios readRecentPortfolios() {
    RecentPortfolios recent;
    for (const std::string& key : recentKeys()) {
        ProfileRead read = readProfileValue(kRecentProfile, kRecentSection, key);
        if (!read.status.ok()) {
            // One unreadable key discards the paths already gathered, so a failed status comes
            // with an empty list.
            recent.files.clear();
            recent.status = read.status;
            return recent;
        }
        // Of equal paths the one under the lowest key stays, being the most recent.
        if (isUsablePath(read.value) &&
            std::find(recent.files.begin(), recent.files.end(), read.value) == recent.files.end()) {
            recent.files.push_back(std::move(read.value));
        }
    }
    return recent;
}

std::vector<std::string> withRecentPortfolio(std::vector<std::string> files,
                                             const std::string& path) {
    std::vector<std::string> recent{path};
    for (std::string& file : files) {
        // A, B, C with path C gives C, A, B; a full list of 8 with a new path loses its last
        // entry.
        if (recent.size() < kRecentPortfolios && file != path) {
            recent.push_back(std::move(file));
        }
    }
    return recent;
}

ProfileStatus rememberRecentPortfolio(const std::string& path) {
    if (!isUsablePath(path)) {
        // An unusable path leaves the file untouched and returns the default status.
        return {};
    }
    RecentPortfolios recent = readRecentPortfolios();
    if (!recent.status.ok()) {
        return recent.status; // a file that cannot be read keeps what it holds
    }
    return writeRecentPortfolios(withRecentPortfolio(std::move(recent.files), path));
}

ProfileStatus clearRecentPortfolios() {
    return writeRecentPortfolios({});
}

} // namespace quillon
