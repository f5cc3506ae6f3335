// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a portfolio without changing it: its live loans in list order, and one loan by its
// title key. For the command-line tool, which must see a portfolio as the window lists it
// while never writing to it.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "portfolio/loan_list.hpp"
#include "store/store_status.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace quillon {

struct PortfolioListing {
    StoreStatus status;
    // The live loans (not marked, with a name) in list order; the header is never listed.
    LoanList loans;
};

PortfolioListing listPortfolio(const std::filesystem::path& path);

struct LoanLookup {
    StoreStatus status;
    bool found = false;
    // The loan's home value, 0 when it has none, and its rate schedule.
    HomeValue homeValue;
    RateSchedule rateSchedule;
};

// Reads into `mov` the first loan in list order whose title key equals `titleKey` (trailing
// blanks ignored), with its home value and rate schedule.
LoanLookup readLoanByTitleKey(const std::filesystem::path& path, std::string_view titleKey,
                              LoanRecord& mov);

// Reads into `mov` the loan at `place` (from 1) of the list order, which reaches every one of
// loans with equal title keys, with its home value and rate schedule.
LoanLookup readLoanAt(const std::filesystem::path& path, int place, LoanRecord& mov);

struct PortfolioLoan {
    LoanRecord record;
    HomeValue homeValue;
    RateSchedule rateSchedule;
};

// Reads every listed loan with its home value in list order, through one read-only opening,
// handing them to `take` up to `batch` at a time (the vector it is handed holds that batch, in
// order). `take` returning false stops the reading.
StoreStatus readEveryLoan(const std::filesystem::path& path, std::size_t batch,
                          const std::function<bool(std::vector<PortfolioLoan>&)>& take);

} // namespace quillon
