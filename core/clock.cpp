// SPDX-License-Identifier: GPL-3.0-or-later
// Local time from the C library.
#include "core/clock.hpp"

#include <chrono>
#include <ctime>

namespace quillon {

LocalDateTime SystemClock::now() const {
    // Read once, so that the hundredths belong to the same second as the other fields.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills this call's own tm; localtime would share a static one between threads.
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    // Truncated, not rounded: 987 ms gives 98.
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    // tm counts years from 1900 and months from 0.
    return LocalDateTime{local.tm_year + 1900,
                         local.tm_mon + 1,
                         local.tm_mday,
                         local.tm_hour,
                         local.tm_min,
                         local.tm_sec,
                         static_cast<int>(hundredths)};
}

} // namespace quillon
