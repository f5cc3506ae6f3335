// SPDX-License-Identifier: GPL-3.0-or-later
// Storing working-form decimals into fields: DECIMAL(n,d) and the integer types.
//
// A DECIMAL(n,d) field takes the value rounded half up to d places. A value with more integer
// digits than the field holds is not cut down to its low-order digits (that would silently
// store a different amount): it is saturated to the largest magnitude the field holds, with
// its sign, and the store reports the overflow so that the caller can refuse or warn.
// LONG and SHORT fields take the value truncated toward zero (2.99 -> 2, -1.5 -> -1), with
// the same saturation and report when it does not fit.
#pragma once

#include "core/decimal.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillon {

// DECIMAL(digits, places): `digits` decimal digits in all, `places` of them after the point.
struct DecimalField {
    int digits;
    int places;
    int integerDigits() const { return digits - places; }
};

template <typename T> struct StoreResult {
    T value;
    bool overflow;
};

// The stored value as units of 10^-places (|units| < 10^digits).
StoreResult<std::int64_t> storeUnits(const Decimal& value, DecimalField field);

template <typename Int> StoreResult<Int> storeInteger(const Decimal& value) {
    const Decimal whole = value.truncated();
    static const Decimal largest = Decimal::fromInteger(std::numeric_limits<Int>::max());
    static const Decimal smallest = Decimal::fromInteger(std::numeric_limits<Int>::min());
    if (whole > largest) {
        return {std::numeric_limits<Int>::max(), true};
    }
    if (whole < smallest) {
        return {std::numeric_limits<Int>::min(), true};
    }
    return {static_cast<Int>(*whole.toUnits(0)), false};
}

// A variable of type DECIMAL(N,D) outside the record (the calculation's working storage).
// Held as units of 10^-D, which every store and comparison can use directly.
template <int N, int D> class StoredDecimal {
public:
    static constexpr DecimalField field{N, D};
    static_assert(N <= 18, "units must fit 64 bits");

    StoredDecimal() = default;

    Decimal value() const { return Decimal::fromUnits(units_, D); }
    std::int64_t units() const { return units_; }
    double toReal() const { return realFromUnits(units_, D); }

    // Rounded half up to D places; false when the value did not fit and the largest value of
    // its sign was stored instead.
    [[nodiscard]] bool store(const Decimal& value) {
        const auto stored = storeUnits(value, field);
        units_ = stored.value;
        return !stored.overflow;
    }
    // REAL to decimal (15 significant digits), then stored as above. Values within the field
    // never need the wide form.
    [[nodiscard]] bool storeReal(double value) {
        if (const auto units = unitsFromReal(value, D); units && fits(*units)) {
            units_ = *units;
            return true;
        }
        return store(Decimal::fromReal(value));
    }
    // Stores the exact sum of two decimal variables, taken in units: the same result as
    // store(a.value() + b.value()).
    template <int N1, int D1, int N2, int D2>
    [[nodiscard]] bool storeSum(const StoredDecimal<N1, D1>& a, const StoredDecimal<N2, D2>& b) {
        constexpr int places = std::max(D1, D2);
        static_assert(N1 - D1 + places <= 18 && N2 - D2 + places <= 18 && N - D + places <= 18,
                      "the sum's units must fit 64 bits");
        const std::int64_t sum =
            roundUnits(a.units(), D1, places) + roundUnits(b.units(), D2, places);
        const std::int64_t units = roundUnits(sum, places, D);
        if (!fits(units)) {
            units_ = units < 0 ? -largest() : largest();
            return false;
        }
        units_ = units;
        return true;
    }
    // Units already within the field (a copy from a field of the same type).
    void setUnits(std::int64_t units) { units_ = units; }

    friend bool operator==(const StoredDecimal&, const StoredDecimal&) = default;

private:
    static constexpr std::int64_t largest() {
        std::int64_t value = 1;
        for (int i = 0; i < N; ++i) {
            value *= 10;
        }
        return value - 1;
    }
    static constexpr bool fits(std::int64_t units) {
        return units <= largest() && units >= -largest();
    }

    std::int64_t units_ = 0;
};

} // namespace quillon
