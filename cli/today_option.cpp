// SPDX-License-Identifier: GPL-3.0-or-later
// The --today option.
#include "cli/today_option.hpp"

#include "cli/echoed_input.hpp"
#include "core/iso_date.hpp"
#include "core/user_text.hpp"

namespace quillon::cli {

// Registers --today as plain text, bound by reference to an optional that must outlive the parse,
// and later turns that text into a clock; a malformed date is first noticed in clockFor.
void addTodayOption(CLI::App& command, std::optional<std::string>& today) {
    command
        .add_option("--today", today,
                    userText("CommandLine", "Take this date as today (default: the local date)"))
        ->type_name("YYYY-MM-DD");
}

std::variant<std::unique_ptr<Clock>, std::string>
clockFor(const std::optional<std::string>& today) {
    if (!today) {
        return std::unique_ptr<Clock>(std::make_unique<SystemClock>());
    }
    const auto number = parseIsoDate(*today);
    if (!number) {
        return "--today: \"" + echoed(*today) + "\" is not a date (YYYY-MM-DD).";
    }
    // The day number is split back into calendar fields, as the fixed clock takes a local date and
    // time.
    return std::unique_ptr<Clock>(std::make_unique<FixedClock>(
        LocalDateTime{year(*number), month(*number), day(*number), 12, 0, 0, 0}));
}

} // namespace quillon::cli
