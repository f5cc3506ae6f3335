// SPDX-License-Identifier: GPL-3.0-or-later
// The packed form of DECIMAL(n,d) in records: (n+1)/2 bytes. The high nibble of byte 0 is the
// sign (written 0 for positive and F for negative; on reading any non-zero nibble means
// negative); then the n digits in binary-coded decimal, most significant first, starting in
// the low nibble of byte 0. The last d digits are the fraction.
//
// Examples: DECIMAL(11,2) -1,234.56 is F0 00 00 12 34 56; DECIMAL(15,10) 6.5 is
// 00 00 06 50 00 00 00 00.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillon {

constexpr std::size_t packedSize(int digits) {
    return static_cast<std::size_t>(digits + 1) / 2;
}

// The field's value in units of 10^-d. A digit nibble above 9 (bytes not written by us)
// counts with its nibble value, so any byte pattern reads as some number without failing.
std::int64_t decodePacked(std::span<const std::uint8_t> bytes, int digits);

// Writes units (|units| < 10^digits) in packed form.
void encodePacked(std::int64_t units, int digits, std::span<std::uint8_t> bytes);

} // namespace quillon
