// SPDX-License-Identifier: GPL-3.0-or-later
// Profile texts as other programs, other versions and editors leave them: a write changes the
// lines of its own keys and nothing else (line ends, comments, spacing, other keys, a value
// left open), and every value reads back as written, in every kind of text around it.
#include "store/profile_text.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using namespace std::string_literals;

// One case for withProfileValues: text, section and entries go in, and expected is the whole text
// that must come out. The read-back check also takes its input from expected, and the line-joining
// test uses text alone, so a new row serves three checks.
struct Rewrite {
    const char* what;
    // A std::string rather than a C string, so a text can hold a NUL: the last row's literals
    // carry the s suffix, without which they would stop at the \0.
    std::string text;
    const char* section;
    std::vector<ProfileEntry> entries;
    std::string expected;
};

// Line ends are the delicate part. After v="abc\r\r\n the added line ends in a bare \n, since the
// carriage returns there count as part of the open value and not as a CRLF end. A last line k="x\r
// gets just the missing \n. For a section in two parts, a is rewritten where it stands, while the
// new d goes after c=3 and before the blank line.
const Rewrite kRewrites[] = {
    {"a CRLF file keeps its line ends",
     "[CurrentFile]\r\nOrvaleFile=Old.tvq\r\n",
     "CurrentFile",
     {{"OrvaleFile", "New.tvq"}},
     "[CurrentFile]\r\nOrvaleFile=New.tvq\r\n"},
    {"a key added to a CRLF file ends as its lines do",
     "[amortwindow]\r\nWidth=1\r\n",
     "amortwindow",
     {{"Height", "2"}},
     "[amortwindow]\r\nWidth=1\r\nHeight=2\r\n"},
    {"a section added to a CRLF file",
     "[other]\r\nk=v\r\n",
     "CurrentFile",
     {{"OrvaleFile", "x"}},
     "[other]\r\nk=v\r\n\r\n[CurrentFile]\r\nOrvaleFile=x\r\n"},
    {"comments, spacing and others' keys in the section stay byte for byte",
     "; mine\n[CurrentFile]\n  Other = \"a\\tb\" ; c\n\tOrvaleFile = Old\n\n[Zz]\nno equals\n",
     "CurrentFile",
     {{"OrvaleFile", "New"}},
     "; mine\n[CurrentFile]\n  Other = \"a\\tb\" ; c\nOrvaleFile=New\n\n[Zz]\nno equals\n"},
    {"a value open in quotes keeps its carriage returns",
     "[s]\nv=\"abc\r\r\n",
     "s",
     {{"k", "1"}},
     "[s]\nv=\"abc\r\r\nk=1\n"},
    {"a last line without a line feed gets one", "[s]\nk=1", "s", {{"j", "2"}}, "[s]\nk=1\nj=2\n"},
    {"a last line ending in a carriage return is completed, not doubled",
     "[s]\nk=\"x\r",
     "s",
     {{"j", "2"}},
     "[s]\nk=\"x\r\nj=2\n"},
    {"a last line without a line feed, rewritten, stays without",
     "[s]\nk=1",
     "s",
     {{"k", "2"}},
     "[s]\nk=2"},
    {"the same key of another section stays",
     "[a]\nWidth=1\n[b]\nWidth=2\n",
     "a",
     {{"Width", "3"}},
     "[a]\nWidth=3\n[b]\nWidth=2\n"},
    {"keys above the first section stay",
     "Width=1\n[a]\n",
     "a",
     {{"Width", "5"}},
     "Width=1\n[a]\nWidth=5\n"},
    {"an empty text", "", "s", {{"k", "v"}}, "[s]\nk=v\n"},
    {"a section in two parts: added after the last part's keys",
     "[s]\na=1\n[t]\nb=2\n[s]\nc=3\n\n[u]\n",
     "s",
     {{"a", "9"}, {"d", "4"}},
     "[s]\na=9\n[t]\nb=2\n[s]\nc=3\nd=4\n\n[u]\n"},
    {"several keys at once, values quoted where they must be",
     "[w]\r\nMaximize=No\r\n",
     "w",
     {{"Maximize", "Yes"}, {"Name", " a, b "}},
     "[w]\r\nMaximize=Yes\r\nName=\" a, b \"\r\n"},
    {"bytes that are no text of any kind",
     "[s]\n\xff\xfe=\x01\0x\n"s,
     "s",
     {{"k", "1"}},
     "[s]\n\xff\xfe=\x01\0x\nk=1\n"s},
};

