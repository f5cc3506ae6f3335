// SPDX-License-Identifier: GPL-3.0-or-later
// The example portfolio that ships with the program, so that a new user's first look shows
// loans rather than an empty list.
#pragma once

#include "core/clock.hpp"
#include "store/store_status.hpp"

#include <filesystem>

namespace quillon {

// Writes the example portfolio to `path`, replacing a file there: the header and a handful of
// sample loans (a 30-year and a 15-year fixed-rate mortgage, a bi-weekly plan with extra
// payments, a weekly loan, a starter home bought with 10 % down and PMI), each computed and
// keyed as a save would leave it. The starter home has its home value.
StoreStatus writeExamplePortfolio(const std::filesystem::path& path, const Clock& clock);

} // namespace quillon
