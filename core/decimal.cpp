// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal working form: exact arithmetic on value x 10^32, and the two conversions to and
// from double, done digit by digit because the figures of a loan depend on every digit.
#include "core/decimal.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace quillon {

namespace {

using boost::multiprecision::int512_t;

std::array<WideInt, 65> makePowers() {
    std::array<WideInt, 65> powers;
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}

const WideInt& scaleFactor() {
    return powerOfTen(Decimal::kFractionDigits);
}

// The working form has 64 digit positions; a result beyond them keeps its low-order 64
// digits, as a fixed set of digit positions would. No value of a loan comes near this.
WideInt intoWorkingRange(const WideInt& value) {
    const WideInt& limit = powerOfTen(Decimal::kIntegerDigits + Decimal::kFractionDigits);
    if (value >= limit || value <= -limit) {
        return value % limit;
    }
    return value;
}

WideInt intoWorkingRange(const int512_t& value) {
    const int512_t limit(powerOfTen(Decimal::kIntegerDigits + Decimal::kFractionDigits));
    if (value >= limit || value <= -limit) {
        return static_cast<WideInt>(value % limit);
    }
    return static_cast<WideInt>(value);
}

constexpr std::array<std::uint64_t, 19> kUnitPowers = [] {
    std::array<std::uint64_t, 19> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();

// Most working values of a loan (rates, counts, dates, payments, escrow figures) lie well
// below 2^126 in their scaled form, that is below about 850,000 in value. For them the exact
// operations below are done in 128-bit integers, with the same results bit for bit as the
// wide ones; any other value takes the wide path.
__extension__ typedef __int128 Narrow;
__extension__ typedef unsigned __int128 NarrowMagnitude;

constexpr NarrowMagnitude kNarrowLimit = NarrowMagnitude{1} << 126;

constexpr NarrowMagnitude narrowPower(int exponent) {
    NarrowMagnitude power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// 10^0 .. 10^32.
constexpr std::array<NarrowMagnitude, Decimal::kFractionDigits + 1> kNarrowPowers = [] {
    std::array<NarrowMagnitude, Decimal::kFractionDigits + 1> powers{};
    for (std::size_t i = 0; i < powers.size(); ++i) {
        powers[i] = narrowPower(static_cast<int>(i));
    }
    return powers;
}();

constexpr NarrowMagnitude kNarrowScale = kNarrowPowers[Decimal::kFractionDigits];

// The magnitude of a scaled value when it is below 2^126, with its sign.
struct NarrowValue {
    bool negative;
    NarrowMagnitude magnitude;
};

std::optional<NarrowValue> narrow(const WideInt& value) {
    const auto& backend = value.backend();
    if (backend.size() > 2) {
        return std::nullopt;
    }
    const auto* limbs = backend.limbs();
    NarrowMagnitude magnitude = limbs[0];
    if (backend.size() == 2) {
        magnitude |= static_cast<NarrowMagnitude>(limbs[1]) << 64;
    }
    if (magnitude >= kNarrowLimit) {
        return std::nullopt;
    }
    return NarrowValue{backend.sign(), magnitude};
}

WideInt wideOf(bool negative, NarrowMagnitude magnitude) {
    const auto value = static_cast<Narrow>(magnitude);
    return WideInt(negative ? -value : value);
}

// A finite, non-zero double rounded to 15 significant digits, to nearest: the value is
// ±digits x 10^(exponent - 14), with 10^14 <= digits < 10^15. std::to_chars with a precision
// rounds the exact binary value as printf's %.14e does.
struct FifteenDigits {
    bool negative;
    std::int64_t digits;
    int exponent;
};

// The exact way, for any double: the digits printf's %.14e writes.
FifteenDigits fifteenDigitsByText(double value) {
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const char* pos = buffer;
    FifteenDigits result{*pos == '-', 0, 0};
    if (result.negative) {
        ++pos;
    }
    for (; *pos != 'e'; ++pos) {
        if (*pos != '.') {
            result.digits = result.digits * 10 + (*pos - '0');
        }
    }
    ++pos; // the exponent's sign is read by from_chars only when it is '-'
    if (*pos == '+') {
        ++pos;
    }
    std::from_chars(pos, written.ptr, result.exponent);
    return result;
}

// The same digits in 128-bit integers for a double below 10^15 with a fraction, which is what
// the schedule passes convert for every period: |value| = m x 2^-s exactly (s > 0), so
// |value| x 10^p = m x 10^p / 2^s is rounded to nearest, ties to even as printf rounds them,
// from its exact quotient and remainder. Empty where the products do not fit (p > 22, s > 127)
// or the double is an integer or 10^15 and above.
std::optional<FifteenDigits> fifteenDigitsNarrow(double value) {
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    // fraction x 2^53 is the 53-bit significand m; value = m x 2^(binaryExponent - 53).
    const int shift = 53 - binaryExponent;
    if (shift <= 0 || shift > 127) {
        return std::nullopt;
    }
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    constexpr NarrowMagnitude kLowest = narrowPower(14);
    constexpr NarrowMagnitude kBeyond = narrowPower(15);
    // The decimal exponent from log10, one off at most near a power of ten: the quotient's range
    // says which way, before any rounding.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int power = 14 - exponent;
        if (power < 0 || power > 22) {
            return std::nullopt;
        }
        const NarrowMagnitude product =
            NarrowMagnitude{significand} * kNarrowPowers[static_cast<std::size_t>(power)];
        NarrowMagnitude quotient = product >> shift;
        if (quotient < kLowest) {
            --exponent;
            continue;
        }
        if (quotient >= kBeyond) {
            ++exponent;
            continue;
        }
        const NarrowMagnitude remainder = product - (quotient << shift);
        const NarrowMagnitude half = NarrowMagnitude{1} << (shift - 1);
        if (remainder > half || (remainder == half && (quotient & 1U) != 0)) {
            ++quotient;
        }
        if (quotient == kBeyond) {
            quotient = kLowest;
            ++exponent;
        }
        return FifteenDigits{value < 0, static_cast<std::int64_t>(quotient), exponent};
    }
    return std::nullopt;
}

FifteenDigits fifteenDigits(double value) {
    if (const auto narrow = fifteenDigitsNarrow(value)) {
        return *narrow;
    }
    return fifteenDigitsByText(value);
}

// Rounds a scaled value half up (away from zero) to `places` fraction digits.
WideInt roundScaled(const WideInt& scaled, int places) {
    if (places >= Decimal::kFractionDigits) {
        return scaled;
    }
    if (const auto value = narrow(scaled)) {
        const NarrowMagnitude unit =
            kNarrowPowers[static_cast<std::size_t>(Decimal::kFractionDigits - places)];
        NarrowMagnitude kept = value->magnitude / unit;
        if ((value->magnitude % unit) / (unit / 10) >= 5) {
            ++kept;
        }
        return wideOf(value->negative, kept * unit);
    }
    const WideInt& unit = powerOfTen(Decimal::kFractionDigits - places);
    const WideInt magnitude = boost::multiprecision::abs(scaled);
    WideInt kept = magnitude / unit;
    const WideInt firstDropped = (magnitude % unit) / (unit / 10);
    if (firstDropped >= 5) {
        ++kept;
    }
    kept *= unit;
    return scaled.sign() < 0 ? WideInt(-kept) : kept;
}

constexpr std::array<double, 23> kDoublePowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// m x 10^exponent as toReal builds it: one multiplication or division by 10^k when
// k <= 15, otherwise by 10^16 and then by 10^(k-16).
double scaleByPowerOfTen(double m, int exponent) {
    const int k = exponent < 0 ? -exponent : exponent;
    auto apply = [exponent](double value, int power) {
        const double factor = kDoublePowersOfTen[static_cast<std::size_t>(power)];
        return exponent < 0 ? value / factor : value * factor;
    };
    if (k <= 15) {
        return apply(m, k);
    }
    return apply(apply(m, 16), k - 16);
}

// digits: the significant digits, most significant first (no leading zeros); the value is
// digits x 10^exponentOfLast, where exponentOfLast is the power of the last digit given.
double realFromDigits(std::string_view digits, int exponentOfLast, bool negative) {
    std::size_t count = digits.size() < 16 ? digits.size() : 16;
    int exponent = exponentOfLast + static_cast<int>(digits.size() - count);
    while (count > 1 && digits[count - 1] == '0') {
        --count;
        ++exponent;
    }
    double m = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        m = m * 10.0 + static_cast<double>(digits[i] - '0');
    }
    const double magnitude = scaleByPowerOfTen(m, exponent);
    return negative ? -magnitude : magnitude;
}

} // namespace

