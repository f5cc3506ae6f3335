// SPDX-License-Identifier: GPL-3.0-or-later
// Storing into DECIMAL(n,d) fields: rounded half up to d places, saturated at n digits.
#include "core/decimal_store.hpp"

namespace quillon {

StoreResult<std::int64_t> storeUnits(const Decimal& value, DecimalField field) {
    std::int64_t largest = 1;
    for (int i = 0; i < field.digits; ++i) {
        largest *= 10;
    }
    largest -= 1;
    const auto units = value.roundedTo(field.places).toUnits(field.places);
    if (!units) {
        return {value.isNegative() ? -largest : largest, true};
    }
    if (*units > largest) {
        return {largest, true};
    }
    if (*units < -largest) {
        return {-largest, true};
    }
    return {*units, false};
}

} // namespace quillon
