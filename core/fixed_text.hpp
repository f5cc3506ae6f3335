// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-width text: a STRING(n) holds exactly n characters, padded on the right with blanks.
// Comparisons ignore trailing blanks and are case-sensitive, in byte order, everywhere in the
// program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// The text cut to `width` characters or padded with blanks to it.
std::string padded(std::string_view text, std::size_t width);

// The text without its trailing blanks.
std::string_view trimmedRight(std::string_view text);

bool isBlank(std::string_view text);

// Byte-order comparison with trailing blanks ignored: <0, 0 or >0.
int compareText(std::string_view a, std::string_view b);

inline bool sameText(std::string_view a, std::string_view b) {
    return compareText(a, b) == 0;
}

} // namespace quillon
