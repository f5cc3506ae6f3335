// SPDX-License-Identifier: GPL-3.0-or-later
// Display pictures: reading a picture code, expanding it to a template of positions, pouring a
// value's digits into it, and reading typed text back.
#include "core/pictures.hpp"

#include "core/fixed_text.hpp"
#include "core/user_text.hpp"

#include <array>
#include <charconv>
#include <limits>

namespace quillon {

namespace {

// Turns numbers, dates and text into fixed-width strings under short picture codes, and reads
// typed text back into values. readPicture parses a code into a Picture; a numeric code is then
// compiled by NumericPicture into a template of positions, which appendDigits fills from the
// right. Dates and patterns are drawn straight from the Picture. In the other direction
// parseNumber and parseDate take the same codes and return either a value or a message for the
// user. A code that cannot be read gives an empty string, a width of 0 or a refusal.
constexpr int kMaxNumericWidth = 64;
constexpr int kMaxTextWidth = 65535;

enum class PictureKind { Numeric, Date, Text, Pattern };
enum class DateLayout { MonthDayYear, MonthShortYear, MonthYear };

// A parsed picture code. kind decides which of the fields below count; width is the length in
// characters for every kind. pattern is a view into the code it was read from, so a Picture must
// not outlive that text.
struct Picture {
    PictureKind kind = PictureKind::Numeric;
    int width = 0;
    // Numeric.
    int places = 0;
    // Set for a code such as n(15.2): the first and last positions of the width are then kept free
    // for the parentheses of a negative value.
    bool parenthesised = false;
    // Date.
    DateLayout layout = DateLayout::MonthDayYear;
    char separator = '/';
    // Pattern: the characters between the two p's.
    std::string_view pattern;
};

// Reads a run of decimal digits at `pos` as a number not above `limit`.
std::optional<int> readCount(std::string_view text, std::size_t& pos, int limit) {
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        // Tested after each digit, so a long run of digits stops here before value can overflow an
        // int.
        if (value > limit) {
            return std::nullopt;
        }
        ++pos;
    }
    // No digit at all is a failure, not a count of 0: "n" and "n5." are both refused.
    if (pos == start) {
        return std::nullopt;
    }
    return value;
}

// Reads n, an optional "(", the width, an optional point with the number of places, and the ")"
// that an opening one requires. Position 0 is skipped because readPicture has already matched the
// letter.
std::optional<Picture> readNumericPicture(std::string_view code) {
    Picture picture;
    picture.kind = PictureKind::Numeric;
    std::size_t pos = 1;
    picture.parenthesised = pos < code.size() && code[pos] == '(';
    if (picture.parenthesised) {
        ++pos;
    }
    const auto width = readCount(code, pos, kMaxNumericWidth);
    if (!width) {
        return std::nullopt;
    }
    picture.width = *width;
    if (pos < code.size() && code[pos] == '.') {
        ++pos;
        const auto places = readCount(code, pos, Decimal::kFractionDigits - 1);
        if (!places) {
            return std::nullopt;
        }
        picture.places = *places;
    }
    if (picture.parenthesised) {
        if (pos >= code.size() || code[pos] != ')') {
            return std::nullopt;
        }
        ++pos;
    }
    if (pos != code.size()) {
        return std::nullopt;
    }
    // There must be room for the units digit and, with places, for the point and the fraction.
    // n4.2 needs 1 + 3 = 4 positions and just fits; n3.2 is refused, as is n(5.2), whose
    // parentheses leave 3.
    const int inner = picture.width - (picture.parenthesised ? 2 : 0);
    const int needed = 1 + (picture.places > 0 ? picture.places + 1 : 0);
    if (inner < needed) {
        return std::nullopt;
    }
    return picture;
}

std::optional<Picture> readDatePicture(std::string_view code) {
    Picture picture;
    picture.kind = PictureKind::Date;
    std::string_view layout = code.substr(1);
    // A trailing '-' selects the separator and is cut off before the layout number is compared, so
    // d2- has the layout of d2 with dashes.
    if (!layout.empty() && layout.back() == '-') {
        picture.separator = '-';
        layout.remove_suffix(1);
    }
    if (layout == "2") {
        picture.layout = DateLayout::MonthDayYear;
        picture.width = 10;
    } else if (layout == "13") {
        picture.layout = DateLayout::MonthShortYear;
        picture.width = 5;
    } else if (layout == "14") {
        picture.layout = DateLayout::MonthYear;
        picture.width = 7;
    } else {
        return std::nullopt;
    }
    return picture;
}

std::optional<Picture> readPicture(std::string_view code) {
    if (code.empty()) {
        return std::nullopt;
    }
    switch (code.front()) {
    case 'n':
    case 'N':
        return readNumericPicture(code);
    case 'd':
    case 'D':
        return readDatePicture(code);
    case 's':
    case 'S': {
        std::size_t pos = 1;
        const auto width = readCount(code, pos, kMaxTextWidth);
        if (!width || pos != code.size()) {
            return std::nullopt;
        }
        Picture picture;
        picture.kind = PictureKind::Text;
        picture.width = *width;
        return picture;
    }
    case 'p':
    case 'P': {
        // Three characters is the least that leaves something between the two letters. Without
        // this test a lone "p" would pass as its own closing letter, and the size less 2 below
        // would wrap around.
        if (code.size() < 3 || (code.back() != 'p' && code.back() != 'P')) {
            return std::nullopt;
        }
        Picture picture;
        picture.kind = PictureKind::Pattern;
        picture.pattern = code.substr(1, code.size() - 2);
        picture.width = static_cast<int>(picture.pattern.size());
        return picture;
    }
    default:
        return std::nullopt;
    }
}

// ---- numeric pictures ----

// Position codes of a numeric template.
constexpr char kDigit = 'd';
// The ones position. It takes a digit just as kDigit does; its index is kept in units_, from where
// the integer digits run left and the point and fraction run right.
constexpr char kUnits = '0';
constexpr char kFraction = 'f';
constexpr char kSeparator = ',';
constexpr char kPoint = '.';
// Kept free at both ends of a parenthesised picture; blank unless the value is negative.
constexpr char kSign = 's';

} // namespace