TEST(ProfileTextTest, AWriteChangesItsOwnKeysLinesAndNothingElse) {
    for (const Rewrite& rewrite : kRewrites) {
        SCOPED_TRACE(rewrite.what);
        // The comparison covers the full text, so a changed byte in a comment or in another
        // section fails the row too.
        EXPECT_EQ(withProfileValues(rewrite.text, rewrite.section, rewrite.entries),
                  rewrite.expected);
        for (const ProfileEntry& entry : rewrite.entries) {
            // Reading from expected instead of the written result tests the reader on its own,
            // even when the write above has failed.
            EXPECT_EQ(profileTextValue(rewrite.expected, rewrite.section, entry.key),
                      std::string(entry.value));
        }
    }
}

TEST(ProfileTextTest, LinesJoinToTheTextAgain) {
    for (const Rewrite& rewrite : kRewrites) {
        SCOPED_TRACE(rewrite.what);
        std::string joined;
        // Content and end must together cover the text without gap or overlap, including a last
        // line that has no line feed and a text that is empty.
        for (const ProfileLine& line : profileLines(rewrite.text)) {
            joined += std::string(line.content) + std::string(line.end);
        }
        EXPECT_EQ(joined, rewrite.text);
    }
}

TEST(ProfileTextTest, ValuesReadTheSameWhateverTheLineEnds) {
    const struct {
        std::string text;
        const char* key;
        // Empty optional means the key is absent from section s, as when it stands above the first
        // header or under [t]; an empty string would be a value.
        std::optional<std::string> value;
    } cases[] = {
        {"[s]\r\nk=v\r\n", "k", "v"},
        {"[s]\r\nk = \"a b\" \r\n", "k", "a b"},
        {"[s]\r\nk=\"open\r\r\n", "k", "open\r"},
        {"[s]\r\nk=\"open\r", "k", "open"},
        {"[s]\nk=\"line\\r\\nbreak\"\n", "k", "line\r\nbreak"},
        {"[s] \r\n  k=1\r\n", "k", "1"},
        {"k=1\r\n[s]\r\n", "k", std::nullopt},
        {"[t]\r\nk=1\r\n", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profileTextValue(c.text, "s", c.key), c.value);
    }
}

// Every value, put into texts of every kind, reads back exactly; the values around it read
// as they did before.
TEST(ProfileTextTest, EveryValueComesBackAndTheOthersStayAsTheyRead) {
    // Key k is absent, present in s, or present in t alone; the last two texts lack a final line
    // feed, so adding k there must complete their last line without altering how other reads.
    const std::string texts[] = {
        "",
        "[s]\r\nk=old\r\nother=\"kept\r\r\n",
        "[s]\nother=\"a, b\" ; x\n[t]\nk=elsewhere\n",
        "[t]\nk=1\n[s]\nother= ends in blanks  ",
        "[s]\nother=\"open\r",
    };
    // These would break a line written without quoting or escaping: quotes, backslashes, edge
    // blanks, line breaks, a header look-alike. The s suffix keeps all eight bytes of the value
    // with the NUL.
    const std::string values[] = {
        "",    " ",        "plain",        "\"",           "\\",         "@", "@@x", "a, b",
        "\r",  "x\r\r",    "\r\n\r\n",     "\t lead",      "trail \t",   "=", ";#",  "[s]",
        "\"a", "a\\\"b\"", "zoë/prêt.tvq", "\x01\x7f\xff", "nul\0byte"s,
    };
    for (const std::string& text : texts) {
        for (const std::string& value : values) {
            // PrintToString makes control bytes and blanks visible in a failure message.
            SCOPED_TRACE(::testing::Message() << "text " << ::testing::PrintToString(text)
                                              << " value " << ::testing::PrintToString(value));
            const ProfileEntry entry{"k", value};
            const std::string written = withProfileValues(text, "s", std::span(&entry, 1));
            EXPECT_EQ(profileTextValue(written, "s", "k"), value);
            // Both sides are optionals, so a key missing before the write must still be missing
            // after it.
            EXPECT_EQ(profileTextValue(written, "s", "other"),
                      profileTextValue(text, "s", "other"));
            EXPECT_EQ(profileTextValue(written, "t", "k"), profileTextValue(text, "t", "k"));
            // Written again, the text is the same: nothing drifts from one write to the next.
            EXPECT_EQ(withProfileValues(written, "s", std::span(&entry, 1)), written);
        }
    }
}

} // namespace
} // namespace quillon
