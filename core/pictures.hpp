// SPDX-License-Identifier: GPL-3.0-or-later
// Display pictures: the format codes that turn numbers, dates and texts into fixed-width text
// for window fields and for the amortization table, and the reverse for what users type.
//
// Pictures in use:
//   numeric  n15.2 n13.2 n11.2 n(11.2) n10.2 N10.3 n5 n4 N3   (upper and lower case alike)
//   date     D2 ( 2/01/2000)  d14 (02/2000)  d13- (02-00)      a trailing '-' means hyphens
//   text     sN                                                 N characters
//   pattern  p####-p                                            '#' digits, zero-filled
// Every formatted text is exactly pictureWidth(picture) characters wide. A picture outside
// these forms is a programming error: the formatters then return an empty text and
// pictureWidth returns 0.
#pragma once

#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// A numeric picture: the value is rounded half up to the picture's places, grouped by
// thousands, shown without a sign (magnitude) unless the picture has parentheses, and shown
// as '#' in every digit position when it does not fit. A date or pattern picture takes the
// value truncated to an integer.
std::string formatDecimal(const Decimal& value, std::string_view picture);

// Numeric, date (value = date number; an invalid date number shows blank digit positions) and
// pattern pictures.
std::string formatInteger(std::int64_t value, std::string_view picture);

// The value units x 10^-places, as formatDecimal(Decimal::fromUnits(units, places), picture)
// formats it.
std::string formatUnits(std::int64_t units, int places, std::string_view picture);

// A REAL is first rounded to 15 significant digits and taken as that decimal, then formatted.
std::string formatReal(double value, std::string_view picture);

// A two-place amount as a sentence or a label shows it: the results' picture (grouped, its
// magnitude) without the column's padding. The wording round it says which way it goes.
std::string amountInText(const Decimal& value);

// A numeric picture read and expanded into its template once, for a column that formats many
// values: each append gives exactly the text the matching format function gives for the same
// picture, written straight onto the end of a line.
class NumericPicture {
public:
    // Empty unless `picture` is a numeric picture.
    static std::optional<NumericPicture> compile(std::string_view picture);

    int width() const { return width_; }
    // Digit and separator positions left of the point: the most integer digits it can show.
    int integerPositions() const { return digits_ + separators_; }

    // As formatDecimal, formatInteger, formatUnits and formatReal.
    void appendDecimal(std::string& line, const Decimal& value) const;
    void appendInteger(std::string& line, std::int64_t value) const;
    void appendUnits(std::string& line, std::int64_t units, int places) const;
    void appendReal(std::string& line, double value) const;

private:
    static constexpr int kMaxWidth = 64;

    NumericPicture() = default;
    // Units of 10^-places_, digits taken straight from the integer.
    void appendOwnUnits(std::string& line, std::int64_t units) const;
    // A value already rounded to places_: its sign, the digits of its magnitude's integer part
    // without leading zeros ("0" for none) and exactly places_ fraction digits.
    void appendDigits(std::string& line, bool negative, std::string_view integerDigits,
                      std::string_view fractionDigits) const;

    int width_ = 0;
    int places_ = 0;
    bool parenthesised_ = false;
    int digits_ = 0;     // digit positions left of the point, the units included
    int separators_ = 0; // separator positions, used as digits when needed
    int units_ = 0;      // position of the units digit
    // One code per position; for a separator, how many separators stand to its left.
    std::array<char, kMaxWidth> codes_{};
    std::array<std::int8_t, kMaxWidth> separatorRank_{};
};

// sN: the text cut to N characters or padded with blanks to N.
std::string formatText(std::string_view text, std::string_view picture);

template <typename T> struct [[nodiscard]] ParseOutcome {
    std::optional<T> value;
    // When value is empty: a sentence for the user saying what is wrong.
    std::string error;
};

// Reads a typed number for a numeric picture. Accepted: the picture's own output, plain
// numbers with or without grouping commas ("1234.5", "1,234.50"), surrounding blanks
// (" 6.5 "), a leading '-' or '+', and in parenthesised pictures n(W.P) also parentheses
// around a negative amount. A blank entry means 0. The value is rounded half up to the
// picture's places (6.1255 in N10.3 gives 6.126). Refused: anything else, commas that do not
// separate groups of three digits (so "1,5" is never read as 15), and values with more
// integer digits than the picture can show. Whether a negative value is acceptable for the
// field is the caller's decision.
ParseOutcome<Decimal> parseNumber(std::string_view text, std::string_view picture);

// Reads a typed date for a date picture. D2 takes month/day/year with one- or two-digit month
// and day and a year of four digits, or of one or two digits completed by the sliding window
// of the clock's current year ("2/1/2000", "02/01/2000", " 2/01/2000"); d14 takes month/year
// and d13- month-year (the first of that month). A blank entry, or the picture's blank output,
// means 0 (no date). A month, day or year outside the calendar is refused.
ParseOutcome<DateNumber> parseDate(std::string_view text, std::string_view picture,
                                   const Clock& clock);

// The number of characters the picture produces; 0 for a picture outside the forms above.
int pictureWidth(std::string_view picture);

} // namespace quillon
