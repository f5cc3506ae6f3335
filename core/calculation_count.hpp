// SPDX-License-Identifier: GPL-3.0-or-later
// How many loan calculations this process has run. A command that must calculate a loan once
// can be shown to calculate it no more than that: the tests and benchmarks read the count
// before and after.
#pragma once

#include <cstdint>

namespace quillon {

std::uint64_t calculationsRun();

namespace detail {
void countCalculation();
} // namespace detail

} // namespace quillon
