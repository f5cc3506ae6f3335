// SPDX-License-Identifier: GPL-3.0-or-later
// Display pictures: the exact text of every picture in use, overflow, blank dates, and reading
// typed text back (including the picture's own output).
#include "core/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace quillon {
namespace {

Decimal dec(const char* text) {
    // Dereferenced without a check, so the table texts passed here must be numbers that
    // Decimal::parse accepts.
    return *Decimal::parse(text);
}

// Leading blanks, visible text and trailing blanks, as the examples of the pictures are given.
std::string blanksAround(int leading, const std::string& text, int trailing) {
    // The counts must not be negative: the cast would turn -1 into an enormous length.
    return std::string(static_cast<std::size_t>(leading), ' ') + text +
           std::string(static_cast<std::size_t>(trailing), ' ');
}

// Fixes the current year at 2024 for the date parsing tests, so that two-digit years resolve the
// same way whatever day the tests run.
const FixedClock kClock(LocalDateTime{2024, 6, 15});

TEST(Pictures, NumericExamples) {
    // The blanks are given as counts so that the padding of a row can be checked by eye: 7 blanks
    // and the 8 characters of "1,234.50" make the 15 positions of n15.2.
    struct Case {
        const char* value;
        const char* picture;
        int leading;
        const char* text;
        int trailing;
    };
    // A picture without parentheses drops the minus sign. One with parentheses reserves a position
    // at each end, which is why a positive 500 in n(11.2) has a blank after it, where the closing
    // parenthesis would stand.
    const Case cases[] = {
        {"1234.5", "n15.2", 7, "1,234.50", 0},
        {"0", "n15.2", 11, "0.00", 0},
        {"92238.587", "n15.2", 6, "92,238.59", 0},
        {"-1234.5", "n15.2", 7, "1,234.50", 0},
        {"599.55", "n11.2", 5, "599.55", 0},
        {"500", "n(11.2)", 4, "500.00", 1},
        {"-500", "n(11.2)", 3, "(500.00)", 0},
        {"-5000", "n(11.2)", 1, "(5,000.00)", 0},
        {"-12345.6", "n(11.2)", 0, "(12,345.60)", 0},
        {"6.5", "N10.3", 5, "6.500", 0},
        {"30", "n5", 3, "30", 0},
        {"12345", "n5", 0, "12345", 0},
        {"360", "n4", 1, "360", 0},
        {"12345", "n4", 0, "####", 0},
        // Rounding happens in the formatter.
        {"1234.565", "n15.2", 7, "1,234.57", 0},
        {"-1234.565", "n(11.2)", 1, "(1,234.57)", 0},
        {"0.125", "n13.2", 9, "0.13", 0},
        {"0.1249999", "n13.2", 9, "0.12", 0},
        {"0.5", "n4", 3, "1", 0},
        {"-0.5", "n4", 3, "1", 0},
        // A value needing every digit position leaves only the sign positions blank.
        {"99999.99", "n(11.2)", 1, "99,999.99", 1},
        // Zeros after a separator are digits; values below 1 show their units digit.
        {"1005", "n15.2", 7, "1,005.00", 0},
        {"0.07", "n10.2", 6, "0.07", 0},
        {"12345.678", "n10.2", 1, "12,345.68", 0},
        {"1234567.891", "n13.2", 1, "1,234,567.89", 0},
        {"100", "N3", 0, "100", 0},
        {"5", "N3", 2, "5", 0},
        {"-0.5", "n(11.2)", 5, "(0.50)", 0},
        // Rounded to zero it is no longer negative.
        {"-0.004", "n(11.2)", 6, "0.00", 1},
        // The leftmost group holds four digits: the first position is never a separator.
        {"1234567890", "n15.2", 0, "1234,567,890.00", 0},
        // Separators serve as digits when needed, the leftmost first.
        {"12345678901", "n15.2", 0, "12345678,901.00", 0},
        {"123456789012", "n15.2", 0, "123456789012.00", 0},
        {"-123456", "n(11.2)", 0, "(123456.00)", 0},
        {"12345678", "n11.2", 0, "12345678.00", 0},
        // Beyond that every digit and separator position shows '#', the point stays.
        {"1234567890", "n11.2", 0, "########.##", 0},
        {"1234567890123", "n15.2", 0, "############.##", 0},
        {"-1234567", "n(11.2)", 0, "(######.##)", 0},
        {"1234567", "n(11.2)", 1, "######.##", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in " + c.picture);
        const std::string expected = blanksAround(c.leading, c.text, c.trailing);
        EXPECT_EQ(formatDecimal(dec(c.value), c.picture), expected);
        // Checks the table as well as the code: a row with miscounted blanks fails here even if
        // the formatter made the same mistake.
        EXPECT_EQ(static_cast<int>(expected.size()), pictureWidth(c.picture));
    }
}

TEST(Pictures, IntegersAndRealsFormatAsTheirDecimal) {
    EXPECT_EQ(formatInteger(360, "n4"), " 360");
    EXPECT_EQ(formatInteger(-12345, "n(11.2)"), "(12,345.00)");
    // "1,560" fills all five positions. A five-digit number has no room for the comma, and its
    // position then takes a digit.
    EXPECT_EQ(formatInteger(1560, "n5"), "1,560");
    // A REAL is taken to 15 significant digits first: the double just below 1234.565 would
    // round to 1,234.56 from its exact value, but its 15-digit form is 1234.56500000000.
    const double justBelow = std::nextafter(1234.565, 0.0);
    // Makes sure the value really is below 1234.565, since the next check would prove nothing if
    // the two doubles were equal.
    ASSERT_LT(justBelow, 1234.565);
    EXPECT_EQ(formatReal(justBelow, "n15.2"), "       1,234.57");
    EXPECT_EQ(formatReal(1234.565, "n15.2"), "       1,234.57");
    EXPECT_EQ(formatReal(0.1 + 0.2, "n15.2"), "           0.30");
    EXPECT_EQ(formatReal(-1234.565, "n15.2"), "       1,234.57");
    EXPECT_EQ(formatReal(0.0, "n15.2"), "           0.00");
}

// The table's figures come from integers and doubles without the wide decimal: every one
// must read as the wide path would show it.
TEST(Pictures, UnitsAndRealsFormatExactlyAsTheirDecimal) {
    // Together these cover two, three and no decimals, with and without sign positions, and narrow
    // pictures that overflow for most large values.
    const char* const pictures[] = {"n15.2", "n13.2", "n11.2", "n(11.2)", "N10.3", "n4", "n5"};
    std::mt19937_64 random(17);
    std::uniform_int_distribution<std::int64_t> units(-999'999'999'999'999, 999'999'999'999'999);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 14);
    for (int n = 0; n < 20000; ++n) {
        // The first 40 values step by 5 from -100 to 95, close to zero where rounding and the sign
        // matter most. The rest are shifted by up to 49 bits to spread them over many lengths.
        const std::int64_t u = n < 40 ? n * 5 - 100 : units(random) >> (n % 50);
        // Picking the exponent separately spreads the magnitudes evenly from a millionth up to
        // just under 10 to the 15th. A single uniform range would yield almost nothing but large
        // numbers.
        double real = mantissa(random) * std::pow(10.0, exponent(random));
        real = n % 2 == 0 ? -real : real;
        for (const char* picture : pictures) {
            SCOPED_TRACE(testing::Message() << picture << " " << u << " " << real);
            // None of the pictures shows more than three decimals, so five places force rounding
            // in all of them, while two places also exercise adding a zero for N10.3.
            for (const int places : {2, 5}) {
                EXPECT_EQ(formatUnits(u, places, picture),
                          formatDecimal(Decimal::fromUnits(u, places), picture));
            }
            EXPECT_EQ(formatReal(real, picture), formatDecimal(Decimal::fromReal(real), picture));
            EXPECT_EQ(formatInteger(u, picture), formatDecimal(Decimal::fromInteger(u), picture));
        }
    }
    // -1234565 with three places is -1234.565. The half rounds away from zero to 1,234.57, and one
    // blank remains before the parenthesis.
    EXPECT_EQ(formatUnits(-1234565, 3, "n(11.2)"), " (1,234.57)");
    // This is 999999999.99. Its nine digits before the point exceed the eight positions n11.2 has
    // even with its comma given up.
    EXPECT_EQ(formatUnits(99999999999, 2, "n11.2"), "########.##");
    // Doubles of their own: <cmath>'s INFINITY and NAN are floats, promoted here.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // No fixed text is expected for infinity, just the same one the decimal path gives. A NaN, in
    // contrast, must show as zero.
    EXPECT_EQ(formatReal(infinity, "n15.2"), formatDecimal(Decimal::fromReal(infinity), "n15.2"));
    EXPECT_EQ(formatReal(std::numeric_limits<double>::quiet_NaN(), "n15.2"), "           0.00");
    // The smallest 64-bit integer has no positive counterpart in its own type, so a formatter that
    // simply negated it would overflow.
    for (const std::int64_t extreme :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(formatInteger(extreme, "n4"), formatDecimal(Decimal::fromInteger(extreme), "n4"));
        EXPECT_EQ(formatInteger(extreme, "n(11.2)"),
                  formatDecimal(Decimal::fromInteger(extreme), "n(11.2)"));
    }
}

// The numeric rules spelled out position by position, as a reference for the compiled
// pictures: template, rounding, filling from the units leftwards, separators that show ','
// only with a digit to their left, the leftmost separators taken as digits when needed, '#'
// when even that is not enough, and parentheses around a negative value's first digit.
std::string numericByTheRules(const Decimal& value, int width, int places, bool parentheses) {
    // One code for each position: d a digit, u the units digit, f a decimal, s a sign position,
    // and the point and comma as themselves. For n15.2 the finished template is dddd,ddd,ddu.ff.
    std::string codes(static_cast<std::size_t>(width), 'd');
    const int first = parentheses ? 1 : 0;
    if (parentheses) {
        codes.front() = 's';
        codes.back() = 's';
    }
    // From here the template is filled from right to left: decimals, point, units, then groups.
    // pos is the next position still to be given a code.
    int pos = width - 1 - first;
    for (int i = 0; i < places; ++i) {
        codes[static_cast<std::size_t>(pos--)] = 'f';
    }
    if (places > 0) {
        codes[static_cast<std::size_t>(pos--)] = '.';
    }
    const int units = pos;
    codes[static_cast<std::size_t>(pos--)] = 'u';
    // since counts the digits placed since the last comma and starts at 1 for the units digit. The
    // test against first keeps a comma from opening the number, so the leftmost group can have
    // four digits.
    for (int since = 1; pos >= first; --pos) {
        if (since == 3 && pos != first) {
            codes[static_cast<std::size_t>(pos)] = ',';
            since = 0;
        } else {
            ++since;
        }
    }
    // Rounding comes before the sign is looked at. -0.004 becomes 0.00 and gets no parentheses.
    const std::string fixed = value.roundedTo(places).toFixed(places);
    const bool negative = fixed.front() == '-';
    const std::string magnitude = negative ? fixed.substr(1) : fixed;
    // With no decimals there is no point to find, and substr then takes the whole text.
    const std::string integer = magnitude.substr(0, magnitude.find('.'));
    const std::string fraction =
        places > 0 ? magnitude.substr(magnitude.find('.') + 1) : std::string();
    const auto count = [&codes](char code) {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    };
    // The units position has its own code, so it is added to the count of d. For n15.2 that makes
    // 9 + 1 = 10.
    const int digitPositions = count('d') + 1;
    std::string out(static_cast<std::size_t>(width), ' ');
    int firstDigit = -1;
    // Commas count as room for digits. n15.2 has 10 digit positions and 2 commas, so it takes up
    // to 12 digits before the point, and a 13th turns the field to '#'.
    if (static_cast<int>(integer.size()) > digitPositions + count(',')) {
        for (int i = first; i < width - first; ++i) {
            out[static_cast<std::size_t>(i)] =
                codes[static_cast<std::size_t>(i)] == '.' ? '.' : '#';
        }
        // An overflowing negative value still gets its parentheses, and the opening one goes just
        // before the first '#'.
        firstDigit = first;
    } else {
        // The number of commas that must give way to digits. Scanning from the left gives up the
        // leftmost first: 12345678901 in n15.2 has 11 digits for 10 positions, so one comma goes
        // and 12345678,901.00 remains. Zero or a negative count leaves them all.
        int extra = static_cast<int>(integer.size()) - digitPositions;
        for (char& code : codes) {
            if (code == ',' && extra-- > 0) {
                code = 'd';
            }
        }
        // Counts the digits still to be placed. Once it reaches 0, the positions further left stay
        // blank, commas included, so 500 shows no comma before it.
        int next = static_cast<int>(integer.size());
        for (int i = units; i >= first; --i) {
            const char code = codes[static_cast<std::size_t>(i)];
            if ((code == 'd' || code == 'u') && next > 0) {
                out[static_cast<std::size_t>(i)] = integer[static_cast<std::size_t>(--next)];
                firstDigit = i;
            } else if (code == ',' && next > 0) {
                out[static_cast<std::size_t>(i)] = ',';
            }
        }
        std::copy_n(fraction.begin(), places, out.begin() + units + 2);
        if (places > 0) {
            out[static_cast<std::size_t>(units) + 1] = '.';
        }
    }
    if (parentheses && negative) {
        // The parenthesis hugs the number and does not stay in the first position: -500 in n(11.2)
        // has its first digit at 4 and the parenthesis at 3. The closing one has a fixed place at
        // the end.
        out[static_cast<std::size_t>(firstDigit - 1)] = '(';
        out.back() = ')';
    }
    return out;
}

// A compiled column appends to the line it is given exactly what the rules make of each value
// and what the format functions give, for magnitudes from 0 to beyond every field.
TEST(Pictures, CompiledColumnsFormatByTheRules) {
    // Width, decimals and parentheses are written out by hand, so the reference does not depend on
    // the code that reads the picture text.
    struct Column {
        const char* picture;
        int width;
        int places;
        bool parentheses;
    };
    const Column columns[] = {{"n15.2", 15, 2, false}, {"n13.2", 13, 2, false},
                              {"n11.2", 11, 2, false}, {"n(11.2)", 11, 2, true},
                              {"n10.2", 10, 2, false}, {"N10.3", 10, 3, false},
                              {"n5", 5, 0, false},     {"n4", 4, 0, false},
                              {"N3", 3, 0, false},     {"n(7)", 7, 0, true}};
    std::mt19937_64 random(2);
    // The digit separators set off the last two digits, since these are amounts in cents:
    // 99'999'99 is 99,999.99, the largest value n(11.2) shows with its comma, and 100'000'00 is
    // the first that needs the comma's position.
    std::vector<std::int64_t> values = {0,
                                        1,
                                        -1,
                                        5,
                                        -5,
                                        999,
                                        1000,
                                        -1005,
                                        99'999'99,
                                        -99'999'99,
                                        100'000'00,
                                        123'456'789'01,
                                        999'999'999'99};
    for (int n = 0; n < 4000; ++n) {
        // Shifting by at least one bit clears the top bit, so the result fits a signed integer
        // before the alternating sign is applied. Shifts of up to 63 bits bring the values down to
        // 0 and 1.
        values.push_back(static_cast<std::int64_t>(random() >> (n % 63 + 1)) * (n % 2 ? -1 : 1));
    }
    for (const Column& column : columns) {
        const auto compiled = NumericPicture::compile(column.picture);
        // The pointer-like result is used straight after, so a picture that does not compile has
        // to stop the test here.
        ASSERT_TRUE(compiled.has_value()) << column.picture;
        EXPECT_EQ(compiled->width(), column.width);
        for (const std::int64_t value : values) {
            SCOPED_TRACE(testing::Message() << column.picture << " " << value);
            // The same integer is read at four scales: 1005 stands for 1005, 10.05, 1.005 and
            // 0.01005. Pictures therefore have to add decimals in some rounds and round them away
            // in others.
            for (const int places : {0, 2, 3, 5}) {
                const Decimal exact = Decimal::fromUnits(value, places);
                const std::string expected =
                    numericByTheRules(exact, column.width, column.places, column.parentheses);
                // Text already in the line must stay in front. An append that cleared or overwrote
                // the string would lose the "x ".
                std::string line = "x ";
                compiled->appendUnits(line, value, places);
                ASSERT_EQ(line, "x " + expected) << places;
                ASSERT_EQ(formatUnits(value, places, column.picture), expected) << places;
                ASSERT_EQ(formatDecimal(exact, column.picture), expected) << places;
            }
            std::string line;
            compiled->appendInteger(line, value);
            ASSERT_EQ(line, numericByTheRules(Decimal::fromInteger(value), column.width,
                                              column.places, column.parentheses));
            // Dividing by a power of two adds no rounding error here, yet gives fractions with
            // more decimals than the pictures show: 5 / 128 is 0.0390625.
            const double real = static_cast<double>(value) / 128.0;
            // The column appends, so the integer's text has to be removed before the real is
            // written.
            line.clear();
            compiled->appendReal(line, real);
            ASSERT_EQ(line, numericByTheRules(Decimal::fromReal(real), column.width, column.places,
                                              column.parentheses));
            ASSERT_EQ(formatReal(real, column.picture), line);
        }
    }
    // Date and text pictures are not numeric columns. n(2.2) is refused because two positions
    // cannot hold two signs, a point, two decimals and a units digit.
    EXPECT_FALSE(NumericPicture::compile("d14").has_value());
    EXPECT_FALSE(NumericPicture::compile("s40").has_value());
    EXPECT_FALSE(NumericPicture::compile("n(2.2)").has_value());
}

TEST(Pictures, Dates) {
    const DateNumber feb1 = date(2, 1, 2000, 2024);
    const DateNumber dec25 = date(12, 25, 1999, 2024);
    struct Case {
        std::int64_t value;
        const char* picture;
        const char* expected;
    };
    // D2 pads the month with a blank but the day with a zero, while the month pictures pad the
    // month with a zero. Zero, negative numbers and numbers past the last date show the separators
    // alone at full width, so a column stays aligned.
    const Case cases[] = {
        {feb1, "D2", " 2/01/2000"},  {dec25, "D2", "12/25/1999"},
        {0, "D2", "  /  /    "},     {-1, "D2", "  /  /    "},
        {feb1, "d14", "02/2000"},    {0, "d14", "  /    "},
        {feb1, "d13-", "02-00"},     {dec25, "d13-", "12-99"},
        {0, "d13-", "  -  "},        {kLastDateNumber + 1, "d13-", "  -  "},
        {4, "D2", " 1/01/1801"},     {kLastDateNumber, "d14", "12/9999"},
        {feb1, "D2-", " 2-01-2000"}, {feb1, "d14-", "02-2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + c.picture);
        EXPECT_EQ(formatInteger(c.value, c.picture), c.expected);
        EXPECT_EQ(static_cast<int>(std::string(c.expected).size()), pictureWidth(c.picture));
    }
}

TEST(Pictures, PatternAndText) {
    // The four # are digit positions and the dash is literal text. Short numbers are filled with
    // zeros. A negative number or one of five digits shows # in the digit positions and keeps the
    // dash.
    EXPECT_EQ(formatInteger(2001, "p####-p"), "2001-");
    EXPECT_EQ(formatInteger(5, "p####-p"), "0005-");
    EXPECT_EQ(formatInteger(0, "p####-p"), "0000-");
    EXPECT_EQ(formatInteger(12345, "p####-p"), "####-");
    EXPECT_EQ(formatInteger(-5, "p####-p"), "####-");
    EXPECT_EQ(pictureWidth("p####-p"), 5);
    EXPECT_EQ(formatText("Monthly", "s10"), "Monthly   ");
    EXPECT_EQ(formatText("Bi-Weekly: 1/2 monthly payment", "s10"), "Bi-Weekly:");
    EXPECT_EQ(formatText("", "s6"), "      ");
    EXPECT_EQ(pictureWidth("s255"), 255);
}

TEST(Pictures, UnknownPicturesGiveNothing) {
    // Among these are an unclosed parenthesis, missing digits, trailing characters, and sizes too
    // small for their decimals. They have width 0, format to an empty string and refuse input,
    // without throwing.
    for (const char* picture : {"", "x12", "n", "n(11.2", "n11.", "n3.2", "n(4.2)", "d99", "d", "s",
                                "s1x", "p", "n11.2x"}) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(pictureWidth(picture), 0);
        EXPECT_EQ(formatDecimal(dec("1"), picture), "");
        EXPECT_FALSE(parseNumber("1", picture).value);
    }
    // A value of the wrong kind for its picture.
    EXPECT_EQ(formatText("abc", "n15.2"), "");
    // Both pictures are valid by themselves. The kind of the value does not suit them, and the
    // answer is the same as for an unknown picture.
    EXPECT_EQ(formatInteger(5, "s10"), "");
    EXPECT_FALSE(parseDate("2/1/2000", "n15.2", kClock).value);
    EXPECT_FALSE(parseNumber("1", "D2").value);
}

TEST(Pictures, ParseNumbersAccepted) {
    struct Case {
        const char* text;
        const char* picture;
        const char* expected;
    };
    // Input is rounded to the picture's decimals with halves going away from zero: 6.1255 becomes
    // 6.126 and -6.1255 becomes -6.126. Blank text reads as 0. A minus sign is accepted even where
    // the picture would not show it, but parentheses belong to the pictures that have them.
    const Case cases[] = {
        {"1234.5", "n15.2", "1234.5"},
        {"1,234.50", "n15.2", "1234.5"},
        {" 6.5 ", "N10.3", "6.5"},
        {"6.1255", "N10.3", "6.126"},
        {"6.12549", "N10.3", "6.125"},
        {"-6.1255", "N10.3", "-6.126"},
        {"0.005", "n15.2", "0.01"},
        {"-0.004", "n15.2", "0"},
        {"", "n15.2", "0"},
        {"   ", "n10.2", "0"},
        {"+12", "n5", "12"},
        {"30.5", "n5", "31"},
        {"-500", "n15.2", "-500"},
        {"(500.00)", "n(11.2)", "-500"},
        {"   (500.00)", "n(11.2)", "-500"},
        {"( 500 )", "n(11.2)", "-500"},
        {"    500.00 ", "n(11.2)", "500"},
        {"-5,000", "n(11.2)", "-5000"},
        {"1,234,567", "n15.2", "1234567"},
        {".5", "n10.2", "0.5"},
        {"7.", "n10.2", "7"},
        {"007", "n4", "7"},
        // The picture's own output, grouping of four included.
        {"       1,234.50", "n15.2", "1234.5"},
        {"1234,567,890.00", "n15.2", "1234567890"},
        {"12345678,901.00", "n15.2", "12345678901"},
        {"12345678", "n11.2", "12345678"},
        {"12345", "n5", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + c.picture);
        const auto outcome = parseNumber(c.text, c.picture);
        // Stops at a refused text and prints the reason, since the next line dereferences the
        // value.
        ASSERT_TRUE(outcome.value) << outcome.error;
        EXPECT_EQ(*outcome.value, dec(c.expected));
        EXPECT_TRUE(outcome.error.empty());
    }
}

TEST(Pictures, ParseNumbersRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* picture;
        const char* error;
    };
    // Messages quote the text without its outer blanks. The size limit applies after rounding:
    // 99999999.995 has eight digits before the point as typed but rounds to 100000000.00, which
    // has nine. The limit quoted includes comma positions, hence 8 for n11.2 and 12 for n15.2.
    const Case cases[] = {
        {"abc", "n15.2", "\"abc\" is not a number."},
        {" 12a ", "n15.2", "\"12a\" is not a number."},
        {"1e5", "n15.2", "\"1e5\" is not a number."},
        {"########.##", "n11.2", "\"########.##\" is not a number."},
        {"-", "n15.2", "\"-\" is not a number."},
        {".", "n15.2", "\".\" is not a number."},
        {"--5", "n15.2", "\"--5\" is not a number."},
        {"()", "n(11.2)", "\"()\" is not a number."},
        {"(5", "n(11.2)", "\"(5\" is not a number."},
        {"1.2.3", "n15.2", "\"1.2.3\" is not a number: it has more than one decimal point."},
        {"1,5", "n15.2", "\"1,5\" is not a number: a comma must separate groups of three digits."},
        {"12,34.5", "n15.2",
         "\"12,34.5\" is not a number: a comma must separate groups of three digits."},
        {",123", "n15.2",
         "\",123\" is not a number: a comma must separate groups of three digits."},
        {"1,2345", "n15.2",
         "\"1,2345\" is not a number: a comma must separate groups of three digits."},
        {"1.234,5", "n15.2",
         "\"1.234,5\" is not a number: a comma must separate groups of three digits."},
        {"(500)", "n15.2",
         "\"(500)\" is not a number here: type a negative amount with a minus sign."},
        {"123456789", "n11.2",
         "\"123456789\" is too large for this field: at most 8 digits before the decimal point."},
        {"99999999.995", "n11.2",
         "\"99999999.995\" is too large for this field: at most 8 digits before the decimal "
         "point."},
        {"123456", "n5",
         "\"123456\" is too large for this field: at most 5 digits before the "
         "decimal point."},
        {"1234567890123456789012345678901234", "n15.2",
         "\"1234567890123456789012345678901234\" is too large for this field: at most 12 digits "
         "before the decimal point."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + c.picture);
        const auto outcome = parseNumber(c.text, c.picture);
        // No value may come with an error, so a caller cannot pick up a partly read number.
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.error, c.error);
    }
}

