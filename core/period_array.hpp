// SPDX-License-Identifier: GPL-3.0-or-later
// Arrays indexed from 1, as the formulas of the calculation read: a[1] .. a[Count].
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace quillon {

// Wraps a std::array so that indexes count from 1: operator[] subtracts one to reach the element.
// Callers must keep k within 1 .. Count, which is checked by assert alone. Elements start
// value-initialized, and begin() to end() runs from a[1] to a[Count].
template <typename T, int Count> class PeriodArray {
public:
    static constexpr int size() { return Count; }

    T& operator[](int k) {
        assert(k >= 1 && k <= Count);
        return items_[static_cast<std::size_t>(k - 1)];
    }
    const T& operator[](int k) const {
        assert(k >= 1 && k <= Count);
        return items_[static_cast<std::size_t>(k - 1)];
    }
    void fill(const T& value) { items_.fill(value); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::array<T, static_cast<std::size_t>(Count)> items_{};
};

} // namespace quillon
