// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers in the working form of the calculation.
//
// Money, rates and counts are fixed-point decimals. While an expression is evaluated every
// value has a sign and 64 digit positions, from 10^31 down to 10^-32; only when a result is
// stored into a field does it take the width and places of a DECIMAL(n,d) (see
// decimal_store.hpp). The working form is held as a scaled integer: value x 10^32.
//
//   + and -   exact
//   *         exact, digits below 10^-32 dropped (toward zero)
//   /         quotient to 32 fraction digits, then rounded half up to 31; a zero divisor gives 0
//   compare   exact numeric order (trailing zeros and negative zero do not matter)
//
// Rounding "half up" is half away from zero on the magnitude, decided by the first dropped
// digit only: 0.125 -> 0.13, 0.1249999 -> 0.12, -0.125 -> -0.13.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

using WideInt = boost::multiprecision::int256_t;

class Decimal {
public:
    // Digit positions below the point in the working form.
    static constexpr int kFractionDigits = 32;
    // Digit positions above the point in the working form.
    static constexpr int kIntegerDigits = 32;

    Decimal() = default;

    // Exact conversions.
    static Decimal fromInteger(std::int64_t value);
    // The value units x 10^-places, e.g. fromUnits(123456, 2) is 1234.56. places is 0 .. 32.
    static Decimal fromUnits(std::int64_t units, int places);
    static Decimal fromScaled(const WideInt& scaled);

    // Plain decimal text: optional sign, digits, optional point and fraction digits
    // ("-1234.5", "0.125", "7"). Nothing else is accepted (no blanks, no grouping, no
    // exponent); more than 32 integer digits is refused. Fraction digits below 10^-32 are
    // dropped.
    [[nodiscard]] static std::optional<Decimal> parse(std::string_view text);

    // REAL to decimal: the double is first rounded to 15 significant digits (to nearest),
    // and that 15-digit value is taken exactly (digits below 10^-32 dropped). Infinities and
    // magnitudes beyond the working form give the largest working magnitude with their sign;
    // NaN gives 0. Storing the result applies the field's own rounding afterwards.
    static Decimal fromReal(double value);

    // Decimal to REAL: the first 16 significant digits (later ones dropped, not rounded) form
    // an integer m, built in double one digit at a time (m x 10 + digit); m is then multiplied
    // or divided by the power of ten 10^k that restores the magnitude, in one step when
    // k <= 15, otherwise by 10^16 first and then by 10^(k-16). A value of at most 15
    // significant digits therefore gives the double nearest to it.
    double toReal() const;

    const WideInt& scaled() const { return scaled_; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    friend bool operator==(const Decimal& a, const Decimal& b) { return a.scaled_ == b.scaled_; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    bool isZero() const { return scaled_.is_zero(); }
    bool isNegative() const { return scaled_.sign() < 0; }

    // Rounded half up to `places` fraction digits (0 .. 32).
    Decimal roundedTo(int places) const;
    // The fraction cut off toward zero (2.99 -> 2, -1.5 -> -1).
    Decimal truncated() const;
    // The value x 10^places as an integer, after rounding half up to `places`; empty when it
    // does not fit 64 bits.
    std::optional<std::int64_t> toUnits(int places) const;

    // Exact text: "-1234.5", "0", "0.001"; no trailing zeros, no point for integers.
    std::string toString() const;
    // Text rounded half up to exactly `places` fraction digits: toFixed(2) of 1.005 is "1.01".
    std::string toFixed(int places) const;

private:
    explicit Decimal(const WideInt& scaled);
    WideInt scaled_{0};
};

// Powers of ten as wide integers, 10^0 .. 10^64.
const WideInt& powerOfTen(int exponent);

// Decimal to REAL for a value held as units x 10^-places with |units| < 10^18: the same
// algorithm as Decimal::toReal, without building the wide form. The schedule passes convert
// every period's payment, so this path is kept cheap.
double realFromUnits(std::int64_t units, int places);

// REAL to decimal and the rounding half up to `places` (0 .. 18), as units x 10^-places:
// exactly *Decimal::fromReal(value).toUnits(places), without the wide form. Empty for
// infinities and for magnitudes of 10^18 units or more, which take the wide path.
std::optional<std::int64_t> unitsFromReal(double value, int places);

// Units x 10^-fromPlaces as units of 10^-toPlaces, rounded half up (away from zero) by the
// first dropped digit when places are dropped, as Decimal::roundedTo rounds. The result must
// fit 64 bits.
std::int64_t roundUnits(std::int64_t units, int fromPlaces, int toPlaces);

// The text of units x 10^-places (places 0 .. 18) with exactly `places` fraction digits, as
// Decimal::fromUnits(units, places).toFixed(places) writes it, without the wide form: the
// command-line JSON writes every period's payment this way.
std::string unitsToFixed(std::int64_t units, int places);

} // namespace quillon
