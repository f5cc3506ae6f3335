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

#include <cstdint>
#include <limits>

namespace quillon {

// DECIMAL(digits, places): `digits` decimal digits in all, `places` of them after the point.
struct DecimalSpec {
    int digits;
    int places;
    int integerDigits() const { return digits - places; }
};

template <typename T> struct StoreResult {
    T value;
    bool overflow;
};

// The stored value as units of 10^-places (|units| < 10^digits).
StoreResult<std::int64_t> storeUnits(const Decimal& value, DecimalSpec field);

template <typename Int> StoreResult<Int> storeInteger(const Decimal& value) {
    const Decimal whole = value.truncated();
    const Decimal largest = Decimal::fromInteger(std::numeric_limits<Int>::max());
    const Decimal smallest = Decimal::fromInteger(std::numeric_limits<Int>::min());
    if (whole > largest) {
        return {std::numeric_limits<Int>::max(), true};
    }
    if (whole < smallest) {
        return {std::numeric_limits<Int>::min(), true};
    }
    return {static_cast<Int>(*whole.toUnits(0)), false};
}

// A variable of type DECIMAL(N,D) outside the record (the calculation's working storage).
// Held as units of 10^-D, which every store rule and comparison can use directly.
template <int N, int D> class StoredDecimal {
public:
    static constexpr DecimalSpec field{N, D};
    static_assert(N <= 18, "units must fit 64 bits");

    StoredDecimal() = default;

    Decimal value() const { return Decimal::fromUnits(units_, D); }
    std::int64_t units() const { return units_; }
    double toReal() const { return realFromUnits(units_, D); }

    // The store rule; false when the value did not fit and was saturated.
    [[nodiscard]] bool store(const Decimal& value) {
        const auto stored = storeUnits(value, field);
        units_ = stored.value;
        return !stored.overflow;
    }
    // REAL to decimal, then the store rule.
    [[nodiscard]] bool storeReal(double value) { return store(Decimal::fromReal(value)); }
    // Units already within the field (a copy from a field of the same type).
    void setUnits(std::int64_t units) { units_ = units; }

    friend bool operator==(const StoredDecimal&, const StoredDecimal&) = default;

private:
    std::int64_t units_ = 0;
};

} // namespace quillon
