// SPDX-License-Identifier: GPL-3.0-or-later
// File names through the toolkit's text: every name comes back byte for byte, and a UTF-8 name
// is the text the toolkit itself makes of it.
#include "ui/file_names.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace quillon {
namespace {

TEST(FileNames, AUtf8NameIsTheToolkitsOwnText) {
    for (const std::string name : {"/tmp/loans.tvq", "/home/ana/caf\xC3\xA9/\xE2\x82\xAC.tvq",
                                   "/tmp/\xF0\x9F\x8F\xA0 house.tvq", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileNameText(name), QString::fromStdString(name));
        EXPECT_EQ(fileNameBytes(QString::fromStdString(name)), name);
    }
}

TEST(FileNames, AnUndecodableNameKeepsItsBytes) {
    const std::string name = "/tmp/caf\xE9/bad\xFF\xFEname.tvq";
    const QString text = fileNameText(name);
    EXPECT_EQ(fileNameBytes(text), name);
    // The toolkit's own decoding loses the bytes: the name would be one that does not exist.
    EXPECT_NE(QString::fromStdString(name).toStdString(), name);
    // Ordinary text typed after the name (a dialog's extension) joins it as UTF-8.
    EXPECT_EQ(fileNameBytes(text + QStringLiteral(".\u00e9")), name + ".\xC3\xA9");
}

// An escape right after a character outside the first plane (a surrogate pair) stays an
// escape, and a pair whose low half looks like one stays a character.
TEST(FileNames, EscapesBesideSurrogatePairs) {
    const std::string name = "\xF0\x9F\x8F\xA0\xFF\xF0\x90\x93\xBF";
    EXPECT_EQ(fileNameBytes(fileNameText(name)), name);
    const QString pair = QString::fromUtf8("\xF0\x90\x93\xBF"); // U+104FF: D801 DCFF
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(fileNameBytes(pair), "\xF0\x90\x93\xBF");
}

// Any bytes at all, as a damaged disk may hold them.
TEST(FileNames, EveryNameRoundTrips) {
    std::mt19937 random(20260615);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string name(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : name) {
            c = static_cast<char>(byte(random));
        }
        ASSERT_EQ(fileNameBytes(fileNameText(name)), name) << i;
    }
}

} // namespace
} // namespace quillon
