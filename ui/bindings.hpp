// SPDX-License-Identifier: GPL-3.0-or-later
// Bindings: how a window control shows its variable through a picture and how what the user
// types gets into the variable. A binding knows its variable (a record field, a value of the
// working storage, a global) but nothing of widgets.
//
// What a variable takes is what its picture shows: a typed number is rounded half up to the
// picture's places, must be shown by the picture (no sign unless the picture has parentheses,
// no more digits than it has) and must fit the field. Anything else is refused with a message
// for the user and the variable keeps its value.
#pragma once

#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/decimal_store.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quillon {

class Binding {
public:
    virtual ~Binding() = default;

    // The variable as `picture` shows it: exactly the picture's width, blanks included.
    virtual std::string shown(std::string_view picture) const = 0;

    // Takes typed text into the variable. Returns an empty string when the variable took it;
    // otherwise a message for the user saying what is wrong and what is accepted, and the
    // variable is unchanged.
    virtual std::string take(std::string_view typed, std::string_view picture) = 0;
};

// A check the caller adds on top of the picture's: an empty string accepts the candidate
// value, anything else is the message that refuses it.
template <typename T> using Validator = std::function<std::string(const T&)>;

// A decimal or integer variable shown by a numeric picture.
class NumberBinding final : public Binding {
public:
    // `put` stores the value rounded half up to the field's places and returns false when it
    // does not fit; the field then holds its largest value of that sign, which the refusal
    // quotes before the previous value is put back.
    NumberBinding(std::function<Decimal()> get, std::function<bool(const Decimal&)> put)
        : get_(std::move(get)), put_(std::move(put)) {}

    void setValidator(Validator<Decimal> validator) { validator_ = std::move(validator); }

    std::string shown(std::string_view picture) const override;
    std::string take(std::string_view typed, std::string_view picture) override;

private:
    std::function<Decimal()> get_;
    std::function<bool(const Decimal&)> put_;
    Validator<Decimal> validator_;
};

// A date number shown by a date picture ("D2", "d14").
class DateBinding final : public Binding {
public:
    // The clock completes two-digit years.
    DateBinding(std::function<DateNumber()> get, std::function<void(DateNumber)> set,
                const Clock& clock)
        : get_(std::move(get)), set_(std::move(set)), clock_(clock) {}

    void setValidator(Validator<DateNumber> validator) { validator_ = std::move(validator); }

    std::string shown(std::string_view picture) const override;
    std::string take(std::string_view typed, std::string_view picture) override;

private:
    std::function<DateNumber()> get_;
    std::function<void(DateNumber)> set_;
    const Clock& clock_;
    Validator<DateNumber> validator_;
};

// Fixed-width text shown by a string picture ("s40"). Text is held as UTF-8; the picture's
// width counts bytes, so a text needing more is refused rather than cut inside a character.
class TextBinding final : public Binding {
public:
    // `set` receives the typed text; the field cuts or pads it to its width.
    TextBinding(std::function<std::string()> get, std::function<void(std::string_view)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    void setValidator(Validator<std::string> validator) { validator_ = std::move(validator); }

    std::string shown(std::string_view picture) const override;
    std::string take(std::string_view typed, std::string_view picture) override;

private:
    std::function<std::string()> get_;
    std::function<void(std::string_view)> set_;
    Validator<std::string> validator_;
};

// --- Bindings of the usual variables -------------------------------------------------------

// A decimal field of a record: getter and setter of the record type, e.g.
// bindDecimal(mov, &LoanRecord::author, &LoanRecord::setAuthor).
template <typename Record>
std::unique_ptr<NumberBinding> bindDecimal(Record& record, Decimal (Record::*get)() const,
                                           bool (Record::*set)(const Decimal&)) {
    return std::make_unique<NumberBinding>(
        [&record, get] { return (record.*get)(); },
        [&record, set](const Decimal& value) { return (record.*set)(value); });
}

// A DECIMAL(N,D) variable of the working storage.
template <int N, int D> std::unique_ptr<NumberBinding> bindDecimal(StoredDecimal<N, D>& variable) {
    return std::make_unique<NumberBinding>(
        [&variable] { return variable.value(); },
        [&variable](const Decimal& value) { return variable.store(value); });
}

// A SHORT or LONG: typed values are truncated toward zero and must fit the integer type.
template <typename Int>
std::unique_ptr<NumberBinding> bindInteger(std::function<Int()> get, std::function<void(Int)> set) {
    return std::make_unique<NumberBinding>([get] { return Decimal::fromInteger(get()); },
                                           [set](const Decimal& value) {
                                               const StoreResult<Int> stored =
                                                   storeInteger<Int>(value);
                                               set(stored.value);
                                               return !stored.overflow;
                                           });
}

template <typename Int> std::unique_ptr<NumberBinding> bindInteger(Int& variable) {
    return bindInteger<Int>([&variable] { return variable; },
                            [&variable](Int value) { variable = value; });
}

std::unique_ptr<DateBinding> bindDate(DateNumber& variable, const Clock& clock);

// A text variable of the working storage, a STRING(n) held as exactly n characters: it takes
// the typed text padded to its own width.
std::unique_ptr<TextBinding> bindText(std::string& variable);

} // namespace quillon
