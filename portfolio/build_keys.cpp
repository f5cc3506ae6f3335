// SPDX-License-Identifier: GPL-3.0-or-later
// Title and rate keys of a loan.
#include "portfolio/build_keys.hpp"

#include "core/fixed_text.hpp"

#include <cstdio>
#include <cstdlib>

namespace quillon {

// Turns a loan's rate into plain decimal text and joins it with the title, trimmed on the right,
// into the two keys stored in the record. The rate text is made by printing in exponent form and
// then moving the point by hand, so both keys show the same digits.
std::string rateText(const Decimal& rate) {
    const double value = rate.toReal();
    if (value == 0.0) {
        return "0";
    }
    // 14 significant digits, rounded to nearest; then written without an exponent.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.13e", value);
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
    const int exponent = std::atoi(buffer + e + 1);
    std::string plain;
    // 0.0005 prints with exponent -4, so three zeros go between the point and its digits.
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        plain = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // 12.5 has exponent 1, so the point goes after two digits.
        const auto point = static_cast<std::size_t>(exponent) + 1;
        plain = digits.substr(0, point) + "." + digits.substr(point);
    }
    // Only zeros after a point may go; those of a whole number count.
    if (plain.find('.') != std::string::npos) {
        while (plain.back() == '0') {
            plain.pop_back();
        }
        if (plain.back() == '.') {
            plain.pop_back();
        }
    }
    return negative ? "-" + plain : plain;
}

void buildKeys(LoanRecord& mov) {
    const std::string name(trimmedRight(mov.title()));
    const std::string rate = rateText(mov.annualRate());
    mov.setTitleKey(name + " (" + rate + ")");
    // A zero rate leaves the rate key empty, while the title key still reads like "House (0)".
    if (mov.annualRate().isZero()) {
        mov.setRateKey("");
    } else {
        mov.setRateKey(rate + " (" + name + ")");
    }
}

} // namespace quillon
