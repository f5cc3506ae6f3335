// SPDX-License-Identifier: GPL-3.0-or-later
// Loan record accessors and the field catalogue.
#include "core/loan_record.hpp"

#include "core/fixed_text.hpp"
#include "core/packed_decimal.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quillon {

namespace {

// Reads and writes a loan's fields directly in its byte array, and expands the shared field list
// into a compile-time table of their offsets and sizes. The typed accessors reach the bytes
// through the helpers here, which handle packed decimals, little-endian integers and blank-padded
// text. Clearing relies on the table covering the whole record, so the table is checked during
// compilation.
#define QUILLON_INFO_DEC(get, set, use, off, n, d)                                                 \
    FieldInfo{use, FieldKind::Decimal, off, packedSize(n), n, d, 1},
#define QUILLON_INFO_SHORT(get, set, use, off) FieldInfo{use, FieldKind::Short, off, 2, 0, 0, 1},
#define QUILLON_INFO_LONG(get, set, use, off) FieldInfo{use, FieldKind::Long, off, 4, 0, 0, 1},
#define QUILLON_INFO_BYTE(get, set, use, off) FieldInfo{use, FieldKind::Byte, off, 1, 0, 0, 1},
#define QUILLON_INFO_STR(get, set, use, off, width)                                                \
    FieldInfo{use, FieldKind::String, off, width, 0, 0, 1},
#define QUILLON_INFO_DEC_ARRAY(get, set, use, off, n, d, count)                                    \
    FieldInfo{use, FieldKind::DecimalArray, off, packedSize(n) * (count), n, d, count},
#define QUILLON_INFO_SHORT_ARRAY(get, set, use, off, count)                                        \
    FieldInfo{use, FieldKind::ShortArray, off, std::size_t{2} * (count), 0, 0, count},

constexpr FieldInfo kFields[] = {QUILLON_LOAN_RECORD_FIELDS(
    QUILLON_INFO_DEC, QUILLON_INFO_SHORT, QUILLON_INFO_LONG, QUILLON_INFO_BYTE, QUILLON_INFO_STR,
    QUILLON_INFO_DEC_ARRAY, QUILLON_INFO_SHORT_ARRAY)};

// Each field must start where the one before it ended, so a gap, an overlap or a row out of order
// fails the build. Without this, clear() could leave bytes unset.
constexpr bool fieldsArePacked() {
    std::size_t next = 0;
    for (const FieldInfo& field : kFields) {
        if (field.offset != next) {
            return false;
        }
        next = field.offset + field.size;
    }
    return next == LoanRecord::kSize;
}
static_assert(fieldsArePacked(), "the field table must cover the record without gaps");
static_assert(std::size(kFields) == 45);

// Finds the first decimal array for the check in packPayment. If there were none, the first field
// is returned; its offset is 0, which cannot equal kPmtArrayOffset (98), so the build still fails.
constexpr const FieldInfo& pmtArrayField() {
    for (const FieldInfo& field : kFields) {
        if (field.kind == FieldKind::DecimalArray) {
            return field;
        }
    }
    return kFields[0];
}

} // namespace

std::span<const FieldInfo> loanRecordFields() {
    return kFields;
}

// bytes_ has no initializer, so this call gives a new record its defined contents.
LoanRecord::LoanRecord() {
    clear();
}

void LoanRecord::clear() {
    for (const FieldInfo& field : kFields) {
        const std::uint8_t fill = field.kind == FieldKind::String ? ' ' : 0;
        std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(field.offset), field.size, fill);
    }
}

// The caller must pass exactly kSize bytes, because the copy runs for the length of the span, not
// of the record.
void LoanRecord::setBytes(std::span<const std::uint8_t> bytes) {
    assert(bytes.size() == kSize);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

// Periods count from 1, hence k - 1. Element 3 of the six-byte payments at offset 98 starts at 98
// + 6 * 2 = 110.
std::size_t LoanRecord::element(std::size_t offset, int digits, int k) {
    assert(k >= 1 && k <= kPeriods);
    return offset + packedSize(digits) * static_cast<std::size_t>(k - 1);
}

std::size_t LoanRecord::shortElement(std::size_t offset, int k) {
    assert(k >= 1 && k <= kPeriods);
    return offset + 2 * static_cast<std::size_t>(k - 1);
}

std::int64_t LoanRecord::decimalUnits(std::size_t offset, int digits) const {
    return decodePacked(std::span(bytes_).subspan(offset, packedSize(digits)), digits);
}

void LoanRecord::setDecimalUnits(std::size_t offset, int digits, std::int64_t units) {
    encodePacked(units, digits, std::span(bytes_).subspan(offset, packedSize(digits)));
}

// The field is written even when the result is false: it then holds the saturated amount. In a
// DECIMAL(11,2), 1234567890.00 stores 999999999.99 and returns false.
bool LoanRecord::storeDecimal(std::size_t offset, DecimalField field, const Decimal& value) {
    const auto stored = storeUnits(value, field);
    setDecimalUnits(offset, field.digits, stored.value);
    return !stored.overflow;
}

std::int16_t LoanRecord::readShort(std::size_t offset) const {
    // The low byte comes first whatever the host's byte order: FE FF becomes 0xFFFE, which is -2.
    const auto raw = static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
    return static_cast<std::int16_t>(raw);
}

void LoanRecord::writeShort(std::size_t offset, std::int16_t value) {
    const auto raw = static_cast<std::uint16_t>(value);
    bytes_[offset] = static_cast<std::uint8_t>(raw & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(raw >> 8);
}

std::int32_t LoanRecord::readLong(std::size_t offset) const {
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast to unsigned comes before the shift because the top byte moves up by 24 bits and
        // would otherwise reach the sign bit of an int.
        raw |= static_cast<std::uint32_t>(bytes_[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(raw);
}

void LoanRecord::writeLong(std::size_t offset, std::int32_t value) {
    const auto raw = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_[offset + i] = static_cast<std::uint8_t>((raw >> (8 * i)) & 0xFF);
    }
}

std::string LoanRecord::readString(std::size_t offset, std::size_t width) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data() + offset), width);
}

void LoanRecord::writeString(std::size_t offset, std::size_t width, std::string_view text) {
    // Padding or cutting first guarantees exactly `width` bytes to copy, so neighbouring fields
    // stay untouched and no old text remains. No terminator is stored.
    const std::string value = padded(text, width);
    std::memcpy(bytes_.data() + offset, value.data(), width);
}

LoanRecord::PackedPayment LoanRecord::packPayment(std::int64_t units) {
    // The check sits inside a member because the constants are private. It ties them to the field
    // table, so moving or resizing the array there without updating them stops the build.
    static_assert(pmtArrayField().offset == kPmtArrayOffset &&
                      pmtArrayField().digits == kPmtArrayDigits &&
                      packedSize(kPmtArrayDigits) == sizeof(PackedPayment),
                  "the packed payment helpers must match MOV:PMTARRAY");
    PackedPayment packed;
    encodePacked(units, kPmtArrayDigits, packed);
    return packed;
}

// The eight bytes are copied without being decoded, so a stamp passed on through setGroup arrives
// bit for bit.
LoanRecord::StampGroup LoanRecord::group(std::size_t offset) const {
    StampGroup stamp;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), stamp.size(), stamp.begin());
    return stamp;
}

void LoanRecord::setGroup(std::size_t offset, const StampGroup& stamp) {
    std::copy(stamp.begin(), stamp.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace quillon
