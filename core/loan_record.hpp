// SPDX-License-Identifier: GPL-3.0-or-later
// The loan record: the 13769 bytes of one loan as the portfolio file stores it, with typed
// accessors at fixed offsets. The record is held as its bytes, so a record read and written
// back is identical byte for byte, fields this program never touches included, and copying
// it is a byte copy.
#pragma once

#include "core/decimal.hpp"
#include "core/decimal_store.hpp"
#include "core/loan_record_fields.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace quillon {

enum class FieldKind { Decimal, Short, Long, Byte, String, DecimalArray, ShortArray };

// One row of the field table.
struct FieldInfo {
    const char* useName; // "MOV:PAYMENT"
    FieldKind kind;
    std::size_t offset;
    std::size_t size; // bytes in the record
    int digits;       // decimals: n of DECIMAL(n,d)
    int places;       // decimals: d
    int count;        // arrays: elements; 1 otherwise
};

std::span<const FieldInfo> loanRecordFields();

class LoanRecord {
public:
    static constexpr std::size_t kSize = 13769;
    static constexpr int kPeriods = 1560;
    using Bytes = std::array<std::uint8_t, kSize>;
    using StampGroup = std::array<std::uint8_t, 8>;

    // A cleared record: every number 0, every text blank.
    LoanRecord();

    // Every number 0, every text blank.
    void clear();

    const Bytes& bytes() const { return bytes_; }
    // Replaces the whole record; `bytes` must be kSize long.
    void setBytes(std::span<const std::uint8_t> bytes);

    friend bool operator==(const LoanRecord&, const LoanRecord&) = default;

// clang-format off
#define QUILLON_DECLARE_DEC(get, set, use, off, n, d)                                              \
    Decimal get() const { return Decimal::fromUnits(decimalUnits(off, n), d); }                   \
    std::int64_t get##Units() const { return decimalUnits(off, n); }                              \
    [[nodiscard]] bool set(const Decimal& value) { return storeDecimal(off, {n, d}, value); }     \
    void set##Units(std::int64_t units) { setDecimalUnits(off, n, units); }
#define QUILLON_DECLARE_SHORT(get, set, use, off)                                                  \
    std::int16_t get() const { return readShort(off); }                                           \
    void set(std::int16_t value) { writeShort(off, value); }
#define QUILLON_DECLARE_LONG(get, set, use, off)                                                   \
    std::int32_t get() const { return readLong(off); }                                            \
    void set(std::int32_t value) { writeLong(off, value); }
#define QUILLON_DECLARE_BYTE(get, set, use, off)                                                   \
    std::uint8_t get() const { return bytes_[off]; }                                              \
    void set(std::uint8_t value) { bytes_[off] = value; }
#define QUILLON_DECLARE_STR(get, set, use, off, width)                                             \
    std::string get() const { return readString(off, width); }                                    \
    void set(std::string_view text) { writeString(off, width, text); }
#define QUILLON_DECLARE_DEC_ARRAY(get, set, use, off, n, d, count)                                 \
    Decimal get(int k) const { return Decimal::fromUnits(decimalUnits(element(off, n, k), n), d); } \
    std::int64_t get##Units(int k) const { return decimalUnits(element(off, n, k), n); }          \
    StoredDecimal<n, d> get##Stored(int k) const {                                                \
        StoredDecimal<n, d> element;                                                              \
        element.setUnits(get##Units(k));                                                          \
        return element;                                                                           \
    }                                                                                              \
    [[nodiscard]] bool set(int k, const Decimal& value) {                                         \
        return storeDecimal(element(off, n, k), {n, d}, value);                                   \
    }                                                                                              \
    void set##Units(int k, std::int64_t units) { setDecimalUnits(element(off, n, k), n, units); }
#define QUILLON_DECLARE_SHORT_ARRAY(get, set, use, off, count)                                     \
    std::int16_t get(int k) const { return readShort(shortElement(off, k)); }                     \
    void set(int k, std::int16_t value) { writeShort(shortElement(off, k), value); }

    QUILLON_LOAN_RECORD_FIELDS(QUILLON_DECLARE_DEC, QUILLON_DECLARE_SHORT, QUILLON_DECLARE_LONG,
                               QUILLON_DECLARE_BYTE, QUILLON_DECLARE_STR,
                               QUILLON_DECLARE_DEC_ARRAY, QUILLON_DECLARE_SHORT_ARRAY)

#undef QUILLON_DECLARE_DEC
#undef QUILLON_DECLARE_SHORT
#undef QUILLON_DECLARE_LONG
#undef QUILLON_DECLARE_BYTE
#undef QUILLON_DECLARE_STR
#undef QUILLON_DECLARE_DEC_ARRAY
#undef QUILLON_DECLARE_SHORT_ARRAY
    // clang-format on

    // The packed bytes of one element of MOV:PMTARRAY, DECIMAL(11,2).
    using PackedPayment = std::array<std::uint8_t, 6>;
    static PackedPayment packPayment(std::int64_t units);
    // Element k (1 .. 1560) set to bytes packPayment made: the same bytes setPmtArrayUnits
    // writes, for a table that writes one figure many times.
    void setPmtArrayPacked(int k, const PackedPayment& packed) {
        assert(k >= 1 && k <= kPeriods);
        std::memcpy(bytes_.data() + kPmtArrayOffset +
                        packed.size() * static_cast<std::size_t>(k - 1),
                    packed.data(), packed.size());
    }

    // The packed bytes of element k (1 .. 1560) as they stand, odd sign nibbles included.
    PackedPayment pmtArrayPacked(int k) const {
        assert(k >= 1 && k <= kPeriods);
        PackedPayment packed;
        std::memcpy(packed.data(),
                    bytes_.data() + kPmtArrayOffset +
                        packed.size() * static_cast<std::size_t>(k - 1),
                    packed.size());
        return packed;
    }

    // The groups MOV:CREATED (creation date and time) and MOV:CHANGED, copied as units.
    StampGroup created() const {
        return group(kCreatedOffset);
    }
    void setCreated(const StampGroup& stamp) {
        setGroup(kCreatedOffset, stamp);
    }
    StampGroup changed() const {
        return group(kChangedOffset);
    }
    void setChanged(const StampGroup& stamp) {
        setGroup(kChangedOffset, stamp);
    }

private:
    static constexpr std::size_t kCreatedOffset = 13462;
    static constexpr std::size_t kChangedOffset = 13470;
    static constexpr std::size_t kPmtArrayOffset = 98;
    static constexpr int kPmtArrayDigits = 11;

    // Byte offset of element k (1 .. 1560) of a packed decimal array.
    static std::size_t element(std::size_t offset, int digits, int k);
    static std::size_t shortElement(std::size_t offset, int k);

    std::int64_t decimalUnits(std::size_t offset, int digits) const;
    void setDecimalUnits(std::size_t offset, int digits, std::int64_t units);
    bool storeDecimal(std::size_t offset, DecimalField field, const Decimal& value);
    std::int16_t readShort(std::size_t offset) const;
    void writeShort(std::size_t offset, std::int16_t value);
    std::int32_t readLong(std::size_t offset) const;
    void writeLong(std::size_t offset, std::int32_t value);
    std::string readString(std::size_t offset, std::size_t width) const;
    void writeString(std::size_t offset, std::size_t width, std::string_view text);
    StampGroup group(std::size_t offset) const;
    void setGroup(std::size_t offset, const StampGroup& stamp);

    Bytes bytes_;
};

} // namespace quillon