// Whatever a numeric picture shows, short of overflow, reads back as the value it showed.
TEST(Pictures, FormattedNumbersReadBack) {
    // showsSign tells whether a negative value can be read back as negative, or has lost its sign
    // on display.
    struct Picture {
        const char* code;
        int places;
        bool showsSign;
    };
    const Picture pictures[] = {{"n15.2", 2, false},  {"n13.2", 2, false}, {"n11.2", 2, false},
                                {"n(11.2)", 2, true}, {"n10.2", 2, false}, {"N10.3", 3, false},
                                {"n5", 0, false},     {"n4", 0, false},    {"N3", 0, false}};
    const char* values[] = {"0",        "0.004",      "1",           "-1",      "12.345",
                            "999",      "1000",       "-5000.5",     "65432.1", "123456.789",
                            "99999.99", "-99999.99",  "1234567.891", "8",       "-0.5",
                            "12345678", "1234567890", "12345678901"};
    for (const Picture& picture : pictures) {
        for (const char* value : values) {
            const std::string shown = formatDecimal(dec(value), picture.code);
            // A field of # has lost its digits, and parseNumber refuses it, so there is nothing to
            // compare.
            if (shown.find('#') != std::string::npos) {
                continue;
            }
            SCOPED_TRACE(std::string(value) + " in " + picture.code + " shown as \"" + shown +
                         "\"");
            const auto outcome = parseNumber(shown, picture.code);
            ASSERT_TRUE(outcome.value) << outcome.error;
            // The expectation is what was shown, not the original value: -5000.5 in n15.2 shows as
            // 5,000.50 and reads back as 5000.5, while n(11.2) gives -5000.5 again.
            Decimal expected = dec(value).roundedTo(picture.places);
            if (!picture.showsSign && expected.isNegative()) {
                expected = -expected;
            }
            EXPECT_EQ(*outcome.value, expected);
        }
    }
}

