// Display pictures: reading a picture code, expanding it to a template of positions, pouring a
// value's digits into it, and reading typed text back.
#include "core/pictures.hpp"

#include "core/fixed_text.hpp"

#include <array>
#include <charconv>
#include <limits>

namespace quillon {

namespace {

constexpr int kMaxNumericWidth = 64;
constexpr int kMaxTextWidth = 65535;

enum class PictureKind { Numeric, Date, Text, Pattern };
enum class DateLayout { MonthDayYear, MonthShortYear, MonthYear };

struct Picture {
    PictureKind kind = PictureKind::Numeric;
    int width = 0;
    // Numeric.
    int places = 0;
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
        if (value > limit) {
            return std::nullopt;
        }
        ++pos;
    }
    if (pos == start) {
        return std::nullopt;
    }
    return value;
}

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
constexpr char kUnits = '0';
constexpr char kFraction = 'f';
constexpr char kSeparator = ',';
constexpr char kPoint = '.';
constexpr char kSign = 's';

// The template of a numeric picture, one code per output position.
std::string numericTemplate(const Picture& picture) {
    std::string codes(static_cast<std::size_t>(picture.width), kDigit);
    const int first = picture.parenthesised ? 1 : 0;
    int last = picture.width - 1;
    if (picture.parenthesised) {
        codes[0] = kSign;
        codes[static_cast<std::size_t>(last)] = kSign;
        --last;
    }
    int pos = last;
    for (int i = 0; i < picture.places; ++i) {
        codes[static_cast<std::size_t>(pos--)] = kFraction;
    }
    if (picture.places > 0) {
        codes[static_cast<std::size_t>(pos--)] = kPoint;
    }
    codes[static_cast<std::size_t>(pos--)] = kUnits;
    int digitsSinceSeparator = 1;
    for (; pos >= first; --pos) {
        // The leftmost position of the field is never a separator.
        if (digitsSinceSeparator == 3 && pos != first) {
            codes[static_cast<std::size_t>(pos)] = kSeparator;
            digitsSinceSeparator = 0;
        } else {
            codes[static_cast<std::size_t>(pos)] = kDigit;
            ++digitsSinceSeparator;
        }
    }
    return codes;
}

struct IntegerCapacity {
    int digits;     // digit positions, the units included
    int separators; // separator positions, usable as digits when needed
};

IntegerCapacity capacityOf(const std::string& codes) {
    IntegerCapacity capacity{0, 0};
    for (const char code : codes) {
        if (code == kDigit || code == kUnits) {
            ++capacity.digits;
        } else if (code == kSeparator) {
            ++capacity.separators;
        }
    }
    return capacity;
}

// A value already rounded to the picture's places, given by its sign and the digits of its
// magnitude: the integer digits without leading zeros ("0" for none) and exactly `places`
// fraction digits.
std::string formatNumeric(bool negative, std::string_view integerDigits,
                          std::string_view fractionDigits, const Picture& picture) {
    std::string codes = numericTemplate(picture);
    std::string out(codes.size(), ' ');
    const IntegerCapacity capacity = capacityOf(codes);
    const int length = static_cast<int>(integerDigits.size());
    int firstDigit = -1;
    if (length > capacity.digits + capacity.separators) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == kPoint) {
                out[i] = '.';
            } else if (codes[i] != kSign) {
                out[i] = '#';
                if (firstDigit < 0) {
                    firstDigit = static_cast<int>(i);
                }
            }
        }
    } else {
        // Separators become digit positions, the leftmost first, when the digits need them.
        int extra = length - capacity.digits;
        for (std::size_t i = 0; i < codes.size() && extra > 0; ++i) {
            if (codes[i] == kSeparator) {
                codes[i] = kDigit;
                --extra;
            }
        }
        const std::size_t units = codes.find(kUnits);
        int remaining = length;
        for (std::size_t i = units + 1; i-- > 0;) {
            if (codes[i] == kDigit || codes[i] == kUnits) {
                if (remaining > 0) {
                    out[i] = integerDigits[static_cast<std::size_t>(--remaining)];
                    firstDigit = static_cast<int>(i);
                }
            } else if (codes[i] == kSeparator) {
                // A digit stands to its left exactly when digits remain to be placed.
                out[i] = remaining > 0 ? ',' : ' ';
            }
        }
        std::size_t next = 0;
        for (std::size_t i = units + 1; i < codes.size(); ++i) {
            if (codes[i] == kPoint) {
                out[i] = '.';
            } else if (codes[i] == kFraction) {
                out[i] = fractionDigits[next++];
            }
        }
    }
    if (picture.parenthesised && negative) {
        out[static_cast<std::size_t>(firstDigit - 1)] = '(';
        out.back() = ')';
    }
    return out;
}

