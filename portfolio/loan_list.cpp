// SPDX-License-Identifier: GPL-3.0-or-later
// The loan list and its order.
#include "portfolio/loan_list.hpp"

#include "core/fixed_text.hpp"

#include <algorithm>

namespace quillon {

namespace {

// Builds list entries from stored records or scanned loans and keeps them in a vector ordered by
// title key. Sorted insertion and the full sort share this one strict comparison, so they agree on
// where equal keys go. Callers number entries from 1 while the vector counts from 0; the searches
// return 0 for no match, a number at() answers with nullptr.
bool titleKeyBefore(const LoanListEntry& a, const LoanListEntry& b) {
    return compareText(a.titleKey, b.titleKey) < 0;
}

} // namespace

LoanListEntry loanListEntry(const LoanRecord& record, RecordPosition position) {
    LoanListEntry entry;
    entry.pointer = position;
    entry.titleKey = trimmedRight(record.titleKey());
    entry.starKey = trimmedRight(record.rateKey());
    entry.category = record.termYears();
    return entry;
}

LoanListEntry loanListEntry(ListedLoan&& loan) {
    LoanListEntry entry;
    entry.pointer = loan.position;
    entry.titleKey = std::move(loan.titleKey);
    entry.starKey = std::move(loan.rateKey);
    entry.category = loan.termYears;
    return entry;
}

const LoanListEntry* LoanList::at(int n) const {
    if (n < 1 || n > size()) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(n - 1)];
}

int LoanList::insertSorted(const LoanListEntry& entry) {
    // The binary search needs the entries already sorted. With keys A, B, B, C a new B goes in at
    // index 3, after its equals, and 4 is returned.
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), entry, titleKeyBefore);
    const auto inserted = entries_.insert(place, entry);
    return static_cast<int>(inserted - entries_.begin()) + 1;
}

// Precondition: n lies in 1 to size(). Later entries move down by one number.
void LoanList::remove(int n) {
    entries_.erase(entries_.begin() + (n - 1));
}

void LoanList::sort() {
    std::stable_sort(entries_.begin(), entries_.end(), titleKeyBefore);
}

int LoanList::find(const std::string& key) const {
    for (int n = 1; n <= size(); ++n) {
        if (sameText(entries_[static_cast<std::size_t>(n - 1)].titleKey, key)) {
            return n;
        }
    }
    return 0;
}

int LoanList::findPointer(RecordPosition position) const {
    for (int n = 1; n <= size(); ++n) {
        if (entries_[static_cast<std::size_t>(n - 1)].pointer == position) {
            return n;
        }
    }
    return 0;
}

} // namespace quillon
