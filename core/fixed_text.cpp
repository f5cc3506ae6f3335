// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-width text helpers.
#include "core/fixed_text.hpp"

namespace quillon {

std::string padded(std::string_view text, std::size_t width) {
    std::string result(text.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string_view trimmedRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool isBlank(std::string_view text) {
    return trimmedRight(text).empty();
}

int compareText(std::string_view a, std::string_view b) {
    // std::string_view::compare orders by char_traits<char>, which compares as unsigned char.
    return trimmedRight(a).compare(trimmedRight(b));
}

} // namespace quillon
