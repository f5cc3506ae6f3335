// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the layers without Qt: their gaps filled in the translation's order, and the
// installed catalogue's words used where it has them, English where it has none.
#include "core/user_text.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace quillon {
namespace {

TEST(FillText, PutsEachArgumentInItsGap) {
    const struct {
        const char* text;
        std::initializer_list<std::string_view> arguments;
        const char* filled;
    } cases[] = {
        {"The value of %1 must be lower than %2.",
         {"Term", "30"},
         "The value of Term must be lower than 30."},
        // A translation orders the gaps as its language does.
        {"%2 muss kleiner als %1 sein.", {"30", "Term"}, "Term muss kleiner als 30 sein."},
        {"%1 and %1 again", {"x"}, "x and x again"},
        // A gap next to digits: "2%11%12000" is 2, the gap, 1, the gap, 2000.
        {"month%1day%1year, for example 2%11%12000", {"/"}, "month/day/year, for example 2/1/2000"},
        // A gap without an argument, and a per cent sign of the text, stay as written.
        {"%1 of %2", {"one"}, "one of %2"},
        {"78 % of the home's value", {}, "78 % of the home's value"},
        {"100%", {}, "100%"},
        // An argument is never read for gaps of its own.
        {"%1: %2", {"%2", "b"}, "%2: b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fillText(c.text, c.arguments), c.filled);
    }
}

class TableCatalogue final : public TextCatalogue {
public:
    explicit TableCatalogue(std::map<std::pair<std::string, std::string>, std::string> table)
        : table_(std::move(table)) {}
    std::string translate(const char* context, const char* english) const override {
        const auto found = table_.find({context, english});
        return found == table_.end() ? std::string() : found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> table_;
};

TEST(UserText, SpeaksTheInstalledCatalogueAndEnglishWithoutOne) {
    EXPECT_EQ(userText("Warnings", "Halt"), "Halt");
    const TableCatalogue german({{{"Warnings", "Halt"}, "Abbruch"}});
    installTextCatalogue(&german);
    EXPECT_EQ(userText("Warnings", "Halt"), "Abbruch");
    // The context is part of the key: the same word elsewhere is another entry.
    EXPECT_EQ(userText("Portfolio", "Halt"), "Halt");
    // A text the catalogue lacks is shown in English rather than not at all.
    EXPECT_EQ(userText("Warnings", "Invalid File"), "Invalid File");
    installTextCatalogue(nullptr);
    EXPECT_EQ(userText("Warnings", "Halt"), "Halt");
}

} // namespace
} // namespace quillon
