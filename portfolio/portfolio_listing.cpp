// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only views of a portfolio.
#include "portfolio/portfolio_listing.hpp"

#include "store/record_store.hpp"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// Lists a portfolio's loans and reads single loans or batches of them through a store opened
// read-only. Each entry point first has the list read and sorted, then works from the pointers in
// its entries, so places and batches follow list order. A failed status ends the work and goes
// back to the caller.
StoreStatus readListing(RecordStore& store, const std::filesystem::path& path, LoanList& loans) {
    if (StoreStatus opened = store.openReadOnly(path); !opened.ok()) {
        return opened;
    }
    std::vector<ListedLoan> listed;
    const StoreStatus status = store.readListedLoans(listed);
    for (ListedLoan& loan : listed) {
        loans.append(loanListEntry(std::move(loan)));
    }
    loans.sort();
    return status;
}

// Reads the loan the listing's entry `pick` names (0 for none).
template <typename Pick>
LoanLookup readPicked(const std::filesystem::path& path, LoanRecord& mov, Pick pick) {
    RecordStore store;
    LoanList loans;
    LoanLookup lookup;
    lookup.status = readListing(store, path, loans);
    // Past this check an ok status with `found` still false means that the pick named no entry; a
    // failed read reports its own status.
    if (!lookup.status.ok()) {
        return lookup;
    }
    const LoanListEntry* entry = loans.at(pick(loans));
    if (entry == nullptr) {
        return lookup;
    }
    lookup.status = store.read(entry->pointer, mov);
    if (lookup.status.ok()) {
        lookup.status = store.readHomeValue(entry->pointer, lookup.homeValue);
    }
    if (lookup.status.ok()) {
        lookup.status = store.readRateSchedule(entry->pointer, lookup.rateSchedule);
    }
    // `found` needs all three reads: if the home value or schedule fails, it stays false although
    // `mov` was already read.
    lookup.found = lookup.status.ok();
    return lookup;
}

} // namespace

PortfolioListing listPortfolio(const std::filesystem::path& path) {
    PortfolioListing listing;
    RecordStore store;
    listing.status = readListing(store, path, listing.loans);
    return listing;
}

LoanLookup readLoanByTitleKey(const std::filesystem::path& path, std::string_view titleKey,
                              LoanRecord& mov) {
    return readPicked(path, mov,
                      [&](const LoanList& loans) { return loans.find(std::string(titleKey)); });
}

LoanLookup readLoanAt(const std::filesystem::path& path, int place, LoanRecord& mov) {
    return readPicked(path, mov, [&](const LoanList&) { return place; });
}

StoreStatus readEveryLoan(const std::filesystem::path& path, std::size_t batch,
                          const std::function<bool(std::vector<PortfolioLoan>&)>& take) {
    RecordStore store;
    LoanList loans;
    if (const StoreStatus listed = readListing(store, path, loans); !listed.ok()) {
        return listed;
    }
    std::vector<PortfolioLoan> taken;
    // The smaller number bounds the reservation: a batch of 1000 over 12 loans reserves 12.
    taken.reserve(std::min(batch, static_cast<std::size_t>(loans.size())));
    std::vector<RecordPosition> positions;
    const auto& entries = loans.entries();
    // With 5 entries and a batch of 2, the slices are entries 0-1, 2-3 and 4; the inner bound
    // keeps the last one inside the list.
    for (std::size_t first = 0; first < entries.size(); first += batch) {
        positions.clear();
        for (std::size_t i = first; i < std::min(entries.size(), first + batch); ++i) {
            positions.push_back(entries[i].pointer);
        }
        const StoreStatus status = store.readWithSideRows(
            positions, [&](const LoanRecord& record, const HomeValue& homeValue,
                           const RateSchedule& schedule) {
                taken.push_back(PortfolioLoan{record, homeValue, schedule});
            });
        if (!status.ok()) {
            // Batches already handed to `take` stand; loans still gathered in `taken` are dropped.
            return status;
        }
        if (taken.size() == batch) {
            if (!take(taken)) {
                // A stop asked for by `take` returns the same default status as a full reading.
                return {};
            }
            // `take` gets the vector by reference and may move from it, so it is emptied before
            // the next batch.
            taken.clear();
        }
    }
    if (!taken.empty()) {
        (void)take(taken); // the last batch: nothing to stop
    }
    return {};
}

} // namespace quillon
