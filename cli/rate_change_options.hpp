// SPDX-License-Identifier: GPL-3.0-or-later
// The rate-change options of calc and amortize: changes of the loan's rate on a date or at a
// payment (--rate-change DATE=RATE, --rate-change-at N=RATE, each repeatable) and an
// adjustable-rate plan (--arm YEARS/MONTHS --index I --margin M --caps FIRST/EACH/LIFE
// [--floor F] [--index-path stays|move:N|worst]). Rates are percent, stored to 3 places half up
// as the rate entry stores them.
#pragma once

#include "core/loan_record.hpp"
#include "core/rate_change.hpp"
#include "core/rate_schedule.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillon::cli {

struct RateChangeOptions {
    std::vector<std::string> onDates;
    std::vector<std::string> atPayments;
    std::optional<std::string> arm;
    std::optional<std::string> index;
    std::optional<std::string> margin;
    std::optional<std::string> caps;
    std::optional<std::string> floor;
    std::optional<std::string> indexPath;
    // The two repeatable options, to read them in command-line order.
    const CLI::Option* onDateOption = nullptr;
    const CLI::Option* atPaymentOption = nullptr;
};

void addRateChangeOptions(CLI::App& command, RateChangeOptions& options);

// The loan's rate changes: the plan's, generated for the loan in `mov` (its rate, term and
// scheduled periods), followed by --rate-change and --rate-change-at in the order they were
// given, so that a change given on the command line wins over the plan's on the same payment,
// and the later of two given ones wins. Returns the problem, naming its option, when a value is
// not what the option takes.
[[nodiscard]] std::optional<std::string> rateChangesOf(const CLI::App& command,
                                                       const RateChangeOptions& options,
                                                       const LoanRecord& mov, RateChanges& changes);

// Whether any rate change or plan option was given.
bool rateChangesGiven(const RateChangeOptions& options);

// The changes of the loan a command works on: for a loan read from a portfolio (`stored` is its
// rate schedule) those its schedule makes, which rate-change options beside --portfolio would
// contradict (refused, as loan figures are); otherwise rateChangesOf.
[[nodiscard]] std::optional<std::string>
loanRateChanges(const CLI::App& command, const RateChangeOptions& options, const LoanRecord& mov,
                const RateSchedule* stored, RateChanges& changes);

} // namespace quillon::cli
