// SPDX-License-Identifier: GPL-3.0-or-later
// ISO calendar dates.
#include "core/iso_date.hpp"

#include <array>
#include <cstdio>

namespace quillon {

namespace {

// Converts between YYYY-MM-DD text and date numbers, returning empty for anything that is not a
// calendar day in range. Parsing checks length and dashes first, then reads the three groups
// through a helper that refuses signs and blanks, and only then tests the ranges.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<DateNumber> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = digits(text.substr(0, 4));
    const auto month = digits(text.substr(5, 2));
    const auto day = digits(text.substr(8, 2));
    // Short-circuit order matters: the month is known to be 1 to 12 before daysInMonth is asked,
    // so 2001-13-01 stops earlier while 2001-02-29 fails on the day.
    if (!year || !month || !day || *year <= 1800 || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysInMonth(*month, *year)) {
        return std::nullopt;
    }
    // A four-digit year above 1800 is never completed by the two-digit window.
    return date(*month, *day, *year, *year);
}

std::optional<std::string> isoDate(DateNumber number) {
    if (number < kFirstDateNumber || number > kLastDateNumber) {
        return std::nullopt;
    }
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", year(number), month(number),
                  day(number));
    return std::string(text.data());
}

} // namespace quillon
