// SPDX-License-Identifier: GPL-3.0-or-later
// Shortening echoed input.
#include "cli/echoed_input.hpp"

namespace quillon::cli {

namespace {

// Shortens input for messages: up to 100 bytes stay whole, longer input keeps about its first 60
// and gains its size. withLongWordsCut applies this to each word between blanks.
constexpr std::size_t kLongestEcho = 100;
constexpr std::size_t kEchoedStart = 60;

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool continuesSequence(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string echoed(std::string_view input) {
    if (input.size() <= kLongestEcho) {
        return std::string(input);
    }
    std::size_t cut = kEchoedStart;
    // If a two-byte character fills bytes 59 and 60, the cut moves back to 59 and drops it whole.
    while (cut > 0 && continuesSequence(input[cut])) {
        --cut;
    }
    return std::string(input.substr(0, cut)) + "... (" + std::to_string(input.size()) +
           " characters)";
}

std::string withLongWordsCut(std::string_view message) {
    std::string result;
    std::size_t pos = 0;
    while (pos < message.size()) {
        const std::size_t blank = message.find(' ', pos);
        const std::size_t end = blank == std::string_view::npos ? message.size() : blank;
        result += echoed(message.substr(pos, end - pos));
        if (blank != std::string_view::npos) {
            result += ' ';
        }
        // Without a further blank this passes the size and ends the loop; consecutive blanks give
        // empty words and are kept.
        pos = end + 1;
    }
    return result;
}

} // namespace quillon::cli
