// SPDX-License-Identifier: GPL-3.0-or-later
// File names read as UTF-8: which pieces are text, and how a name that is not UTF-8 is shown.
#include "support/file_name_text.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillon {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

// Each piece that is not UTF-8 shows as one U+FFFD: the longest start of a sequence that
// cannot be completed is one piece, a byte that can start none is one of its own.
TEST(FileNameText, EachUndecodablePieceShowsAsOneReplacement) {
    const struct {
        const char* why;
        std::string name;
        std::string shown;
    } cases[] = {
        {"ASCII", "loans.tvq", "loans.tvq"},
        {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0"},
        {"bytes that start nothing", "bad\xFF\xFEname.tvq", "bad" + kFffd + kFffd + "name.tvq"},
        {"Latin-1", "caf\xE9.tvq", "caf" + kFffd + ".tvq"},
        {"a sequence cut short by ASCII", "a\xE2\x82z", "a" + kFffd + "z"},
        {"a sequence cut short by the end", "a\xF0\x9F\x8F", "a" + kFffd},
        {"a stray continuation", "\x80x", kFffd + "x"},
        {"overlong", "\xC0\xAF", kFffd + kFffd},
        {"overlong three bytes", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"a surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"F5 and up", "\xF5\x80", kFffd + kFffd},
        {"the last code points", "\xED\x9F\xBF\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xF4\x8F\xBF\xBF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(shownFileName(c.name), c.shown);
    }
}

// The pieces cover the name without gaps, each a whole sequence or an undecodable stretch.
TEST(FileNameText, PiecesCoverTheName) {
    const std::string name = "a\xC3\xA9\xE2\x82z\xFF";
    std::vector<NamePiece> pieces;
    for (std::size_t at = 0; at < name.size(); at += pieces.back().length) {
        pieces.push_back(namePieceAt(name, at));
    }
    ASSERT_EQ(pieces.size(), 5u);
    const NamePiece expected[] = {{1, true}, {2, true}, {2, false}, {1, true}, {1, false}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].length, expected[i].length);
        EXPECT_EQ(pieces[i].decodable, expected[i].decodable);
    }
}

} // namespace
} // namespace quillon
