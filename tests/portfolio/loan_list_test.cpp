// SPDX-License-Identifier: GPL-3.0-or-later
// The loan list's order: a scan appended and sorted once must list the loans exactly as
// inserting each at its place would, and later inserts must still land at their place.
#include "core/fixed_text.hpp"
#include "portfolio/loan_list.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillon {
namespace {

LoanListEntry entry(RecordPosition pointer, const std::string& titleKey) {
    LoanListEntry made;
    made.pointer = pointer;
    made.titleKey = titleKey;
    return made;
}

std::vector<RecordPosition> pointers(const LoanList& list) {
    std::vector<RecordPosition> result;
    for (const LoanListEntry& e : list.entries()) {
        result.push_back(e.pointer);
    }
    return result;
}

// Keys that tell byte order from other orders (capitals first, bytes above 127 last, a
// prefix before its extensions), keys equal but for trailing blanks, and repeated keys whose
// scan order must survive.
const std::vector<std::string> kScanKeys = {
    "house (6.5)",      "House (6.5)",  "House (6.5)   ", "Zed (7)",   "House (6.5)",
    "\xC3\x84rger (5)", "House",        "A (0)",          " (6.5)",    "House (6.5) ",
    "Zed (7)",          "House (6.50)", "a (0)",          "Zed (7)  ", "\x7F (1)",
};

TEST(LoanList, SortAfterScanGivesTheOrderOfInsertingEachInTurn) {
    LoanList inserted;
    LoanList sorted;
    RecordPosition position = 2;
    for (const std::string& key : kScanKeys) {
        inserted.insertSorted(entry(position, key));
        sorted.append(entry(position, key));
        ++position;
    }
    sorted.sort();
    EXPECT_EQ(pointers(sorted), pointers(inserted));
    // Spelled out: a blank sorts first, a prefix before its extensions, ')' before '0',
    // capitals before small letters, bytes above 127 last; equal keys in scan order.
    EXPECT_EQ(pointers(sorted),
              (std::vector<RecordPosition>{10, 9, 8, 3, 4, 6, 11, 13, 5, 12, 15, 14, 2, 16, 7}));
}

TEST(LoanList, InsertAfterTheSortLandsAfterEqualKeys) {
    LoanList list;
    for (RecordPosition p = 2; p <= 5; ++p) {
        list.append(entry(p, p % 2 == 0 ? "B (1)" : "A (1)"));
    }
    list.sort();
    EXPECT_EQ(list.insertSorted(entry(9, "A (1)   ")), 3);
    EXPECT_EQ(list.insertSorted(entry(10, "C (1)")), 6);
    EXPECT_EQ(list.insertSorted(entry(11, "")), 1);
    EXPECT_EQ(pointers(list), (std::vector<RecordPosition>{11, 3, 5, 9, 2, 4, 10}));
}

// An entry holds the record's keys without their trailing blanks and nothing else of them:
// every character up to the last one that is not a blank stays, inner and leading blanks
// and a key that fills its whole field included.
TEST(LoanList, AnEntryHoldsTheKeysWithoutTheirTrailingBlanks) {
    struct Case {
        std::string title;
        std::string rate;
    };
    const Case cases[] = {
        {"House (6.5)", "6.5 (House)"},
        {"", ""},
        {" Two  blanks (7)", "7 ( Two  blanks)"},
        {std::string(49, 'x') + ")", std::string(79, 'y') + ")"},
        {"\xC3\x84rger (5)  x", "5 (\xC3\x84rger)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LoanRecord record;
        record.setTitleKey(c.title);
        record.setRateKey(c.rate);
        record.setTermYears(25);
        const LoanListEntry made = loanListEntry(record, 40'000);
        EXPECT_EQ(made.titleKey, c.title);
        EXPECT_EQ(made.starKey, c.rate);
        EXPECT_EQ(made.pointer, 40'000);
        EXPECT_EQ(made.category, 25);
        EXPECT_TRUE(sameText(made.titleKey, record.titleKey()));
    }
}

} // namespace
} // namespace quillon
