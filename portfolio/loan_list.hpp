// SPDX-License-Identifier: GPL-3.0-or-later
// The loan list ALLQUEUE: one entry per live loan of the open portfolio (and the entry of a
// pending add), kept in order of title key.
#pragma once

#include "core/loan_record.hpp"
#include "store/record_store.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillon {

struct LoanListEntry {
    // The record's position in the portfolio file, at the store's full width: a 16-bit field
    // would lose loans once positions pass 32767, which a long-used portfolio reaches.
    RecordPosition pointer = 0;
    // The loan's rate key and its title key (the text shown and the order of the list), held
    // without their trailing blanks: every use of them ignores trailing blanks, and copies
    // padded to a fixed width made the list of a large portfolio several times its size.
    std::string starKey;
    std::string titleKey;
    std::uint8_t keyType = 0;
    std::int32_t category = 0;
};

// The entry of a stored loan at `position`, with the keys stored in it.
LoanListEntry loanListEntry(const LoanRecord& record, RecordPosition position);
// The entry of a loan as the store lists it.
LoanListEntry loanListEntry(ListedLoan&& loan);

class LoanList {
public:
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    // Entry n, from 1; nullptr when there is none.
    const LoanListEntry* at(int n) const;

    // Inserts at its place by title key (trailing blanks ignored, byte order), after any
    // entries with an equal key. Returns its number.
    int insertSorted(const LoanListEntry& entry);
    void append(LoanListEntry entry) { entries_.push_back(std::move(entry)); }
    void remove(int n);
    // Stable sort by title key. Appending a scan's entries and sorting once gives the order
    // that inserting each of them would, equal keys staying in scan order, in n log n rather
    // than the quadratic cost of a vector insert per entry.
    void sort();

    // The first entry whose title key equals `key` (trailing blanks ignored); 0 when none.
    int find(const std::string& key) const;
    // The entry of the record at `position`; 0 when none.
    int findPointer(RecordPosition position) const;

    const std::vector<LoanListEntry>& entries() const { return entries_; }

private:
    std::vector<LoanListEntry> entries_;
};

} // namespace quillon