std::string formatNumeric(const Decimal& value, const Picture& picture) {
    const Decimal rounded = value.roundedTo(picture.places);
    const bool negative = rounded.isNegative();
    std::string fixed = rounded.toFixed(picture.places);
    if (negative) {
        fixed.erase(0, 1);
    }
    const std::size_t point = fixed.find('.');
    const std::string_view digits(fixed);
    return formatNumeric(negative, digits.substr(0, point),
                         point == std::string::npos ? std::string_view() : digits.substr(point + 1),
                         picture);
}

// Units of 10^-places where places are the picture's: the digits come straight from the
// integer, with no wide decimal in between.
std::string formatNumericUnits(std::int64_t units, const Picture& picture) {
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    std::uint64_t unit = 1;
    for (int i = 0; i < picture.places; ++i) {
        unit *= 10;
    }
    char integerDigits[24];
    const auto integerEnd =
        std::to_chars(integerDigits, integerDigits + sizeof integerDigits, magnitude / unit).ptr;
    magnitude %= unit;
    char fractionDigits[24];
    const auto places = static_cast<std::size_t>(picture.places);
    for (std::size_t i = places; i-- > 0; magnitude /= 10) {
        fractionDigits[i] = static_cast<char>('0' + magnitude % 10);
    }
    return formatNumeric(
        negative,
        std::string_view(integerDigits, static_cast<std::size_t>(integerEnd - integerDigits)),
        std::string_view(fractionDigits, places), picture);
}

// ---- date and pattern pictures ----

void putTwoDigits(std::string& out, std::size_t at, int value, bool blankTens) {
    out[at] = blankTens && value < 10 ? ' ' : static_cast<char>('0' + value / 10);
    out[at + 1] = static_cast<char>('0' + value % 10);
}

std::string formatDate(std::int64_t value, const Picture& picture) {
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
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    out.append(text.substr(0, kShown));
    out.append(text.size() > kShown ? "...\"" : "\"");
    return out;
}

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

template <typename T> ParseOutcome<T> refused(std::string message) {
    return ParseOutcome<T>{std::nullopt, std::move(message)};
}

int integerDigitCount(const Decimal& value) {
    const std::string text = value.truncated().toFixed(0);
    const std::size_t digits = text.size() - (text.front() == '-' ? 1 : 0);
    return text == "0" || text == "-0" ? 0 : static_cast<int>(digits);
}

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
        const std::size_t end = i + 1 < N ? text.find(separator, pos) : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view part = trimmed(text.substr(pos, end - pos));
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
    case PictureKind::Numeric:
        return formatNumeric(value, *pic);
    case PictureKind::Date:
    case PictureKind::Pattern: {
        const auto whole = value.truncated().toUnits(0);
        return formatInteger(whole ? *whole : std::numeric_limits<std::int64_t>::max(), picture);
    }
    case PictureKind::Text:
        break;
    }
    return {};
}

