// SPDX-License-Identifier: GPL-3.0-or-later
// Packed decimal codec for record fields.
#include "core/packed_decimal.hpp"

#include <array>
#include <cassert>

namespace quillon {

namespace {

// 100^0 .. 100^8: enough for the 17 digits of the widest field a 64-bit integer holds.
constexpr std::array<std::int64_t, 9> kPowersOf100 = [] {
    std::array<std::int64_t, 9> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 100;
    }
    return powers;
}();

// A byte of two digit nibbles as high x 10 + low, stray nibbles above 9 counting with their
// value.
constexpr std::array<std::int64_t, 256> kBytePairs = [] {
    std::array<std::int64_t, 256> pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b) {
        pairs[b] = static_cast<std::int64_t>((b >> 4) * 10 + (b & 0x0F));
    }
    return pairs;
}();

// Nibble i of the field: 0 is the sign, 1 .. n the digits.
unsigned nibble(std::span<const std::uint8_t> bytes, std::size_t i) {
    const std::uint8_t byte = bytes[i / 2];
    return i % 2 == 0 ? static_cast<unsigned>(byte >> 4) : static_cast<unsigned>(byte & 0x0F);
}

} // namespace

std::int64_t decodePacked(std::span<const std::uint8_t> bytes, int digits) {
    assert(bytes.size() == packedSize(digits));
    std::int64_t units = 0;
    if (digits % 2 == 1) {
        // Byte 0 holds the sign and the first digit, every later byte two digits: a byte adds
        // its high nibble x 10 + its low nibble, which is what two digit steps add. Each byte's
        // share is taken by its own power of 100 rather than one multiplication after another,
        // which gives the same integer without a chain of dependent multiplications.
        const std::size_t last = bytes.size() - 1;
        assert(last < kPowersOf100.size());
        units = static_cast<std::int64_t>(bytes[0] & 0x0F) * kPowersOf100[last];
        for (std::size_t i = 1; i <= last; ++i) {
            units += kBytePairs[bytes[i]] * kPowersOf100[last - i];
        }
    } else {
        for (std::size_t i = 1; i <= static_cast<std::size_t>(digits); ++i) {
            units = units * 10 + static_cast<std::int64_t>(nibble(bytes, i));
        }
    }
    return nibble(bytes, 0) != 0 ? -units : units;
}

void encodePacked(std::int64_t units, int digits, std::span<std::uint8_t> bytes) {
    assert(bytes.size() == packedSize(digits));
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    if (digits % 2 == 1) {
        // Two digits a byte from the last byte back; byte 0 takes the first digit.
        for (std::size_t i = bytes.size() - 1; i >= 1; --i) {
            const auto pair = static_cast<unsigned>(magnitude % 100);
            magnitude /= 100;
            bytes[i] = static_cast<std::uint8_t>((pair / 10) << 4 | pair % 10);
        }
        bytes[0] = static_cast<std::uint8_t>(magnitude % 10);
        magnitude /= 10;
    } else {
        for (auto& byte : bytes) {
            byte = 0;
        }
        for (std::size_t i = static_cast<std::size_t>(digits); i >= 1; --i) {
            const auto digit = static_cast<std::uint8_t>(magnitude % 10);
            magnitude /= 10;
            bytes[i / 2] = static_cast<std::uint8_t>(
                bytes[i / 2] | (i % 2 == 0 ? static_cast<std::uint8_t>(digit << 4) : digit));
        }
    }
    assert(magnitude == 0);
    if (negative && units != 0) {
        bytes[0] = static_cast<std::uint8_t>(bytes[0] | 0xF0);
    }
}

} // namespace quillon
