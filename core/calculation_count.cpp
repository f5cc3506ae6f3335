// SPDX-License-Identifier: GPL-3.0-or-later
// The count of calculations run.
#include "core/calculation_count.hpp"

#include <atomic>

namespace quillon {

namespace {
// Relaxed: the count orders nothing, and a calculation on another thread may count late.
std::atomic<std::uint64_t> calculations{0};
} // namespace

std::uint64_t calculationsRun() {
    return calculations.load(std::memory_order_relaxed);
}

void detail::countCalculation() {
    calculations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace quillon
