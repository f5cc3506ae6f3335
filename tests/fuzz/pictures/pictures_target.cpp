// SPDX-License-Identifier: GPL-3.0-or-later
// Typed text and raw numbers through the decimal parser and the display pictures. What must
// hold for every input: whatever a parser accepts it writes back in a form it reads again as
// the same value, a value a picture accepts fits that picture, and every formatted text is
// exactly as wide as its picture.
#include "core/decimal.hpp"
#include "core/pictures.hpp"
#include "fuzz/fuzz_targets.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace quillon::fuzz::pictures {

namespace {

constexpr std::array<std::string_view, 14> kPicturesInUse = {
    "n15.2", "n13.2", "n11.2", "n(11.2)", "n10.2", "N10.3", "n5",
    "n4",    "N3",    "D2",    "d14",     "d13-",  "s40",   "p####-p"};

const FixedClock& clock() {
    static const FixedClock fixed({2026, 12, 20, 12, 0, 0, 0});
    return fixed;
}

// The first byte picks a picture in use; any other value takes the picture from the input
// (a length byte, then that many characters). The rest is the typed text.
struct Input {
    std::string_view picture;
    std::string_view text;
};

Input split(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty()) {
        return {kPicturesInUse[0], {}};
    }
    const auto choice = static_cast<unsigned char>(bytes[0]);
    if (choice < kPicturesInUse.size()) {
        return {kPicturesInUse[choice], bytes.substr(1)};
    }
    const std::string_view rest = bytes.substr(1);
    const std::size_t length =
        rest.empty() ? 0
                     : std::min<std::size_t>(static_cast<unsigned char>(rest[0]), rest.size() - 1);
    return {rest.substr(rest.empty() ? 0 : 1, length), rest.substr(rest.empty() ? 0 : 1 + length)};
}

void checkWidth(const std::string& formatted, std::string_view picture) {
    fuzzCheck(formatted.empty() ||
                  formatted.size() == static_cast<std::size_t>(pictureWidth(picture)),
              "a formatted text is as wide as its picture");
}

void decimalParser(std::string_view text) {
    const auto value = Decimal::parse(text);
    if (!value) {
        return;
    }
    fuzzCheck(Decimal::parse(value->toString()) == value, "a decimal's text reads back as itself");
    for (const int places : {0, 2, 5, 31}) {
        fuzzCheck(Decimal::parse(value->toFixed(places)) == value->roundedTo(places),
                  "a decimal's fixed text reads back as the rounded value");
    }
    const double real = value->toReal();
    static_cast<void>(Decimal::fromReal(real));
    static_cast<void>(value->toUnits(2));
}

void numberPicture(std::string_view text, std::string_view picture) {
    const ParseOutcome<Decimal> typed = parseNumber(text, picture);
    fuzzCheck(typed.value.has_value() || !typed.error.empty(), "a refused number says why");
    if (!typed.value) {
        return;
    }
    const std::string shown = formatDecimal(*typed.value, picture);
    fuzzCheck(shown.size() == static_cast<std::size_t>(pictureWidth(picture)),
              "an accepted number is shown as wide as its picture");
    fuzzCheck(shown.find('#') == std::string::npos, "an accepted number fits its picture");
    const ParseOutcome<Decimal> again = parseNumber(shown, picture);
    const bool signShown = picture.find('(') != std::string_view::npos;
    const Decimal expected = signShown || !typed.value->isNegative() ? *typed.value : -*typed.value;
    fuzzCheck(again.value == expected, "a shown number reads back as the value shown");
}

void datePicture(std::string_view text, std::string_view picture) {
    const ParseOutcome<DateNumber> typed = parseDate(text, picture, clock());
    fuzzCheck(typed.value.has_value() || !typed.error.empty(), "a refused date says why");
    if (!typed.value) {
        return;
    }
    const std::string shown = formatInteger(*typed.value, picture);
    fuzzCheck(shown.size() == static_cast<std::size_t>(pictureWidth(picture)),
              "an accepted date is shown as wide as its picture");
    // A two-digit year shown reads back through the window of the clock's year.
    const int shownYear = year(*typed.value);
    const int currentYear = clock().now().year;
    const bool twoDigitYear = pictureWidth(picture) == 5;
    if (twoDigitYear && *typed.value != 0 &&
        (shownYear < currentYear - 80 || shownYear > currentYear + 19)) {
        return;
    }
    fuzzCheck(parseDate(shown, picture, clock()).value == typed.value,
              "a shown date reads back as the same date");
}

// The typed text's first bytes, zero-filled, read as raw numbers.
class RawBytes {
public:
    explicit RawBytes(std::string_view text) {
        if (!text.empty()) {
            std::memcpy(bytes_.data(), text.data(), std::min(bytes_.size(), text.size()));
        }
    }
    template <typename T> T at(std::size_t offset) const {
        T value{};
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    static constexpr std::size_t kSize = 32;

private:
    std::array<char, kSize> bytes_{};
};

void rawNumbers(const RawBytes& raw, std::string_view text, std::string_view picture) {
    WideInt scaled = 0;
    for (std::size_t i = 16; i < RawBytes::kSize; ++i) {
        scaled = (scaled << 8) | raw.at<unsigned char>(i);
    }
    // Any magnitude the working form holds, from the smallest fraction to 32 integer digits.
    scaled *= powerOfTen(raw.at<unsigned char>(15) % 33);
    if ((raw.at<unsigned char>(16) & 0x80) != 0) {
        scaled = -scaled;
    }
    checkWidth(formatInteger(raw.at<std::int64_t>(0), picture), picture);
    checkWidth(formatReal(raw.at<double>(8), picture), picture);
    checkWidth(formatDecimal(Decimal::fromScaled(scaled), picture), picture);
    checkWidth(formatText(text, picture), picture);
}

void checkDate(std::int64_t month, std::int64_t day, std::int64_t year, int currentYear) {
    const DateNumber number = date(month, day, year, currentYear);
    fuzzCheck(number == -1 || (number >= kFirstDateNumber && number <= kLastDateNumber),
              "date() gives a valid date number or -1");
    if (number != -1) {
        fuzzCheck(date(quillon::month(number), quillon::day(number), quillon::year(number),
                       currentYear) == number,
                  "a date number's parts give it back");
    }
}

// The date functions on the same bytes: as 64-bit parts of any size, and as 16-bit parts,
// which land near the calendar's range.
void dateNumbers(const RawBytes& raw) {
    checkDate(raw.at<std::int64_t>(0), raw.at<std::int64_t>(8), raw.at<std::int64_t>(16),
              raw.at<std::int32_t>(24));
    checkDate(raw.at<std::int16_t>(0), raw.at<std::int16_t>(2), raw.at<std::int16_t>(4),
              raw.at<std::int16_t>(6));
}

} // namespace

void fuzzOne(const std::uint8_t* data, std::size_t size) {
    const Input input = split(data, size);
    decimalParser(input.text);
    numberPicture(input.text, input.picture);
    datePicture(input.text, input.picture);
    const RawBytes raw(input.text);
    rawNumbers(raw, input.text, input.picture);
    dateNumbers(raw);
}

} // namespace quillon::fuzz::pictures