// ---- numeric pictures ----

std::optional<NumericPicture> NumericPicture::compile(std::string_view code) {
    const auto picture = readPicture(code);
    if (!picture || picture->kind != PictureKind::Numeric) {
        return std::nullopt;
    }
    static_assert(kMaxNumericWidth <= kMaxWidth);
    NumericPicture compiled;
    compiled.width_ = picture->width;
    compiled.places_ = picture->places;
    compiled.parenthesised_ = picture->parenthesised;
    // From the right: the fraction positions, the point, the units; then digit positions with a
    // separator after every third digit, except in the leftmost position of the field.
    auto& codes = compiled.codes_;
    // Every position starts as a digit, so the steps below write just the positions that are
    // something else.
    std::fill_n(codes.begin(), compiled.width_, kDigit);
    const int first = picture->parenthesised ? 1 : 0;
    int last = picture->width - 1;
    if (picture->parenthesised) {
        codes[0] = kSign;
        codes[static_cast<std::size_t>(last)] = kSign;
        --last;
    }
    // For n15.2 the fraction takes positions 14 and 13, the point 12 and the units 11. Separators
    // fall on 8 and 4, and position 0 stays a digit, which gives dddd,ddd,dd0.ff: ten digits and
    // two separators.
    int pos = last;
    for (int i = 0; i < picture->places; ++i) {
        codes[static_cast<std::size_t>(pos--)] = kFraction;
    }
    if (picture->places > 0) {
        codes[static_cast<std::size_t>(pos--)] = kPoint;
    }
    compiled.units_ = pos;
    codes[static_cast<std::size_t>(pos--)] = kUnits;
    int digitsSinceSeparator = 1;
    for (; pos >= first; --pos) {
        // A separator in the leftmost position could never have a digit before it, so that
        // position takes a digit instead and the leftmost group may hold four.
        if (digitsSinceSeparator == 3 && pos != first) {
            codes[static_cast<std::size_t>(pos)] = kSeparator;
            digitsSinceSeparator = 0;
        } else {
            ++digitsSinceSeparator;
        }
    }
    // Separators are ranked from the left, starting at 0. appendDigits gives them up to digits in
    // that order when a number is too long for the digit positions alone.
    for (int i = 0; i < compiled.width_; ++i) {
        const char c = codes[static_cast<std::size_t>(i)];
        if (c == kDigit || c == kUnits) {
            ++compiled.digits_;
        } else if (c == kSeparator) {
            compiled.separatorRank_[static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(compiled.separators_++);
        }
    }
    return compiled;
}

void NumericPicture::appendDigits(std::string& line, bool negative, std::string_view integerDigits,
                                  std::string_view fractionDigits) const {
    // Adds exactly width_ characters to the line. integerDigits carries no sign and holds at least
    // one digit, "0" included; fractionDigits must be exactly places_ long, because it is copied
    // whole.
    const std::size_t start = line.size();
    line.resize(start + static_cast<std::size_t>(width_), ' ');
    // Taken after the resize, which may move the string's buffer.
    char* out = line.data() + start;
    const int length = static_cast<int>(integerDigits.size());
    int firstDigit = -1;
    // Too long even with every separator given up to a digit: the field fills with '#' around its
    // point, so no shortened number can be mistaken for the value. firstDigit is still noted, as
    // the opening parenthesis is placed by it.
    if (length > digits_ + separators_) {
        for (int i = 0; i < width_; ++i) {
            const char code = codes_[static_cast<std::size_t>(i)];
            if (code == kPoint) {
                out[i] = '.';
            } else if (code != kSign) {
                out[i] = '#';
                if (firstDigit < 0) {
                    firstDigit = i;
                }
            }
        }
    } else {
        // Separators become digit positions, the leftmost first, when the digits need them. A
        // separator left as one shows ',' exactly when digits remain to be placed to its left;
        // once none remain every position further left stays blank.
        const int extra = length - digits_;
        // Under n15.2 the 11 digits of 12345678901.23 give an extra of 1: the separator of rank 0
        // turns into a digit and the one of rank 1 stays, so the field reads 12345678,901.23. With
        // ten digits or fewer extra is not positive and both stay separators.
        int remaining = length;
        // Ending once remaining is 0 is what keeps a comma from standing before the first digit:
        // 123 stops short of the separator, while 1234 still has its 1 to place and reads 1,234.
        for (int i = units_; i >= 0 && remaining > 0; --i) {
            const auto at = static_cast<std::size_t>(i);
            const char code = codes_[at];
            if (code == kDigit || code == kUnits ||
                (code == kSeparator && separatorRank_[at] < extra)) {
                out[i] = integerDigits[static_cast<std::size_t>(--remaining)];
                firstDigit = i;
            } else if (code == kSeparator) {
                out[i] = ',';
            }
        }
        if (places_ > 0) {
            out[units_ + 1] = '.';
            std::copy(fractionDigits.begin(), fractionDigits.end(), out + units_ + 2);
        }
    }
    // The sign shows in parenthesised pictures only. The opening parenthesis goes right before the
    // first digit shown, not at the edge of the field; position 0 never takes a digit in such a
    // picture, so firstDigit is at least 1.
    if (parenthesised_ && negative) {
        out[firstDigit - 1] = '(';
        out[width_ - 1] = ')';
    }
}

void NumericPicture::appendDecimal(std::string& line, const Decimal& value) const {
    // Rounded first, so that the sign and the digits both come from the figure that is shown. The
    // minus sign is then cut off, as appendDigits expects bare digits.
    const Decimal rounded = value.roundedTo(places_);
    const bool negative = rounded.isNegative();
    std::string fixed = rounded.toFixed(places_);
    if (negative) {
        fixed.erase(0, 1);
    }
    const std::size_t point = fixed.find('.');
    const std::string_view digits(fixed);
    appendDigits(line, negative, digits.substr(0, point),
                 point == std::string::npos ? std::string_view() : digits.substr(point + 1));
}

// Takes units of the picture's own places: with two places, -123456 splits into "1234" and "56"
// and is marked negative. No Decimal is involved, which makes this the direct route for values
// that fit 64 bits.
void NumericPicture::appendOwnUnits(std::string& line, std::int64_t units) const {
    const bool negative = units < 0;
    // Adding 1 before the negation keeps the lowest 64-bit value from overflowing; the 1 is put
    // back once the number is unsigned.
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    // Each caller makes sure that places_ is at most 18 here, so this power of ten fits.
    std::uint64_t unit = 1;
    for (int i = 0; i < places_; ++i) {
        unit *= 10;
    }
    char integerDigits[24];
    const auto integerEnd =
        std::to_chars(integerDigits, integerDigits + sizeof integerDigits, magnitude / unit).ptr;
    magnitude %= unit;
    char fractionDigits[24];
    const auto places = static_cast<std::size_t>(places_);
    // Filled from the last place back, which keeps leading zeros: 5 units at two places give "05".
    for (std::size_t i = places; i-- > 0; magnitude /= 10) {
        fractionDigits[i] = static_cast<char>('0' + magnitude % 10);
    }
    appendDigits(
        line, negative,
        std::string_view(integerDigits, static_cast<std::size_t>(integerEnd - integerDigits)),
        std::string_view(fractionDigits, places));
}

void NumericPicture::appendInteger(std::string& line, std::int64_t value) const {
    if (places_ == 0) {
        appendOwnUnits(line, value);
    } else {
        appendDecimal(line, Decimal::fromInteger(value));
    }
}

void NumericPicture::appendUnits(std::string& line, std::int64_t units, int places) const {
    // The integer route is taken only when digits are dropped or kept. A picture with more places
    // than the value would need the units scaled up, which could overflow, so that case goes
    // through Decimal.
    if (places >= places_ && places <= 18) {
        appendOwnUnits(line, roundUnits(units, places, places_));
    } else {
        appendDecimal(line, Decimal::fromUnits(units, places));
    }
}

void NumericPicture::appendReal(std::string& line, double value) const {
    if (places_ <= 18) {
        // unitsFromReal may give no result; the value then goes through Decimal below.
        if (const auto units = unitsFromReal(value, places_)) {
            appendOwnUnits(line, *units);
            return;
        }
    }
    appendDecimal(line, Decimal::fromReal(value));
}

namespace {

// ---- date and pattern pictures ----

void putTwoDigits(std::string& out, std::size_t at, int value, bool blankTens) {
    // value must lie within 0 .. 99, as each half is written as a single character. With blankTens
    // 2 becomes " 2", otherwise "02".
    out[at] = blankTens && value < 10 ? ' ' : static_cast<char>('0' + value / 10);
    out[at + 1] = static_cast<char>('0' + value % 10);
}

std::string formatDate(std::int64_t value, const Picture& picture) {
    // A number outside the date range, 0 for no date included, leaves the separators standing
    // among blanks. parseDate reads such a field back as 0.
    const bool valid = value >= kFirstDateNumber && value <= kLastDateNumber;
    const DateNumber number = valid ? static_cast<DateNumber>(value) : 0;
    std::string out(static_cast<std::size_t>(picture.width), ' ');
    const char sep = picture.separator;
    switch (picture.layout) {
    case DateLayout::MonthDayYear:
        out[2] = sep;
        out[5] = sep;
        if (valid) {
            putTwoDigits(out, 0, month(number), true);
            putTwoDigits(out, 3, day(number), false);
            // The year goes out in two halves, 2000 as "20" and "00", because putTwoDigits writes
            // two digits at a time.
            putTwoDigits(out, 6, year(number) / 100, false);
            putTwoDigits(out, 8, year(number) % 100, false);
        }
        break;
    case DateLayout::MonthShortYear:
        out[2] = sep;
        if (valid) {
            putTwoDigits(out, 0, month(number), false);
            putTwoDigits(out, 3, year(number) % 100, false);
        }
        break;
    case DateLayout::MonthYear:
        out[2] = sep;
        if (valid) {
            putTwoDigits(out, 0, month(number), false);
            putTwoDigits(out, 3, year(number) / 100, false);
            putTwoDigits(out, 5, year(number) % 100, false);
        }
        break;
    }
    return out;
}

// '#' positions take the value's digits, zero-filled on the left; a value that does not fit
// (or a negative one) leaves every '#' standing.
std::string formatPattern(std::int64_t value, const Picture& picture) {
    std::string out(picture.pattern);
    std::size_t positions = 0;
    for (const char c : out) {
        positions += c == '#' ? 1 : 0;
    }
    if (value < 0) {
        return out;
    }
    std::string digits = std::to_string(value);
    if (digits.size() > positions) {
        return out;
    }
    // For the pattern ###-## and the value 42 the digits become "00042", and the loop below hands
    // them out from the left as 000-42.
    digits.insert(0, positions - digits.size(), '0');
    std::size_t next = 0;
    for (char& c : out) {
        if (c == '#') {
            c = digits[next++];
        }
    }
    return out;
}

// ---- reading typed text ----

std::string quoted(std::string_view text) {
    // Limits how much of a typed entry is repeated in a message; a longer one ends in "...".
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out.append(text.substr(0, kShown));
    out.append(text.size() > kShown ? "...\"" : "\"");
    return out;
}

// Strips blanks and tabs from both ends. The result is a view into the same text, valid only as
// long as that text.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the grouping of the integer digits: a comma must be followed by exactly three digits
// and preceded by at least one.
bool groupingIsValid(std::string_view integerPart) {
    const std::size_t firstComma = integerPart.find(',');
    if (firstComma == std::string_view::npos) {
        return true;
    }
    if (firstComma == 0) {
        return false;
    }
    // Each round expects a comma and three digits and moves on by four. "1,234,567" passes; "1,23"
    // ends too early, and "1,2345" has a digit where the next comma belongs. The digits before the
    // first comma are not counted, so 12345678,901 passes too.
    std::size_t pos = firstComma;
    while (pos < integerPart.size()) {
        if (integerPart[pos] != ',' || pos + 4 > integerPart.size()) {
            return false;
        }
        for (std::size_t i = pos + 1; i < pos + 4; ++i) {
            if (!isDigit(integerPart[i])) {
                return false;
            }
        }
        pos += 4;
    }
    return true;
}

// The failed form of an outcome: no value, and the message to show. Successful outcomes carry a
// value and an empty message.
template <typename T> ParseOutcome<T> refused(std::string message) {
    return ParseOutcome<T>{std::nullopt, std::move(message)};
}

// Counts the digits before the point without the sign: 2 for -12.3, and 0 for 0.75, whose whole
// part is zero.
int integerDigitCount(const Decimal& value) {
    const std::string text = value.truncated().toFixed(0);
    const std::size_t digits = text.size() - (text.front() == '-' ? 1 : 0);
    return text == "0" || text == "-0" ? 0 : static_cast<int>(digits);
}

// One number of a typed date. The count of digits is kept beside the value because parseDate
// treats "99" and "0099" differently, though both have the value 99.
struct DatePart {
    int value;
    std::size_t digits;
};

// Splits "12/31/2000" at the separator into its parts, each trimmed; empty when a part holds
// anything but one to `maxDigits[i]` digits.
template <std::size_t N>
std::optional<std::array<DatePart, N>> readDateParts(std::string_view text, char separator,
                                                     const std::array<int, N>& maxDigits) {
    std::array<DatePart, N> parts{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // The last part takes all the text that is left, so a separator too many ends up inside it
        // and fails the length or digit test: in 1/2/3/4 the third part is "3/4".
        const std::size_t end = i + 1 < N ? text.find(separator, pos) : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view part = trimmed(text.substr(pos, end - pos));
        // The length limit also bounds the value: parseDate allows at most four digits, so the sum
        // below cannot overflow.
        if (part.empty() || part.size() > static_cast<std::size_t>(maxDigits[i])) {
            return std::nullopt;
        }
        int value = 0;
        for (const char c : part) {
            if (!isDigit(c)) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        parts[i] = {value, part.size()};
        pos = end + 1;
    }
    return parts;
}

} // namespace

std::string formatDecimal(const Decimal& value, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (!pic) {
        return {};
    }
    switch (pic->kind) {
    case PictureKind::Numeric: {
        std::string out;
        // The result is used without a test, since compile accepts exactly the codes that
        // readPicture has just read as numeric.
        NumericPicture::compile(picture)->appendDecimal(out, value);
        return out;
    }
    case PictureKind::Date:
    case PictureKind::Pattern: {
        // Dates and patterns show the whole part only. A value too big for 64 bits, in either
        // direction, becomes the highest integer, which lies outside the date range and leaves a
        // pattern's '#' standing unless it has at least 19 of them.
        const auto whole = value.truncated().toUnits(0);
        return formatInteger(whole ? *whole : std::numeric_limits<std::int64_t>::max(), picture);
    }
    case PictureKind::Text:
        break;
    }
    return {};
}

std::string amountInText(const Decimal& value) {
    std::string text = formatDecimal(value, "n15.2");
    // The picture pads on the left to 15 characters; without the blanks the amount can stand
    // inside a sentence.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string formatInteger(std::int64_t value, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (!pic) {
        return {};
    }
    switch (pic->kind) {
    case PictureKind::Numeric: {
        std::string out;
        NumericPicture::compile(picture)->appendInteger(out, value);
        return out;
    }
    case PictureKind::Date:
        return formatDate(value, *pic);
    case PictureKind::Pattern:
        return formatPattern(value, *pic);
    case PictureKind::Text:
        break;
    }
    return {};
}

std::string formatUnits(std::int64_t units, int places, std::string_view picture) {
    const auto numeric = NumericPicture::compile(picture);
    // Dates, patterns and unreadable codes end up here too; formatDecimal sorts them out and
    // returns an empty string where nothing fits.
    if (!numeric) {
        return formatDecimal(Decimal::fromUnits(units, places), picture);
    }
    std::string out;
    numeric->appendUnits(out, units, places);
    return out;
}

std::string formatReal(double value, std::string_view picture) {
    const auto numeric = NumericPicture::compile(picture);
    if (!numeric) {
        return formatDecimal(Decimal::fromReal(value), picture);
    }
    std::string out;
    numeric->appendReal(out, value);
    return out;
}

std::string formatText(std::string_view text, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (!pic || pic->kind != PictureKind::Text) {
        return {};
    }
    return padded(text, static_cast<std::size_t>(pic->width));
}

int pictureWidth(std::string_view picture) {
    const auto pic = readPicture(picture);
    return pic ? pic->width : 0;
}

ParseOutcome<Decimal> parseNumber(std::string_view text, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (!pic || pic->kind != PictureKind::Numeric) {
        return refused<Decimal>(userText("Entry", "This field does not take a number."));
    }
    const std::string_view entry = trimmed(text);
    // An empty field counts as zero, not as an error.
    if (entry.empty()) {
        return {Decimal(), {}};
    }
    const std::string notANumber =
        fillText(userText("Entry", "%1 is not a number."), {quoted(entry)});
    std::string_view body = entry;
    bool negative = false;
    if (body.front() == '(') {
        // Parentheses are accepted only where the picture itself shows negatives that way: under
        // n(15.2) the entry (12.50) reads as -12.50.
        if (!pic->parenthesised) {
            return refused<Decimal>(
                fillText(userText("Entry", "%1 is not a number here: type a "
                                           "negative amount with a minus sign."),
                         {quoted(entry)}));
        }
        // A lone "(" is refused here as well, so the body has at least two characters when both
        // ends are cut off below.
        if (body.back() != ')') {
            return refused<Decimal>(notANumber);
        }
        negative = true;
        body = trimmed(body.substr(1, body.size() - 2));
    } else if (body.front() == '-' || body.front() == '+') {
        negative = body.front() == '-';
        body = trimmed(body.substr(1));
    }
    if (body.empty()) {
        return refused<Decimal>(notANumber);
    }
    // Collects the digits and points without the commas for Decimal::parse. The grouping is
    // checked on body further down, because the commas are gone from this copy.
    std::string plain;
    bool seenDigit = false;
    std::size_t points = 0;
    for (const char c : body) {
        if (isDigit(c)) {
            seenDigit = true;
        } else if (c == '.') {
            ++points;
        } else if (c != ',') {
            return refused<Decimal>(notANumber);
        }
        if (c != ',') {
            plain += c;
        }
    }
    // Catches entries such as "." or ",", made up of allowed characters but holding no number.
    if (!seenDigit) {
        return refused<Decimal>(notANumber);
    }
    if (points > 1) {
        return refused<Decimal>(
            fillText(userText("Entry", "%1 is not a number: it has more than one decimal point."),
                     {quoted(entry)}));
    }
    const std::size_t point = body.find('.');
    const std::string_view integerPart = body.substr(0, point);
    const std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    if (fractionPart.find(',') != std::string_view::npos || !groupingIsValid(integerPart)) {
        return refused<Decimal>(fillText(
            userText("Entry", "%1 is not a number: a comma must separate groups of three digits."),
            {quoted(entry)}));
    }
    const int allowed = NumericPicture::compile(picture)->integerPositions();
    const std::string tooLarge = fillText(userText("Entry", "%1 is too large for this field: at "
                                                            "most %2 digits before the decimal "
                                                            "point."),
                                          {quoted(entry), std::to_string(allowed)});
    // By now plain is known to hold digits and at most one point, so a failure to parse is
    // reported as a number that is too large.
    const auto parsed = Decimal::parse(plain);
    if (!parsed) {
        return refused<Decimal>(tooLarge);
    }
    // Rounded before the digits are counted, since rounding can add one: at two places 9.999
    // becomes 10.00 and is refused where a single integer digit is allowed.
    Decimal value = parsed->roundedTo(pic->places);
    if (integerDigitCount(value) > allowed) {
        return refused<Decimal>(tooLarge);
    }
    // The sign comes last, so the rounding and the size test work on the plain magnitude.
    if (negative) {
        value = -value;
    }
    return {value, {}};
}

ParseOutcome<DateNumber> parseDate(std::string_view text, std::string_view picture,
                                   const Clock& clock) {
    const auto pic = readPicture(picture);
    if (!pic || pic->kind != PictureKind::Date) {
        return refused<DateNumber>(userText("Entry", "This field does not take a date."));
    }
    const std::string_view entry = trimmed(text);
    const char sep = pic->separator;
    // Blanks and separators alone mean that no date was entered and give 0, so a field showing "
    // /  /    " can be accepted unchanged.
    if (entry.find_first_not_of(std::string(" \t") + sep) == std::string_view::npos) {
        return {DateNumber{0}, {}};
    }
    const std::string s(1, sep);
    int monthPart = 0;
    // Stays 1 for the two layouts without a day, which therefore give the first of the month.
    int dayPart = 1;
    int yearPart = 0;
    bool shortYear = false;
    std::string form;
    switch (pic->layout) {
    case DateLayout::MonthDayYear: {
        form = fillText(userText("Entry", "month%1day%1year, for example 2%11%12000"), {s});
        const auto parts = readDateParts<3>(entry, sep, {2, 2, 4});
        if (parts) {
            monthPart = (*parts)[0].value;
            dayPart = (*parts)[1].value;
            yearPart = (*parts)[2].value;
            shortYear = (*parts)[2].digits <= 2;
        } else {
            // Marks an entry that does not have the expected form. No typed month can be negative,
            // since parts hold digits only, so -1 cannot be confused with a wrong month such as 0
            // or 13.
            monthPart = -1;
        }
        break;
    }
    case DateLayout::MonthShortYear:
    case DateLayout::MonthYear: {
        form = pic->layout == DateLayout::MonthYear
                   ? fillText(userText("Entry", "month%1year, for example 02%12000"), {s})
                   : fillText(userText("Entry", "month%1year, for example 02%100"), {s});
        // Both layouts take a year of up to four digits, so 02/2000 is also accepted in a field
        // that shows 02/00.
        const auto parts = readDateParts<2>(entry, sep, {2, 4});
        if (parts) {
            monthPart = (*parts)[0].value;
            yearPart = (*parts)[1].value;
            shortYear = (*parts)[1].digits <= 2;
        } else {
            monthPart = -1;
        }
        break;
    }
    }
    const std::string typed = quoted(entry);
    if (monthPart < 0) {
        return refused<DateNumber>(
            fillText(userText("Entry", "%1 is not a date: type it as %2."), {typed, form}));
    }
    // Must come before the call of date(), which carries a month above 12 on into the following
    // years, as paymentDueDate relies on.
    if (monthPart < 1 || monthPart > 12) {
        return refused<DateNumber>(fillText(
            userText("Entry", "%1 is not a date: the month must be from 1 to 12."), {typed}));
    }
    // The window of two-digit years applies first; the first of the month then gives the
    // full year.
    // A year typed with three or four digits is taken as it stands ("0099" is not 1999).
    const DateNumber firstOfMonth = date(monthPart, 1, yearPart, clock);
    if (firstOfMonth < kFirstDateNumber || (!shortYear && yearPart < 100)) {
        return refused<DateNumber>(fillText(
            userText("Entry", "%1 is not a date: the year must be from 1801 to 9999."), {typed}));
    }
    // Read back from the date number, so a two-digit year is already completed when the length of
    // February is looked up: 2/29/2000 passes, 2/29/2001 is refused with 28 days.
    const int fullYear = year(firstOfMonth);
    const int length = daysInMonth(monthPart, fullYear);
    if (dayPart < 1 || dayPart > length) {
        return refused<DateNumber>(fillText(
            userText("Entry", "%1 is not a date: %2 %3 has %4 days."),
            {typed, monthName(monthPart), std::to_string(fullYear), std::to_string(length)}));
    }
    // Date numbers run day by day, so the 11th lies 10 after the first of the month.
    return {static_cast<DateNumber>(firstOfMonth + dayPart - 1), {}};
}

} // namespace quillon
