// SPDX-License-Identifier: GPL-3.0-or-later
// --today YYYY-MM-DD: the date the calculation takes as today; the machine's local date
// without it.
#pragma once

#include "core/clock.hpp"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quillon::cli {

void addTodayOption(CLI::App& command, std::optional<std::string>& today);

// A clock fixed at the given date (noon), or the system clock without one; the problem when the
// date cannot be read.
std::variant<std::unique_ptr<Clock>, std::string> clockFor(const std::optional<std::string>& today);

} // namespace quillon::cli