TEST(Pictures, ParseDatesAccepted) {
    struct Case {
        const char* text;
        const char* picture;
        DateNumber expected;
    };
    // Blanks around the parts and missing leading zeros are accepted. A picture without a day
    // yields the first of the month, so 02/2000 in d14 is February 1. Empty text and the blank
    // date as displayed both read as 0, which means a cleared field can be left as it is.
    const Case cases[] = {
        {"2/1/2000", "D2", date(2, 1, 2000, 2024)},
        {"02/01/2000", "D2", date(2, 1, 2000, 2024)},
        {" 2/01/2000", "D2", date(2, 1, 2000, 2024)},
        {"12/31/1999", "D2", date(12, 31, 1999, 2024)},
        {"2/29/2000", "D2", date(2, 29, 2000, 2024)},
        {" 2 / 1 / 2000 ", "D2", date(2, 1, 2000, 2024)},
        // Two-digit years by the window around the clock's year (1944 .. 2043 in 2024).
        {"2/1/00", "D2", date(2, 1, 2000, 2024)},
        {"2/1/43", "D2", date(2, 1, 2043, 2024)},
        {"2/1/44", "D2", date(2, 1, 1944, 2024)},
        {"1/1/1801", "D2", 4},
        {"12/31/9999", "D2", kLastDateNumber},
        {"", "D2", 0},
        {"  /  /    ", "D2", 0},
        {"02/2000", "d14", date(2, 1, 2000, 2024)},
        {"  /    ", "d14", 0},
        {"02-00", "d13-", date(2, 1, 2000, 2024)},
        {" 2-01-2000", "D2-", date(2, 1, 2000, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + c.picture);
        const auto outcome = parseDate(c.text, c.picture, kClock);
        // An accepted date may be 0, so acceptance is judged by whether a value is present and not
        // by the number itself.
        ASSERT_TRUE(outcome.value) << outcome.error;
        EXPECT_EQ(*outcome.value, c.expected);
    }
}

TEST(Pictures, ParseDatesRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* picture;
        const char* error;
    };
    // The separator must be the picture's own: 2-1-2000 is refused by D2 though D2- reads that
    // form. Four typed year digits are taken literally, so 0099 is out of range and is not moved
    // into the two-digit window. A wrong day is answered with the length of that month, which
    // depends on leap years: 29 days in February 2000 but 28 in 1900.
    const Case cases[] = {
        {"2/30/2000", "D2", "\"2/30/2000\" is not a date: February 2000 has 29 days."},
        {"2/29/1900", "D2", "\"2/29/1900\" is not a date: February 1900 has 28 days."},
        {"4/31/2001", "D2", "\"4/31/2001\" is not a date: April 2001 has 30 days."},
        {"1/0/2001", "D2", "\"1/0/2001\" is not a date: January 2001 has 31 days."},
        {"13/1/2000", "D2", "\"13/1/2000\" is not a date: the month must be from 1 to 12."},
        {"0/1/2000", "D2", "\"0/1/2000\" is not a date: the month must be from 1 to 12."},
        {"1/1/1800", "D2", "\"1/1/1800\" is not a date: the year must be from 1801 to 9999."},
        {"1/1/0099", "D2", "\"1/1/0099\" is not a date: the year must be from 1801 to 9999."},
        {"1/1/123", "D2", "\"1/1/123\" is not a date: the year must be from 1801 to 9999."},
        {"2-1-2000", "D2",
         "\"2-1-2000\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"2/1", "D2", "\"2/1\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"2/1/2000/5", "D2",
         "\"2/1/2000/5\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"a/b/c", "D2",
         "\"a/b/c\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"123/1/2000", "D2",
         "\"123/1/2000\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"2/1/20000", "D2",
         "\"2/1/20000\" is not a date: type it as month/day/year, for example 2/1/2000."},
        {"2000", "d14", "\"2000\" is not a date: type it as month/year, for example 02/2000."},
        {"2/2000", "d13-", "\"2/2000\" is not a date: type it as month-year, for example 02-00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + c.picture);
        const auto outcome = parseDate(c.text, c.picture, kClock);
        EXPECT_FALSE(outcome.value);
        // The whole message is compared, so a change to its wording has to be made in this table
        // too.
        EXPECT_EQ(outcome.error, c.error);
    }
}

// Every date shown by D2 reads back as itself (a sample across the whole range).
TEST(Pictures, FormattedDatesReadBack) {
    // A step of 997 days, a little under three years, keeps the loop short and lands on varying
    // months and days. The last date need not be hit; the tables above cover it by name.
    for (DateNumber d = kFirstDateNumber; d <= kLastDateNumber; d += 997) {
        const std::string shown = formatInteger(d, "D2");
        const auto outcome = parseDate(shown, "D2", kClock);
        // ASSERT ends the test at the first bad date, where EXPECT could print a failure for a
        // long run of them.
        ASSERT_TRUE(outcome.value) << shown << ": " << outcome.error;
        ASSERT_EQ(*outcome.value, d) << shown;
    }
}

} // namespace
} // namespace quillon
