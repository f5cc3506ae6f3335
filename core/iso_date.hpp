// SPDX-License-Identifier: GPL-3.0-or-later
// ISO calendar dates (YYYY-MM-DD), to and from date numbers: the command line's dates and
// the dates of the schedule as data.
#pragma once

#include "core/date_number.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// "2000-02-01" -> its date number; empty unless the text is exactly four digits, '-', two
// digits, '-', two digits, naming a day of the calendar from 1801-01-01 to 9999-12-31.
[[nodiscard]] std::optional<DateNumber> parseIsoDate(std::string_view text);

// The date number as "YYYY-MM-DD"; empty when it is not a valid date.
std::optional<std::string> isoDate(DateNumber date);

} // namespace quillon
