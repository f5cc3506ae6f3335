// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal working form: the operation table, rounding, storing into fields and the conversions,
// with an exact rational reference for the arithmetic.
#include "core/decimal.hpp"
#include "core/decimal_store.hpp"

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Rational = boost::multiprecision::cpp_rational;
using BigInt = boost::multiprecision::cpp_int;

// <cmath>'s INFINITY and NAN are floats: as doubles they would be promoted ones.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The text must be one that parse accepts, because the optional is dereferenced without a check.
// Refused texts are tested through Decimal::parse directly.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

Rational exact(const Decimal& d) {
    return Rational(BigInt(d.scaled().str()), BigInt(powerOfTen(32).str()));
}

// Quotients and products end differently. A quotient is cut to 32 places and then rounded to 31 by
// its last digit; a product is cut at 32 places toward zero. Division by zero gives zero instead
// of failing.
TEST(Decimal, OperationTable) {
    struct Case {
        const char* expression;
        Decimal result;
        const char* expected;
    };
    // The tiny operands expose the last digits. 15 x 10^-32 divided by 10 is 1.5 x 10^-32, cut to
    // 1 and rounded down to zero; 51 x 10^-32 gives 5, which rounds up to 10^-31. The product of
    // 19 x 10^-32 and 0.5 is 9.5 x 10^-32 and keeps the 9.
    const Case cases[] = {
        {"1/3", dec("1") / dec("3"), "0.3333333333333333333333333333333"},
        {"2/3", dec("2") / dec("3"), "0.6666666666666666666666666666667"},
        {"5/0", dec("5") / dec("0"), "0"},
        {"6.5/12/100", dec("6.5") / dec("12") / dec("100"), "0.0054166666666666666666666666667"},
        {"a power of ten shifts, then rounds to 31 places",
         dec("0.00000000000000000000000000000015") / dec("10"), "0"},
        {"a power of ten shifts, then rounds up to 31 places",
         dec("0.00000000000000000000000000000051") / dec("10"),
         "0.0000000000000000000000000000001"},
        {"-1/3", dec("-1") / dec("3"), "-0.3333333333333333333333333333333"},
        {"-2/3", dec("-2") / dec("3"), "-0.6666666666666666666666666666667"},
        {"product drops below 1e-32", dec("0.00000000000000000000000000000019") * dec("0.5"),
         "0.00000000000000000000000000000009"},
        {"negative product drops toward zero",
         dec("-0.00000000000000000000000000000019") * dec("0.5"),
         "-0.00000000000000000000000000000009"},
        {"(-10*12)/365+2", dec("-120") / dec("365") + dec("2"),
         "1.6712328767123287671232876712329"},
        {"exact sum", dec("0.1") + dec("0.2"), "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Comparing text also checks that toString drops trailing zeros: the sum of 0.1 and 0.2
        // must read 0.3, without padding.
        EXPECT_EQ(c.result.toString(), c.expected);
    }
}

TEST(Decimal, ComparisonIgnoresTrailingZerosAndNegativeZero) {
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    // Zero has no separate negative form, so a sign in the text is lost, and a default Decimal is
    // the same zero.
    EXPECT_EQ(dec("-0"), dec("0"));
    EXPECT_EQ(dec("-0.000"), Decimal());
    EXPECT_LT(dec("-0.01"), dec("0"));
    EXPECT_GT(dec("1234.565"), dec("1234.56499999"));
}

TEST(Decimal, RoundingHalfUpByFirstDroppedDigit) {
    // One digit decides. 0.1249999 at two places looks at the 4 and stays 0.12, whatever follows.
    // Negative values round by magnitude, so -0.125 moves away from zero to -0.13, and a result of
    // zero loses its sign, as -0.001 shows.
    const struct {
        const char* value;
        int places;
        const char* expected;
    } cases[] = {
        {"0.125", 2, "0.13"},       {"0.1249999", 2, "0.12"},     {"-0.125", 2, "-0.13"},
        {"1234.565", 2, "1234.57"}, {"-1234.565", 2, "-1234.57"}, {"2.5", 0, "3"},
        {"0.0049", 2, "0.00"},      {"99.995", 2, "100.00"},      {"-0.001", 2, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Unlike toString, toFixed pads to the requested places, so 99.995 carries through all its
        // digits and still ends in two zeros.
        EXPECT_EQ(dec(c.value).toFixed(c.places), c.expected);
    }
}

TEST(Decimal, StoreIntoFields) {
    // The braces give total digits and decimal places, and the value is counted in units of the
    // last place: one third at two places is 33, meaning 0.33.
    EXPECT_EQ(storeUnits(dec("1") / dec("3"), {11, 2}).value, 33);
    EXPECT_EQ(storeUnits(dec("2") / dec("3"), {11, 2}).value, 67);
    EXPECT_EQ(storeUnits(dec("5") / dec("0"), {11, 2}).value, 0);
    EXPECT_EQ(storeUnits(dec("-1234.565"), {11, 2}).value, -123457);
    // LONG and SHORT truncate toward zero.
    EXPECT_EQ(storeInteger<std::int32_t>(dec("-120") / dec("365") + dec("2")).value, 1);
    // Integer targets cut the fraction, where decimal fields round it: 2.99 becomes 2, and -1.5
    // becomes -1 instead of -2.
    EXPECT_EQ(storeInteger<std::int32_t>(dec("2.99")).value, 2);
    EXPECT_EQ(storeInteger<std::int32_t>(dec("-1.5")).value, -1);
}

TEST(Decimal, StoreOverflowSaturatesAndReports) {
    EXPECT_FALSE(storeUnits(dec("999999999.99"), {11, 2}).overflow);
    // Overflow must be judged after rounding. The value is below 10^9, but the dropped 5 carries
    // it to 1000000000.00, which needs twelve digits; the field then holds its largest value,
    // eleven nines.
    const auto rounding = storeUnits(dec("999999999.995"), {11, 2});
    EXPECT_TRUE(rounding.overflow);
    EXPECT_EQ(rounding.value, 99999999999);
    const auto negative = storeUnits(dec("-12345678901"), {11, 2});
    EXPECT_TRUE(negative.overflow);
    EXPECT_EQ(negative.value, -99999999999);
    // In hundredths this is 10^33, far past a 64-bit integer, so the limit has to be applied
    // before narrowing. Otherwise a wrapped number could look as if it fitted.
    const auto wide = storeUnits(dec("10000000000000000000000000000000"), {15, 2});
    EXPECT_TRUE(wide.overflow);
    EXPECT_EQ(wide.value, 999999999999999);

    const auto shortOverflow = storeInteger<std::int16_t>(dec("32768"));
    EXPECT_TRUE(shortOverflow.overflow);
    EXPECT_EQ(shortOverflow.value, 32767);
    // Truncation comes before the range check: -32768.9 becomes -32768, the lowest 16-bit value,
    // and so is no overflow.
    EXPECT_FALSE(storeInteger<std::int16_t>(dec("-32768.9")).overflow);

    // store returns true when the value fits, the opposite sense of the overflow flag above. Seven
    // digits with two places reach 99999.99, so 123456.78 leaves all nines in the field, while
    // 12345.678 is rounded to 12345.68 and fits.
    StoredDecimal<7, 2> extra;
    EXPECT_FALSE(extra.store(dec("123456.78")));
    EXPECT_EQ(extra.units(), 9999999);
    EXPECT_TRUE(extra.store(dec("12345.678")));
    EXPECT_EQ(extra.units(), 1234568);
}

TEST(Decimal, ParseRefusesWhatIsNotAPlainNumber) {
    // The last entry has 33 digits and is refused for its length. The others fail on form: no
    // digits at all, a second point, grouping, a leading space, an exponent or letters.
    for (const char* bad : {"", "-", ".", "1.2.3", "1,000", " 1", "1e5", "abc",
                            "123456789012345678901234567890123"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Decimal::parse(bad).has_value());
    }
    // A leading plus, a missing whole part and leading zeros are accepted and leave no trace in
    // the value.
    EXPECT_EQ(dec("+.5"), dec("0.5"));
    EXPECT_EQ(dec("00012"), dec("12"));
}

TEST(Decimal, ToRealTakesSixteenSignificantDigits) {
    // Money amounts of up to 15 significant digits give the nearest double.
    for (const char* text : {"0.1", "1264.14", "92238.59", "-1234.56", "0.005", "123456789012.34",
                             "999999999999999"}) {
        SCOPED_TRACE(text);
        // With so few digits, both the digit integer and the power of ten are exact doubles. A
        // single division then rounds once and gives the same nearest double as strtod, for
        // example 126414 / 100.
        EXPECT_EQ(dec(text).toReal(), std::strtod(text, nullptr));
    }
    // 6.5/12/100: m = 5416666666666666 built digit by digit, then / 10^16 and / 10^2.
    const double m = 5416666666666666.0;
    // The two divisions must stay separate. Each rounds on its own, so dividing once by 10^18
    // could differ in the last bit, and this comparison is exact.
    EXPECT_EQ((dec("6.5") / dec("12") / dec("100")).toReal(), m / 1e16 / 1e2);
    // The 17th digit is dropped, not rounded.
    EXPECT_EQ(dec("1.2345678901234569").toReal(), 1234567890123456.0 / 1e15);
    // The smallest working value has exponent -32, which is split into two divisions by 10^16.
    EXPECT_EQ(dec("0.00000000000000000000000000000001").toReal(), 1.0 / 1e16 / 1e16);
    EXPECT_EQ(dec("-0").toReal(), 0.0);
}

TEST(Decimal, FromRealRoundsToFifteenDigitsFirst) {
    // A double just below 1234.565 whose 15-digit form is 1234.56500000000.
    const double justBelow = std::nextafter(1234.565, 0.0);
    // This guards the premise: the double really lies below the decimal tie. Rational takes the
    // double's exact binary value, so the comparison has no rounding of its own.
    ASSERT_LT(Rational(justBelow), Rational(1234565, 1000));
    // Rounding the exact binary value straight to cents would give 123456. Going through 15 digits
    // first restores the 5 in the third place, which then rounds up.
    EXPECT_EQ(storeUnits(Decimal::fromReal(justBelow), {11, 2}).value, 123457);
    EXPECT_EQ(storeUnits(Decimal::fromReal(-justBelow), {11, 2}).value, -123457);
    EXPECT_EQ(Decimal::fromReal(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromReal(1.0 / 3.0).toString(), "0.333333333333333");
    // The 15 digits are significant ones, not places: nine before the point leave six after it,
    // and the last of them is rounded from 6 to 7.
    EXPECT_EQ(Decimal::fromReal(123456789.123456789).toString(), "123456789.123457");
    // Magnitudes below the 32 places vanish to zero, while those too large still report overflow
    // when stored, including infinity. NaN is taken as zero.
    EXPECT_EQ(Decimal::fromReal(1e-40).toString(), "0");
    EXPECT_TRUE(storeUnits(Decimal::fromReal(1e300), {15, 2}).overflow);
    EXPECT_TRUE(storeUnits(Decimal::fromReal(-kInfinity), {15, 2}).overflow);
    EXPECT_EQ(Decimal::fromReal(kNotANumber), Decimal());
}

TEST(Decimal, RealFromUnitsAgreesWithToReal) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> units(-999999999999999999, 999999999999999999);
    for (int n = 0; n < 2000; ++n) {
        // Shifting spreads the magnitudes from 18 digits down to a few. The cycles of 50 shifts
        // and 11 places have no common factor, so 2000 rounds cover each pairing.
        const std::int64_t u = units(random) >> (n % 50);
        const int places = n % 11;
        SCOPED_TRACE(u);
        EXPECT_EQ(realFromUnits(u, places), Decimal::fromUnits(u, places).toReal());
    }
}

// The narrow text of units is the wide form's: leading zeros of small fractions, negatives,
// whole numbers without a point, and the 64-bit limits.
TEST(Decimal, UnitsToFixedWritesWhatToFixedWrites) {
    // The lowest 64-bit value has no positive counterpart in its type, so its digits cannot be had
    // by plain negation. A single unit at 18 places needs 17 zeros written after the point.
    std::vector<std::pair<std::int64_t, int>> cases = {
        {0, 0},
        {0, 2},
        {5, 2},
        {-5, 2},
        {100, 2},
        {-100, 2},
        {123456, 2},
        {-123456, 3},
        {7, 0},
        {-7, 0},
        {1, 18},
        {-1, 18},
        {std::numeric_limits<std::int64_t>::max(), 2},
        {std::numeric_limits<std::int64_t>::min(), 2},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {999999999999999999, 18},
    };
    std::mt19937_64 random(5);
    std::uniform_int_distribution<std::int64_t> units(-999999999999999999, 999999999999999999);
    for (int n = 0; n < 2000; ++n) {
        // Sixty shifts and nineteen place counts pair up completely after 1140 rounds, well within
        // the 2000 done here.
        cases.emplace_back(units(random) >> (n % 60), n % 19);
    }
    for (const auto& [u, places] : cases) {
        SCOPED_TRACE(testing::Message() << u << " places " << places);
        EXPECT_EQ(unitsToFixed(u, places), Decimal::fromUnits(u, places).toFixed(places));
    }
}

// Doubles that probe the 15-digit REAL-to-decimal conversion: ties and near-ties at the rounding
// digit, values whose 15-digit form carries into a new digit, the smallest and the largest
// magnitudes, subnormals, infinities and NaN.
std::vector<double> probeReals() {
    // 999999999999999.9 becomes 10^15 when cut to 15 digits, gaining a whole digit. The neighbours
    // of 1234.565 lie one double to each side of it, where rounding the binary value and rounding
    // the 15-digit form can disagree.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  0.005,
                                  0.015,
                                  1.005,
                                  2.675,
                                  1234.565,
                                  std::nextafter(1234.565, 0.0),
                                  std::nextafter(1234.565, 2e3),
                                  0.1 + 0.2,
                                  999999999999999.9,
                                  9999999999999.995,
                                  99999999999999.99,
                                  0.0049999999999999999,
                                  0.00499999999999999,
                                  0.000005,
                                  0.0000049999999,
                                  1e-17,
                                  1e-40,
                                  5e-324,
                                  1e15,
                                  1e16,
                                  123456789012345678.0,
                                  1e300,
                                  kInfinity,
                                  kNotANumber};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 16);
    for (int n = 0; n < 20000; ++n) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    // Cents and their halves as a schedule produces them: a decimal amount through a double.
    for (std::int64_t cents = 0; cents < 3000; ++cents) {
        // Seven cents, for instance, gives 0.075 here and 0.07005 on the next line, each with
        // whatever binary error the division and addition leave.
        values.push_back(static_cast<double>(cents) / 100.0 + 0.005);
        values.push_back(static_cast<double>(cents * 1000 + 5) / 100000.0);
    }
    // The count is taken before the loop because the loop appends to the same vector; testing
    // against the growing size would never end.
    const std::size_t positives = values.size();
    for (std::size_t i = 0; i < positives; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

TEST(Decimal, UnitsFromRealIsTheWideConversionRounded) {
    for (const double value : probeReals()) {
        for (const int places : {0, 2, 3, 5, 10, 18}) {
            // Hexadecimal output shows the exact double, which a rounded decimal print could hide
            // between two neighbours.
            SCOPED_TRACE(testing::Message() << std::hexfloat << value << " places " << places);
            // Both results are optional. The wide one is empty when the units do not fit 64 bits.
            const auto wide = Decimal::fromReal(value).toUnits(places);
            const auto fast = unitsFromReal(value, places);
            // A fast result must match the wide one exactly, and a value where the wide side is
            // empty fails too. NaN has to come out as zero units, since the other branch does not
            // excuse it.
            if (fast) {
                EXPECT_EQ(wide, fast);
            } else {
                // Only what the integers cannot hold goes the wide way.
                EXPECT_TRUE(std::isinf(value) || !wide || *wide >= 1'000'000'000'000'000'000 ||
                            *wide <= -1'000'000'000'000'000'000);
            }
        }
    }
}

// The 15 significant digits of a REAL are those printf's %.14e writes (rounded to nearest, ties
// to even), read here from its text, for every magnitude the working form holds.
TEST(Decimal, FromRealTakesTheDigitsPrintfWrites) {
    std::vector<double> values = probeReals();
    // Exact ties at the fifteenth digit, and the doubles either side of them.
    for (const double tie : {1.00000000000000500, 0.125, 1099511627776.5, 4503599627370495.5 / 64,
                             8.0000000000000050, 1e14 + 0.5, 0.5e-10}) {
        // Stepping toward zero and toward 1e300 gives the nearest double on each side, which must
        // round down and up where the tie itself goes to the even digit.
        values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
    }
    for (const double value : values) {
        // Above 1e-16 the fifteenth digit stands no lower than the thirtieth place, so the 32
        // places hold all the digits. Zero and the non-finite values are covered by other tests.
        if (!std::isfinite(value) || value == 0.0 || std::fabs(value) < 1e-16 ||
            std::fabs(value) >= 1e30) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        std::array<char, 40> text{};
        std::snprintf(text.data(), text.size(), "%.14e", value);
        const std::string printed(text.data());
        const bool negative = printed.front() == '-';
        const std::size_t e = printed.find('e');
        // The digits lie between the optional sign and the e. Once the point is erased, 15 remain.
        std::string digits = printed.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        std::erase(digits, '.');
        const int exponent = std::stoi(printed.substr(e + 1));
        // digits x 10^(exponent - 14) as plain text.
        const int point = exponent + 1; // digits before the point
        std::string plain;
        // The three shapes by example: 0.005 has exponent -3, so point is -2 and two zeros go
        // before the digits; 1e16 has point 17 and gets two zeros appended; 1234.565 has point 4
        // and is split after 1234.
        if (point <= 0) {
            plain = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        } else if (point >= static_cast<int>(digits.size())) {
            plain = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        } else {
            plain = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                    digits.substr(static_cast<std::size_t>(point));
        }
        const Decimal expected = negative ? -dec(plain.c_str()) : dec(plain.c_str());
        // toString drops trailing zeros on both sides, so the padding in the 15 printed digits
        // does not matter.
        ASSERT_EQ(Decimal::fromReal(value).toString(), expected.toString()) << printed;
    }
}

TEST(Decimal, StoredRealsAndSumsMatchTheWidePath) {
    for (const double value : probeReals()) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        StoredDecimal<11, 5> fast;
        const bool fastFits = fast.storeReal(value);
        const auto wide = storeUnits(Decimal::fromReal(value), {11, 5});
        // The units are compared even when the value does not fit, so the shortcut must also
        // saturate to the same limit with the same sign.
        EXPECT_EQ(fast.units(), wide.value);
        EXPECT_EQ(fastFits, !wide.overflow);
    }
    // Sums to the cent of a 2-place and a 5-place variable, and of two 2-place ones, near
    // the rounding digit and at the edge of the field.
    std::mt19937_64 random(13);
    std::uniform_int_distribution<std::int64_t> interest(-99'999'999'999, 99'999'999'999);
    std::uniform_int_distribution<std::int64_t> total(-999'999'999'999'999, 999'999'999'999'999);
    for (int n = 0; n < 20000; ++n) {
        StoredDecimal<15, 2> a;
        // The first ten rounds sit at the top of the 15-digit field, where a small addend decides
        // whether the sum still fits. Later rounds shift to smaller amounts.
        a.setUnits(n < 10 ? 999'999'999'999'999 - n : total(random) >> (n % 40));
        StoredDecimal<11, 5> b;
        // At five places a cent is 1000 units, so every third addend ends in exactly half a cent:
        // 1234567 becomes 1234500, or 12.345. Odd rounds take off another 1000, which moves the
        // cent but keeps the tie.
        b.setUnits(n % 3 == 0
                       ? (interest(random) / 1000) * 1000 + 500 - std::int64_t{1000} * (n % 2)
                       : interest(random) >> (n % 30));
        SCOPED_TRACE(testing::Message() << a.units() << " + " << b.units());
        StoredDecimal<15, 2> sum;
        const bool sumFits = sum.storeSum(a, b);
        // The wide path adds exactly and rounds once. Rounding b to cents before adding could give
        // another result when the signs of a and b differ.
        const auto wide = storeUnits(a.value() + b.value(), {15, 2});
        EXPECT_EQ(sum.units(), wide.value);
        EXPECT_EQ(sumFits, !wide.overflow);
        StoredDecimal<15, 2> cents;
        // Two operands with the same places need no rounding, so this checks the overflow edge
        // alone.
        const bool centsFit = cents.storeSum(a, a);
        const auto wideCents = storeUnits(a.value() + a.value(), {15, 2});
        EXPECT_EQ(cents.units(), wideCents.value);
        EXPECT_EQ(centsFit, !wideCents.overflow);
    }
}

// Random operands of mixed magnitudes against exact rational arithmetic.
TEST(Decimal, ArithmeticMatchesRationalReference) {
    std::mt19937_64 random(2026);
    auto operand = [&random]() {
        std::uniform_int_distribution<int> digits(1, 30);
        std::uniform_int_distribution<int> places(0, 20);
        std::uniform_int_distribution<int> digit(0, 9);
        std::string text = random() % 2 ? "-" : "";
        const int total = digits(random);
        // The fraction cannot be longer than the number itself. If all digits are fractional, the
        // text starts with 0. instead of a bare point.
        const int fraction = std::min(places(random), total);
        for (int i = 0; i < total; ++i) {
            // The point goes before the first fractional digit: 5 digits with 2 places give three,
            // the point, then two. With no places the index is not reached and the number is
            // whole.
            if (i == total - fraction) {
                text += i == 0 ? "0." : ".";
            }
            text += static_cast<char>('0' + digit(random));
        }
        return dec(text.c_str());
    };
    const BigInt scale(powerOfTen(32).str());
    const Rational limit(BigInt(powerOfTen(31).str()));
    // Integer division of numerator by denominator cuts toward zero for both signs, the same as
    // the product rule.
    auto truncatedTo32 = [&scale](const Rational& r) {
        const Rational scaled = r * scale;
        return BigInt(numerator(scaled) / denominator(scaled));
    };
    for (int n = 0; n < 3000; ++n) {
        const Decimal a = operand();
        const Decimal b = operand();
        SCOPED_TRACE(a.toString() + " , " + b.toString());
        const Rational ra = exact(a);
        const Rational rb = exact(b);
        // Operands have at most 20 places, so sums and differences need no rounding and must be
        // exact.
        EXPECT_EQ(exact(a + b), ra + rb);
        EXPECT_EQ(exact(a - b), ra - rb);
        EXPECT_EQ(a < b, ra < rb);
        EXPECT_EQ(a == b, ra == rb);
        // Products and quotients of 10^31 or more are left out of the comparison.
        if (abs(ra * rb) < limit) {
            EXPECT_EQ(exact(a * b), Rational(truncatedTo32(ra * rb), scale));
        }
        // The zero test must come first, because the rational quotient on its right cannot be
        // formed for a zero divisor.
        if (!b.isZero() && abs(ra / rb) < limit) {
            const BigInt q32 = truncatedTo32(ra / rb);
            // The last of the 32 places is split off and decides the rounding: for 2/3 it is a 6,
            // so the 31 sixes left end in 7. Working on the magnitude rounds negatives away from
            // zero, and the factor 10 below returns to the 32-place scale.
            BigInt magnitude = abs(q32) / 10;
            if (abs(q32) % 10 >= 5) {
                ++magnitude;
            }
            EXPECT_EQ(exact(a / b),
                      Rational((q32 < 0 ? BigInt(-magnitude) : magnitude) * 10, scale));
        }
    }
}

// Scaled values on both sides of 2^126, where the operations change from 128-bit integers to
// the wide form, and whole divisors as the calculation divides by counts: division, rounding,
// truncation, units and the conversion to REAL against exact references.
TEST(Decimal, ValuesNearTheNarrowLimitMatchTheReferences) {
    const BigInt scale(powerOfTen(32).str());
    // As a value, this limit is about 850705.9, since the scaled integer carries 32 decimal
    // places.
    const BigInt limit = BigInt(1) << 126;
    std::mt19937_64 random(126);
    std::vector<BigInt> magnitudes = {0,
                                      1,
                                      5,
                                      9,
                                      10,
                                      15,
                                      scale - 1,
                                      scale,
                                      scale + 1,
                                      limit - 1,
                                      limit,
                                      limit + 1,
                                      limit - scale,
                                      limit + scale};
    for (int n = 0; n < 1500; ++n) {
        // Random magnitudes of 1 to 130 bits, many of them whole numbers or halves.
        BigInt value = (BigInt(random()) << 64 | BigInt(random())) >> (n % 64);
        if (n % 3 == 0) {
            // Whole numbers from 0 to 1701409, twice the limit's whole part, so they fall on both
            // sides of it.
            value = value % (limit / scale * 2) * scale;
        } else if (n % 3 == 1) {
            value = value * 4 + (random() % 4 == 0 ? BigInt(limit / 2) : BigInt(0));
        } else {
            value = value % (limit * 2);
        }
        magnitudes.push_back(value);
    }
    // The sign is applied after the conversion from text, so the same magnitude serves for both
    // signs.
    const auto decimalOf = [](const BigInt& scaled, bool negative) {
        const WideInt wide(scaled.str());
        return Decimal::fromScaled(negative ? WideInt(-wide) : wide);
    };
    const auto roundedScaled = [&](const BigInt& scaled, int places) {
        const BigInt unit = BigInt(powerOfTen(32 - places).str());
        BigInt kept = abs(scaled) / unit;
        // The remainder divided by a tenth of the unit is the first dropped digit: 0.125 at two
        // places leaves 5 x 10^29, and over 10^29 that is 5. Places must stay below 32, or the
        // tenth would be zero.
        if (abs(scaled) % unit / (unit / 10) >= 5) {
            ++kept;
        }
        return scaled < 0 ? BigInt(-kept * unit) : BigInt(kept * unit);
    };
    // The conversion's rule: the first 16 significant digits, trailing zeros dropped, built
    // digit by digit, then one scaling by 10^k for k <= 15, else by 10^16 and then 10^(k-16).
    const auto realOf = [](const BigInt& scaled) {
        if (scaled == 0) {
            return 0.0;
        }
        std::string digits = BigInt(abs(scaled)).str();
        int exponent = -32;
        if (digits.size() > 16) {
            // Dropped digits move into the exponent, which keeps the magnitude. They are cut
            // without rounding.
            exponent += static_cast<int>(digits.size()) - 16;
            digits.resize(16);
        }
        // Removing zeros changes which scaling follows. The value 1 starts as 33 digits, is cut to
        // 16 with exponent -15, then loses 15 zeros and ends as the digit 1 with exponent 0.
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
            ++exponent;
        }
        double m = 0.0;
        for (const char c : digits) {
            // Sixteen digits can exceed 2^53, so the last addition may round; the expected double
            // must be built by the same steps to match bit for bit.
            m = m * 10.0 + (c - '0');
        }
        const auto apply = [exponent](double v, int k) {
            // Negative exponents divide by the positive power, which is exact as a double here,
            // while 10^-k would already carry an error.
            return exponent < 0 ? v / std::pow(10.0, k) : v * std::pow(10.0, k);
        };
        const int k = std::abs(exponent);
        const double magnitude = k <= 15 ? apply(m, k) : apply(apply(m, 16), k - 16);
        return scaled < 0 ? -magnitude : magnitude;
    };
    // 851000 scaled by 10^32 lies just above 2^126, so even a whole divisor reaches the wide form.
    const std::vector<std::int64_t> divisors = {1, 2, 3, 7, 12, 24, 26, 52, 100, 365, 851'000};
    for (std::size_t i = 0; i < magnitudes.size(); ++i) {
        for (const bool negative : {false, true}) {
            const BigInt scaled = negative ? BigInt(-magnitudes[i]) : magnitudes[i];
            const Decimal a = decimalOf(magnitudes[i], negative);
            SCOPED_TRACE(scaled.str());
            // The round trip is asserted first, since the later expectations are computed from the
            // integer and not from the Decimal.
            ASSERT_EQ(BigInt(a.scaled().str()), scaled);
            EXPECT_EQ(a.toReal(), realOf(scaled));
            EXPECT_EQ(BigInt(a.truncated().scaled().str()), scaled / scale * scale);
            for (const int places : {0, 2, 3, 5, 10, 31}) {
                const BigInt rounded = roundedScaled(scaled, places);
                EXPECT_EQ(BigInt(a.roundedTo(places).scaled().str()), rounded) << places;
                // The rounded value is a multiple of this unit, so the division leaves no
                // remainder.
                const BigInt units = rounded / BigInt(powerOfTen(32 - places).str());
                const bool fits = units <= std::numeric_limits<std::int64_t>::max() &&
                                  units >= std::numeric_limits<std::int64_t>::min();
                const auto toUnits = a.toUnits(places);
                // Outside the 64-bit range the result must be empty. The assertion also protects
                // the dereference below.
                ASSERT_EQ(toUnits.has_value(), fits) << places;
                if (fits) {
                    EXPECT_EQ(BigInt(*toUnits), units) << places;
                }
            }
            // Whole divisors, a divisor just off a whole number, and a value divided by
            // another value of the list.
            std::vector<Decimal> bs;
            for (const std::int64_t d : divisors) {
                bs.push_back(Decimal::fromInteger(negative ? -d : d));
            }
            // 12 plus 10^-32 is the closest value to a whole divisor, so treating it as 12 would
            // show up in large quotients.
            bs.push_back(decimalOf(scale * 12 + 1, false));
            bs.push_back(decimalOf(magnitudes[(i * 7 + 3) % magnitudes.size()], !negative));
            for (const Decimal& b : bs) {
                const BigInt rb(b.scaled().str());
                // A zero divisor gives zero and has to be handled before the reference, whose
                // integer division has no result for it.
                if (rb == 0) {
                    EXPECT_EQ(a / b, Decimal());
                    continue;
                }
                // The multiplication comes first so that the integer quotient keeps 32 places
                // before it is cut toward zero.
                const BigInt q32 = scaled * scale / rb;
                BigInt magnitude = abs(q32) / 10;
                if (abs(q32) % 10 >= 5) {
                    ++magnitude;
                }
                const BigInt expected = (q32 < 0 ? BigInt(-magnitude) : magnitude) * 10;
                const BigInt working = BigInt(powerOfTen(64).str());
                // Dividing a large value by a tiny one can need more than the 64 digits of the
                // working form. The expected result keeps the lowest 64 digits, with the sign of
                // the quotient.
                EXPECT_EQ(BigInt((a / b).scaled().str()), expected % working) << rb.str();
            }
        }
    }
}

} // namespace
} // namespace quillon