const WideInt& powerOfTen(int exponent) {
    static const std::array<WideInt, 65> powers = makePowers();
    return powers[static_cast<std::size_t>(exponent)];
}

Decimal::Decimal(const WideInt& scaled) : scaled_(scaled) {}

Decimal Decimal::fromInteger(std::int64_t value) {
    return Decimal(WideInt(value) * scaleFactor());
}

Decimal Decimal::fromUnits(std::int64_t units, int places) {
    return Decimal(WideInt(units) * powerOfTen(kFractionDigits - places));
}

Decimal Decimal::fromScaled(const WideInt& scaled) {
    return Decimal(intoWorkingRange(scaled));
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    bool negative = false;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    WideInt scaled = 0;
    int integerDigits = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        seenDigit = true;
        if (!seenPoint) {
            if (integerDigits > 0 || c != '0') {
                ++integerDigits;
            }
            if (integerDigits > kIntegerDigits) {
                return std::nullopt;
            }
            scaled = scaled * 10 + (c - '0');
        } else if (fractionDigits < kFractionDigits) {
            ++fractionDigits;
            scaled = scaled * 10 + (c - '0');
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    scaled *= powerOfTen(kFractionDigits - fractionDigits);
    return Decimal(negative ? WideInt(-scaled) : scaled);
}

Decimal Decimal::fromReal(double value) {
    if (std::isnan(value)) {
        return Decimal();
    }
    const WideInt largest = powerOfTen(kIntegerDigits + kFractionDigits) - 1;
    if (std::isinf(value)) {
        return Decimal(value < 0 ? WideInt(-largest) : largest);
    }
    if (value == 0.0) {
        return Decimal();
    }
    const FifteenDigits real = fifteenDigits(value);
    const bool negative = real.negative;
    const int exponent = real.exponent;
    // value = digits x 10^(exponent - 14); in scaled units x 10^(exponent - 14 + 32).
    const int shift = exponent - 14 + kFractionDigits;
    WideInt magnitude(real.digits);
    if (shift >= 0) {
        if (shift + 15 > kIntegerDigits + kFractionDigits) {
            return Decimal(negative ? WideInt(-largest) : largest);
        }
        magnitude *= powerOfTen(shift);
    } else if (-shift > 15) {
        magnitude = 0;
    } else {
        magnitude /= powerOfTen(-shift);
    }
    return Decimal(negative ? WideInt(-magnitude) : magnitude);
}

double Decimal::toReal() const {
    if (scaled_.is_zero()) {
        return 0.0;
    }
    if (const auto value = narrow(scaled_)) {
        // The magnitude's decimal digits: below 2^126 the part above 10^19 fits 64 bits.
        constexpr NarrowMagnitude kLow = narrowPower(19);
        char digits[48];
        char* end = digits;
        const auto high = static_cast<std::uint64_t>(value->magnitude / kLow);
        const auto low = static_cast<std::uint64_t>(value->magnitude % kLow);
        if (high != 0) {
            end = std::to_chars(digits, digits + 24, high).ptr;
            std::uint64_t rest = low;
            for (std::size_t i = 19; i-- > 0; rest /= 10) {
                end[i] = static_cast<char>('0' + rest % 10);
            }
            end += 19;
        } else {
            end = std::to_chars(digits, digits + 24, low).ptr;
        }
        return realFromDigits(std::string_view(digits, static_cast<std::size_t>(end - digits)),
                              -kFractionDigits, value->negative);
    }
    const std::string digits = boost::multiprecision::abs(scaled_).str();
    return realFromDigits(digits, -kFractionDigits, isNegative());
}

double realFromUnits(std::int64_t units, int places) {
    if (units == 0) {
        return 0.0;
    }
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    // Up to 16 digits every digit counts. The digit-by-digit build of m stays exact below
    // 10^15 and rounds only at its last step, so it gives the double nearest to the digits:
    // the integer's own conversion.
    if (magnitude < kUnitPowers[16]) {
        int exponent = -places;
        while (magnitude % 10 == 0) {
            magnitude /= 10;
            ++exponent;
        }
        const double value = scaleByPowerOfTen(static_cast<double>(magnitude), exponent);
        return negative ? -value : value;
    }
    char reversed[24];
    std::size_t count = 0;
    while (magnitude > 0) {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    char digits[24];
    for (std::size_t i = 0; i < count; ++i) {
        digits[i] = reversed[count - 1 - i];
    }
    return realFromDigits(std::string_view(digits, count), -places, negative);
}

std::optional<std::int64_t> unitsFromReal(double value, int places) {
    if (std::isnan(value) || value == 0.0) {
        return 0;
    }
    if (std::isinf(value)) {
        return std::nullopt;
    }
    const FifteenDigits real = fifteenDigits(value);
    // The value in units of 10^-places is digits x 10^shift.
    const int shift = real.exponent - 14 + places;
    std::int64_t magnitude = 0;
    if (shift >= 0) {
        // digits < 10^15: three more digits still fit 64 bits.
        if (shift > 3) {
            return std::nullopt;
        }
        magnitude =
            real.digits * static_cast<std::int64_t>(kUnitPowers[static_cast<std::size_t>(shift)]);
    } else if (-shift <= 16) {
        // The working form's cut at 10^-32 lies below the first dropped digit, which alone
        // decides the rounding.
        const auto dropped = static_cast<std::size_t>(-shift);
        const auto digits = static_cast<std::uint64_t>(real.digits);
        magnitude = static_cast<std::int64_t>(digits / kUnitPowers[dropped] +
                                              (digits / kUnitPowers[dropped - 1] % 10 >= 5));
    }
    return real.negative ? -magnitude : magnitude;
}

std::int64_t roundUnits(std::int64_t units, int fromPlaces, int toPlaces) {
    if (fromPlaces <= toPlaces) {
        return units * static_cast<std::int64_t>(
                           kUnitPowers[static_cast<std::size_t>(toPlaces - fromPlaces)]);
    }
    const auto dropped = static_cast<std::size_t>(fromPlaces - toPlaces);
    const std::uint64_t magnitude = units < 0 ? static_cast<std::uint64_t>(-(units + 1)) + 1
                                              : static_cast<std::uint64_t>(units);
    const auto kept = static_cast<std::int64_t>(magnitude / kUnitPowers[dropped] +
                                                (magnitude / kUnitPowers[dropped - 1] % 10 >= 5));
    return units < 0 ? -kept : kept;
}

std::string unitsToFixed(std::int64_t units, int places) {
    assert(places >= 0 && places <= 18);
    const std::uint64_t magnitude = units < 0 ? static_cast<std::uint64_t>(-(units + 1)) + 1
                                              : static_cast<std::uint64_t>(units);
    // Digits from the last up; at least one before the point.
    std::array<char, 24> digits{};
    std::size_t count = 0;
    for (std::uint64_t rest = magnitude; rest != 0 || count <= static_cast<std::size_t>(places);
         rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    std::string text;
    text.reserve(count + 2);
    if (units < 0) {
        text += '-';
    }
    for (std::size_t i = count; i-- > 0;) {
        if (i + 1 == static_cast<std::size_t>(places)) {
            text += '.';
        }
        text += digits[i];
    }
    return text;
}

Decimal Decimal::operator-() const {
    return Decimal(-scaled_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return Decimal(intoWorkingRange(WideInt(a.scaled_ + b.scaled_)));
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return Decimal(intoWorkingRange(WideInt(a.scaled_ - b.scaled_)));
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Division of the wide product truncates toward zero: the digits below 10^-32 are dropped.
    const int512_t product = int512_t(a.scaled_) * int512_t(b.scaled_);
    return Decimal(intoWorkingRange(int512_t(product / int512_t(scaleFactor()))));
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.scaled_.is_zero()) {
        return Decimal();
    }
    // a / b to 32 fraction digits (truncated), then rounded half up by its 32nd digit to 31.
    // When b is a whole number d, a x 10^32 / (d x 10^32) is a / d.
    if (const auto dividend = narrow(a.scaled_)) {
        if (const auto divisor = narrow(b.scaled_);
            divisor && divisor->magnitude % kNarrowScale == 0) {
            NarrowMagnitude magnitude = dividend->magnitude / (divisor->magnitude / kNarrowScale);
            const bool negative = dividend->negative != divisor->negative && magnitude != 0;
            const auto lastDigit = static_cast<int>(magnitude % 10);
            magnitude /= 10;
            if (lastDigit >= 5) {
                ++magnitude;
            }
            return Decimal(wideOf(negative, magnitude * 10));
        }
    }
    const int512_t numerator = int512_t(a.scaled_) * int512_t(scaleFactor());
    const int512_t quotient32 = numerator / int512_t(b.scaled_);
    int512_t magnitude = quotient32 < 0 ? int512_t(-quotient32) : quotient32;
    const int lastDigit = static_cast<int>(magnitude % 10);
    magnitude /= 10;
    if (lastDigit >= 5) {
        ++magnitude;
    }
    magnitude *= 10;
    return Decimal(intoWorkingRange(quotient32 < 0 ? int512_t(-magnitude) : magnitude));
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.scaled_ < b.scaled_) {
        return std::strong_ordering::less;
    }
    if (a.scaled_ > b.scaled_) {
        return std::strong_ordering::greater;
    }
    return std::strong_ordering::equal;
}

Decimal Decimal::roundedTo(int places) const {
    return Decimal(roundScaled(scaled_, places));
}

Decimal Decimal::truncated() const {
    if (const auto value = narrow(scaled_)) {
        return Decimal(wideOf(value->negative, value->magnitude / kNarrowScale * kNarrowScale));
    }
    // WideInt division truncates toward zero.
    return Decimal(WideInt(scaled_ / scaleFactor()) * scaleFactor());
}

std::optional<std::int64_t> Decimal::toUnits(int places) const {
    const WideInt rounded = roundScaled(scaled_, places);
    const auto unitPlace = static_cast<std::size_t>(kFractionDigits - places);
    if (const auto value = narrow(rounded)) {
        const NarrowMagnitude units = value->magnitude / kNarrowPowers[unitPlace];
        const auto largest = static_cast<NarrowMagnitude>(std::numeric_limits<std::int64_t>::max());
        if (units > largest + (value->negative ? 1 : 0)) {
            return std::nullopt;
        }
        const auto signedUnits = static_cast<Narrow>(units);
        return static_cast<std::int64_t>(value->negative ? -signedUnits : signedUnits);
    }
    const WideInt units = rounded / powerOfTen(kFractionDigits - places);
    if (units > std::numeric_limits<std::int64_t>::max() ||
        units < std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(units);
}

std::string Decimal::toFixed(int places) const {
    const WideInt rounded = roundScaled(scaled_, places);
    const WideInt magnitude = boost::multiprecision::abs(rounded);
    std::string integerPart = WideInt(magnitude / scaleFactor()).str();
    std::string fraction = WideInt(magnitude % scaleFactor()).str();
    fraction.insert(0, static_cast<std::size_t>(kFractionDigits) - fraction.size(), '0');
    fraction.resize(static_cast<std::size_t>(places));
    std::string text = rounded.sign() < 0 ? "-" + integerPart : integerPart;
    if (places > 0) {
        text += "." + fraction;
    }
    return text;
}

std::string Decimal::toString() const {
    std::string text = toFixed(kFractionDigits);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace quillon
