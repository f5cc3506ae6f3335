// SPDX-License-Identifier: GPL-3.0-or-later
// Showing bound variables through their pictures and taking typed text into them.
#include "ui/bindings.hpp"

#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"

#include <cstddef>

namespace quillon {
namespace {

// Only spaces are cut, not tabs or other white space. The result is a view into the caller's
// characters, so it must not be kept longer than they last.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of nothing but blanks has no first character to start from, so it comes back empty
    // before the length is worked out.
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The typed text in quotes, shortened when long, for a message.
std::string quoted(std::string_view typed) {
    constexpr std::size_t kShown = 40;
    const std::string_view text = trimmed(typed);
    std::string result(1, '"');
    result.append(text.substr(0, kShown));
    // Exactly 40 bytes are quoted whole; with 41 the first 40 are followed by the dots.
    if (text.size() > kShown) {
        result.append("...");
    }
    result.push_back('"');
    return result;
}

bool showsSign(std::string_view picture) {
    return picture.find('(') != std::string_view::npos;
}

int placesOf(std::string_view picture) {
    const std::size_t point = picture.find('.');
    if (point == std::string_view::npos) {
        return 0;
    }
    int places = 0;
    // The digits after the point are read as a number, not counted: ".2" gives 2 and ".12" gives 1
    // * 10 + 2 = 12. Reading stops at the first character that is not a digit, and a point with no
    // digit after it gives 0.
    for (std::size_t i = point + 1; i < picture.size() && picture[i] >= '0' && picture[i] <= '9';
         ++i) {
        places = places * 10 + (picture[i] - '0');
    }
    return places;
}

// What a numeric picture accepts, said by an example of its own form.
std::string numberHint(std::string_view picture) {
    const int places = placesOf(picture);
    // Rounding to the picture's own places keeps the example in a form the field accepts:
    // 1234.56789 becomes 1234.57 for two places.
    const Decimal example = Decimal::fromUnits(123456789, 5).roundedTo(places);
    return fillText(userText("Entry", "Type a number such as %1 (digits, commas between groups of "
                                      "three, a decimal point)."),
                    {trimmed(formatDecimal(example, picture))});
}

} // namespace

std::string NumberBinding::shown(std::string_view picture) const {
    return formatDecimal(get_(), picture);
}

// The checks run before anything is stored, so a refusal by the parser, the sign rule or the
// validator leaves the variable untouched. Only a failed put_ has to be undone.
std::string NumberBinding::take(std::string_view typed, std::string_view picture) {
    const ParseOutcome<Decimal> parsed = parseNumber(typed, picture);
    if (!parsed.value) {
        return parsed.error + " " + numberHint(picture);
    }
    const Decimal value = *parsed.value;
    if (value.isNegative() && !showsSign(picture)) {
        return fillText(
            userText("Entry", "%1 is negative, and this field takes only amounts of 0 or more."),
            {quoted(typed)});
    }
    // The validator sees the parsed value before put_ fits it to the field.
    if (validator_) {
        std::string refusal = validator_(value);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    // This must be read before put_, which overwrites the field even when it reports that the
    // value does not fit.
    const Decimal previous = get_();
    if (!put_(value)) {
        // After the failed put_ the field holds its limit, so reading it back gives the figure for
        // the message. It has to be read before the old value returns.
        const Decimal largest = get_();
        put_(previous); // it came from the field, so it fits
        // The limit has the sign of the typed value; without it, a limit of -999.99 is quoted as
        // 999.99.
        const Decimal magnitude = largest.isNegative() ? -largest : largest;
        return fillText(userText("Entry", "%1 is too large for this field: it holds at most %2."),
                        {quoted(typed), trimmed(formatDecimal(magnitude, picture))});
    }
    return {};
}

std::string DateBinding::shown(std::string_view picture) const {
    return formatInteger(get_(), picture);
}

std::string DateBinding::take(std::string_view typed, std::string_view picture) {
    const ParseOutcome<DateNumber> parsed = parseDate(typed, picture, clock_);
    if (!parsed.value) {
        return parsed.error;
    }
    if (validator_) {
        std::string refusal = validator_(*parsed.value);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    // Unlike a number's put_, set_ reports no failure, so every check comes before it and nothing
    // is put back.
    set_(*parsed.value);
    return {};
}

std::string TextBinding::shown(std::string_view picture) const {
    return formatText(get_(), picture);
}

std::string TextBinding::take(std::string_view typed, std::string_view picture) {
    const int width = pictureWidth(picture);
    // Typed blanks count too, since the text is not trimmed: 41 bytes are refused by a width of 40
    // even if the last is a space.
    if (typed.size() > static_cast<std::size_t>(width)) {
        return fillText(userText("Entry", "The text is too long for this field, which holds %1 "
                                          "characters (a letter with an accent or a symbol counts "
                                          "as two or more)."),
                        {std::to_string(width)});
    }
    std::string text(typed);
    if (validator_) {
        std::string refusal = validator_(text);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    set_(text);
    return {};
}

// The binding keeps references to both the variable and the clock, so both must outlive it.
std::unique_ptr<DateBinding> bindDate(DateNumber& variable, const Clock& clock) {
    return std::make_unique<DateBinding>([&variable] { return variable; },
                                         [&variable](DateNumber value) { variable = value; },
                                         clock);
}

// The width is the variable's size at each store, so the string must have its full length before
// the first one: a string of 10 characters stays at 10 when "Ann" is typed. The variable must
// outlive the binding.
std::unique_ptr<TextBinding> bindText(std::string& variable) {
    return std::make_unique<TextBinding>(
        [&variable] { return variable; },
        [&variable](std::string_view text) { variable = padded(text, variable.size()); });
}

} // namespace quillon
