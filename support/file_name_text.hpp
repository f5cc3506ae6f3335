// SPDX-License-Identifier: GPL-3.0-or-later
// A file name as the program shows it. On Linux a name is bytes, which need not be UTF-8 (a
// file made on an older system in Latin-1, a name from a damaged disk): every such name must
// still be opened by its bytes, and shown as text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// One step of reading a name as UTF-8: the well-formed sequence at a position, or the longest
// start of one that cannot be completed (a lone byte when none can start there). `length` is
// never 0 inside the name.
struct NamePiece {
    std::size_t length;
    bool decodable;
};

// The piece of `name` that starts at byte `at` (< name.size()).
NamePiece namePieceAt(std::string_view name, std::size_t at);

// `name` as UTF-8 text for captions and messages: every piece that is not UTF-8 shows as one
// U+FFFD, as the toolkit shows undecodable text; a UTF-8 name comes back unchanged.
std::string shownFileName(std::string_view name);

} // namespace quillon