std::string formatInteger(std::int64_t value, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (!pic) {
        return {};
    }
    switch (pic->kind) {
    case PictureKind::Numeric:
        if (pic->places == 0) {
            return formatNumericUnits(value, *pic);
        }
        return formatNumeric(Decimal::fromInteger(value), *pic);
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
    const auto pic = readPicture(picture);
    if (pic && pic->kind == PictureKind::Numeric && places >= pic->places && places <= 18) {
        return formatNumericUnits(roundUnits(units, places, pic->places), *pic);
    }
    return formatDecimal(Decimal::fromUnits(units, places), picture);
}

std::string formatReal(double value, std::string_view picture) {
    const auto pic = readPicture(picture);
    if (pic && pic->kind == PictureKind::Numeric && pic->places <= 18) {
        if (const auto units = unitsFromReal(value, pic->places)) {
            return formatNumericUnits(*units, *pic);
        }
    }
    return formatDecimal(Decimal::fromReal(value), picture);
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
        return refused<Decimal>("This field does not take a number.");
    }
    const std::string_view entry = trimmed(text);
    if (entry.empty()) {
        return {Decimal(), {}};
    }
    const std::string notANumber = quoted(entry) + " is not a number.";
    std::string_view body = entry;
    bool negative = false;
    if (body.front() == '(') {
        if (!pic->parenthesised) {
            return refused<Decimal>(quoted(entry) +
                                    " is not a number here: type a negative amount with a "
                                    "minus sign.");
        }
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
    if (!seenDigit) {
        return refused<Decimal>(notANumber);
    }
    if (points > 1) {
        return refused<Decimal>(quoted(entry) +
                                " is not a number: it has more than one decimal point.");
    }
    const std::size_t point = body.find('.');
    const std::string_view integerPart = body.substr(0, point);
    const std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    if (fractionPart.find(',') != std::string_view::npos || !groupingIsValid(integerPart)) {
        return refused<Decimal>(quoted(entry) +
                                " is not a number: a comma must separate groups of three "
                                "digits.");
    }
    const IntegerCapacity capacity = capacityOf(numericTemplate(*pic));
    const int allowed = capacity.digits + capacity.separators;
    const std::string tooLarge = quoted(entry) + " is too large for this field: at most " +
                                 std::to_string(allowed) + " digits before the decimal point.";
    const auto parsed = Decimal::parse(plain);
    if (!parsed) {
        return refused<Decimal>(tooLarge);
    }
    Decimal value = parsed->roundedTo(pic->places);
    if (integerDigitCount(value) > allowed) {
        return refused<Decimal>(tooLarge);
    }
    if (negative) {
        value = -value;
    }
    return {value, {}};
}

ParseOutcome<DateNumber> parseDate(std::string_view text, std::string_view picture,
                                   const Clock& clock) {
    const auto pic = readPicture(picture);
    if (!pic || pic->kind != PictureKind::Date) {
        return refused<DateNumber>("This field does not take a date.");
    }
    const std::string_view entry = trimmed(text);
    const char sep = pic->separator;
    if (entry.find_first_not_of(std::string(" \t") + sep) == std::string_view::npos) {
        return {DateNumber{0}, {}};
    }
    const std::string s(1, sep);
    int monthPart = 0;
    int dayPart = 1;
    int yearPart = 0;
    bool shortYear = false;
    std::string form;
    switch (pic->layout) {
    case DateLayout::MonthDayYear: {
        form = "month" + s + "day" + s + "year, for example 2" + s + "1" + s + "2000";
        const auto parts = readDateParts<3>(entry, sep, {2, 2, 4});
        if (parts) {
            monthPart = (*parts)[0].value;
            dayPart = (*parts)[1].value;
            yearPart = (*parts)[2].value;
            shortYear = (*parts)[2].digits <= 2;
        } else {
            monthPart = -1;
        }
        break;
    }
    case DateLayout::MonthShortYear:
    case DateLayout::MonthYear: {
        form = pic->layout == DateLayout::MonthYear
                   ? "month" + s + "year, for example 02" + s + "2000"
                   : "month" + s + "year, for example 02" + s + "00";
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
    const std::string notADate = quoted(entry) + " is not a date";
    if (monthPart < 0) {
        return refused<DateNumber>(notADate + ": type it as " + form + ".");
    }
    if (monthPart < 1 || monthPart > 12) {
        return refused<DateNumber>(notADate + ": the month must be from 1 to 12.");
    }
    // The window of two-digit years applies first; the first of the month then gives the
    // full year.
    // A year typed with three or four digits is taken as it stands ("0099" is not 1999).
    const DateNumber firstOfMonth = date(monthPart, 1, yearPart, clock);
    if (firstOfMonth < kFirstDateNumber || (!shortYear && yearPart < 100)) {
        return refused<DateNumber>(notADate + ": the year must be from 1801 to 9999.");
    }
    const int fullYear = year(firstOfMonth);
    const int length = daysInMonth(monthPart, fullYear);
    if (dayPart < 1 || dayPart > length) {
        return refused<DateNumber>(notADate + ": " + std::string(monthName(monthPart)) + " " +
                                   std::to_string(fullYear) + " has " + std::to_string(length) +
                                   " days.");
    }
    return {static_cast<DateNumber>(firstOfMonth + dayPart - 1), {}};
}

} // namespace quillon
