// SPDX-License-Identifier: GPL-3.0-or-later
// Reading file names as UTF-8 without losing them.
#include "support/file_name_text.hpp"

namespace quillon {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

} // namespace

NamePiece namePieceAt(std::string_view name, std::size_t at) {
    const auto lead = static_cast<unsigned char>(name[at]);
    if (lead < 0x80U) {
        return {1, true};
    }
    // The sequence's length and the range its second byte must fall in: narrower than a
    // continuation byte's after E0, ED, F0 and F4, which would otherwise spell overlong forms,
    // surrogates or code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80U;
    unsigned char high = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        low = lead == 0xE0U ? 0xA0U : 0x80U;
        high = lead == 0xEDU ? 0x9FU : 0xBFU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        low = lead == 0xF0U ? 0x90U : 0x80U;
        high = lead == 0xF4U ? 0x8FU : 0xBFU;
    } else {
        return {1, false}; // a continuation byte, C0, C1 or F5 to FF: nothing starts here
    }
    std::size_t read = 1;
    while (read < length && at + read < name.size()) {
        const auto byte = static_cast<unsigned char>(name[at + read]);
        const bool fits = read == 1 ? byte >= low && byte <= high : isContinuation(byte);
        if (!fits) {
            return {read, false};
        }
        ++read;
    }
    return {read, read == length};
}

std::string shownFileName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const NamePiece piece = namePieceAt(name, at);
        if (piece.decodable) {
            shown.append(name.substr(at, piece.length));
        } else {
            shown.append(kReplacement);
        }
        at += piece.length;
    }
    return shown;
}

} // namespace quillon
