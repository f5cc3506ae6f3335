// SPDX-License-Identifier: GPL-3.0-or-later
// The loan record: its size, every field at its offset, packed decimals, and bytes that
// nobody writes surviving a read-modify-write.
#include "core/loan_record.hpp"
#include "core/packed_decimal.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace quillon {
namespace {

Decimal dec(const char* text) {
    // The parse result is dereferenced without a check, so the text passed in must be a
    // well-formed number such as "-1234.56".
    return *Decimal::parse(text);
}

std::vector<std::uint8_t> slice(const LoanRecord& record, std::size_t offset, std::size_t size) {
    // Copies the half-open range from offset to offset + size. Iterator arithmetic is signed,
    // hence the casts. The range must lie inside the record, as nothing here checks it.
    return {record.bytes().begin() + static_cast<std::ptrdiff_t>(offset),
            record.bytes().begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

const FieldInfo& field(const char* useName) {
    // A linear search by name. An unknown name throws, so a misspelt use name ends the test with
    // that name in the message instead of comparing against some other field.
    for (const FieldInfo& f : loanRecordFields()) {
        if (std::string_view(f.useName) == useName) {
            return f;
        }
    }
    throw std::runtime_error(useName);
}

TEST(PackedDecimal, Examples) {
    std::array<std::uint8_t, 6> money{};
    // Eleven digits and a sign nibble fill six bytes: F for minus, then 00000123456, two digits to
    // a byte with the most significant first.
    encodePacked(-123456, 11, money);
    EXPECT_EQ(money, (std::array<std::uint8_t, 6>{0xF0, 0x00, 0x00, 0x12, 0x34, 0x56}));
    std::array<std::uint8_t, 8> rate{};
    // Fifteen digits take eight bytes. 65000000000 has eleven digits, so four zero digits follow
    // the zero sign nibble and the 6 lands in the low half of the third byte.
    encodePacked(65000000000, 15, rate);
    EXPECT_EQ(rate, (std::array<std::uint8_t, 8>{0x00, 0x00, 0x06, 0x50, 0, 0, 0, 0}));
    // The array still holds the bytes of -123456, so this also shows that encoding zero clears the
    // old sign nibble and digits.
    encodePacked(0, 11, money);
    EXPECT_EQ(money, (std::array<std::uint8_t, 6>{}));
    // Any non-zero sign nibble reads as negative.
    for (std::uint8_t sign = 1; sign < 16; ++sign) {
        // The sign shares its byte with the first digit, so it is shifted into the high half and
        // leaves that digit 0.
        const std::array<std::uint8_t, 6> bytes{
            static_cast<std::uint8_t>(sign << 4), 0, 0, 0x12, 0x34, 0x56};
        EXPECT_EQ(decodePacked(bytes, 11), -123456);
    }
    EXPECT_EQ(decodePacked(std::array<std::uint8_t, 4>{0x09, 0x99, 0x99, 0x99}, 7), 9999999);
}

// The packed form nibble by nibble, as the format describes it: the reference the codec's
// byte-wise work must agree with for every byte pattern, stray nibbles above 9 included.
std::int64_t nibbleByNibble(const std::vector<std::uint8_t>& bytes, int digits) {
    // Even positions are the high half of a byte and odd ones the low half, so position 0 is the
    // sign and position 1 the first digit.
    const auto nibble = [&bytes](std::size_t i) {
        return i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    };
    std::int64_t units = 0;
    // Starts at 1 to pass over the sign. A stray nibble keeps its full weight: digits 1 and A give
    // 1 * 10 + 10 = 20. Fifteen such digits still fit in 64 bits.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(digits); ++i) {
        units = units * 10 + nibble(i);
    }
    return nibble(0) != 0 ? -units : units;
}

TEST(PackedDecimal, EveryFieldWidthAgreesWithTheNibbleForm) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(19);
    for (const int digits : {7, 11, 15}) {
        SCOPED_TRACE(digits);
        std::int64_t limit = 1;
        for (int i = 0; i < digits; ++i) {
            limit *= 10;
        }
        // The limit is 10 to the power of digits, so the range ends at all nines on both sides:
        // 9999999 for seven digits.
        std::uniform_int_distribution<std::int64_t> units(-(limit - 1), limit - 1);
        std::uniform_int_distribution<int> byteValue(0, 255);
        std::vector<std::uint8_t> bytes(packedSize(digits));
        for (int n = 0; n < 20000; ++n) {
            // The first four rounds pin 0, 1, -1 and the largest value. Later ones shift a random
            // value right by up to 39 bits, so that short numbers with many leading zeros turn up
            // as well as full-width ones.
            const std::int64_t u =
                n < 4 ? std::vector<std::int64_t>{0, 1, -1, limit - 1}[static_cast<std::size_t>(n)]
                      : units(random) >> (n % 40);
            std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xAA}); // every byte is written
            encodePacked(u, digits, bytes);
            ASSERT_EQ(nibbleByNibble(bytes, digits), u);
            ASSERT_EQ(decodePacked(bytes, digits), u);
            // Decoding takes any non-zero sign nibble as minus, so the round trip alone would not
            // show which one was written. The encoder must write F for negatives and 0 otherwise.
            ASSERT_EQ(bytes[0] >> 4, u < 0 ? 0xF : 0);
            // Random bytes bring in sign nibbles and digits above 9 that the encoder does not
            // produce. Decoding must still match the reference.
            for (auto& byte : bytes) {
                byte = static_cast<std::uint8_t>(byteValue(random));
            }
            ASSERT_EQ(decodePacked(bytes, digits), nibbleByNibble(bytes, digits));
        }
    }
}

TEST(LoanRecord, FieldTableCoversTheRecord) {
    EXPECT_EQ(sizeof(LoanRecord::Bytes), 13769u);
    EXPECT_EQ(loanRecordFields().size(), 45u);
    // The array is 1560 elements of 6 bytes, 9360 in all, so it ends at 98 + 9360 = 9458, where
    // the payoff array starts.
    EXPECT_EQ(field("MOV:PMTARRAY").offset, 98u);
    EXPECT_EQ(field("MOV:PMTARRAY").size, 9360u);
    EXPECT_EQ(field("MOV:TITLEKEY").offset, 13718u);
    // One byte at 13768 brings the record to its full 13769 bytes.
    EXPECT_EQ(field("MOV:LISTBYSTARS").offset, 13768u);
}

// Each setter writes exactly its own bytes, at the table's offset, in the documented form.
TEST(LoanRecord, EachFieldLandsAtItsOffset) {
    // The bytes are the expected start of the field and may be shorter than it, as for the long
    // texts, where a few characters are enough.
    struct Case {
        const char* useName;
        std::function<void(LoanRecord&)> set;
        std::vector<std::uint8_t> bytes;
    };
    // The use names often differ from the setters: MOV:AUTHOR holds the annual rate and
    // MOV:LOCATION the amount. Binary integers are stored low byte first, so 360, which is 0x168,
    // becomes 68 01 00 00. Packed amounts run from the high digit down and hold hundredths, while
    // the rate has ten decimals.
    const std::vector<Case> cases = {
        {"MOV:PAYMENT",
         [](LoanRecord& r) { (void)r.setPayment(dec("-1234.56")); },
         {0xF0, 0, 0, 0x12, 0x34, 0x56}},
        {"MOV:PMI", [](LoanRecord& r) { (void)r.setPmi(dec("1")); }, {0, 0, 0, 0, 0x01, 0x00}},
        {"MOV:INSURANCE",
         [](LoanRecord& r) { (void)r.setInsurance(dec("0.07")); },
         {0, 0, 0, 0, 0, 0x07}},
        {"MOV:TAXES",
         [](LoanRecord& r) { (void)r.setTaxes(dec("3600")); },
         {0, 0, 0, 0x36, 0x00, 0x00}},
        {"MOV:BIWEEK", [](LoanRecord& r) { r.setBiweek(1); }, {1, 0}},
        {"MOV:BIMONTH", [](LoanRecord& r) { r.setBimonth(-2); }, {0xFE, 0xFF}},
        {"MOV:PAYCYCLE", [](LoanRecord& r) { r.setPayCycle("Weekly"); }, {'W', 'e', 'e', 'k'}},
        {"MOV:COMPOUND", [](LoanRecord& r) { r.setCompound("Annually"); }, {'A', 'n', 'n'}},
        {"MOV:PMTARRAY",
         [](LoanRecord& r) { (void)r.setPmtArray(1, dec("599.55")); },
         {0, 0, 0, 0x05, 0x99, 0x55}},
        {"MOV:PAYOFFARRAY", [](LoanRecord& r) { r.setPayoffArray(1, 258); }, {0x02, 0x01}},
        {"MOV:TITLE", [](LoanRecord& r) { r.setTitle("House"); }, {'H', 'o', 'u', 's', 'e', ' '}},
        {"MOV:PAYMENTCHANGED", [](LoanRecord& r) { r.setPaymentChanged(1); }, {1}},
        {"MOV:PAYOFF", [](LoanRecord& r) { r.setPayoffPeriod(360); }, {0x68, 0x01, 0, 0}},
        {"MOV:BUYDATE", [](LoanRecord& r) { r.setBuyDate("x"); }, {'x', ' '}},
        {"MOV:BUYPRICE",
         [](LoanRecord& r) { (void)r.setBuyPrice(dec("12.34")); },
         {0, 0, 0x12, 0x34}},
        {"MOV:GIVENTO", [](LoanRecord& r) { r.setGivenTo("g"); }, {'g'}},
        {"MOV:DATEGIVEN", [](LoanRecord& r) { r.setDateGiven("d"); }, {'d'}},
        {"MOV:CATEGORY", [](LoanRecord& r) { r.setTermYears(30); }, {30, 0}},
        {"MOV:AUTHOR",
         [](LoanRecord& r) { (void)r.setAnnualRate(dec("6.5")); },
         {0, 0, 0x06, 0x50, 0, 0, 0, 0}},
        {"MOV:REVIEW", [](LoanRecord& r) { r.setCompoundsPerYear(12); }, {12, 0}},
        {"MOV:LOCATION",
         [](LoanRecord& r) { (void)r.setAmount(dec("200000")); },
         {0, 0, 0, 0, 0x20, 0, 0, 0}},
        {"MOV:LENGTH", [](LoanRecord& r) { r.setPaymentsPerYear(26); }, {26, 0}},
        {"MOV:EDITION", [](LoanRecord& r) { (void)r.setExtraPayment(dec("50")); }, {0, 0, 0x50, 0}},
        {"MOV:VALUE", [](LoanRecord& r) { r.setFirstPaymentDate(72716); }, {0x0C, 0x1C, 0x01, 0}},
        {"MOV:ISBN", [](LoanRecord& r) { r.setTodayIndex(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"MOV:COPYDATE", [](LoanRecord& r) { r.setCopyDate("c"); }, {'c'}},
        {"MOV:PRINTDATE", [](LoanRecord& r) { r.setPrintDate("p"); }, {'p'}},
        {"MOV:CUSTOM1", [](LoanRecord& r) { r.setCustom1("1"); }, {'1'}},
        {"MOV:PUBLISHER", [](LoanRecord& r) { r.setPublisher("u"); }, {'u'}},
        {"MOV:CUSTOM2", [](LoanRecord& r) { r.setCustom2("2"); }, {'2'}},
        {"MOV:CONDITION", [](LoanRecord& r) { r.setCondition("o"); }, {'o'}},
        {"MOV:RATING", [](LoanRecord& r) { r.setRating("r"); }, {'r'}},
        {"MOV:LENTTO", [](LoanRecord& r) { r.setLentTo("l"); }, {'l'}},
        {"MOV:DATELENT", [](LoanRecord& r) { r.setDateLent("t"); }, {'t'}},
        {"MOV:GRAPHICFILE", [](LoanRecord& r) { r.setGraphicFile("f"); }, {'f'}},
        {"MOV:DELETED", [](LoanRecord& r) { r.setDeleted(1); }, {1}},
        {"MOV:CREATEDDATE", [](LoanRecord& r) { r.setCreatedDate(0x01020304); }, {4, 3, 2, 1}},
        {"MOV:CREATEDTIME", [](LoanRecord& r) { r.setCreatedTime(5); }, {5, 0, 0, 0}},
        {"MOV:CHANGEDDATE", [](LoanRecord& r) { r.setChangedDate(6); }, {6, 0, 0, 0}},
        {"MOV:CHANGEDTIME", [](LoanRecord& r) { r.setChangedTime(7); }, {7, 0, 0, 0}},
        {"MOV:AUTHORKEY", [](LoanRecord& r) { r.setRateKey("6.5 (House)"); }, {'6', '.', '5'}},
        {"MOV:STAR2KEY", [](LoanRecord& r) { r.setStar2Key("s"); }, {'s'}},
        {"MOV:STAR3KEY", [](LoanRecord& r) { r.setStar3Key("s"); }, {'s'}},
        {"MOV:TITLEKEY", [](LoanRecord& r) { r.setTitleKey("House (6.5)"); }, {'H', 'o'}},
        {"MOV:LISTBYSTARS", [](LoanRecord& r) { r.setListByStars(9); }, {9}},
    };
    // Ties the cases to the field table, so a field added there without a case here fails at once.
    ASSERT_EQ(cases.size(), loanRecordFields().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useName);
        const FieldInfo& f = field(c.useName);
        // A fresh record for each case keeps one setter's bytes from hiding or causing a
        // difference in the next.
        LoanRecord record;
        const LoanRecord before = record;
        c.set(record);
        EXPECT_EQ(slice(record, f.offset, c.bytes.size()), c.bytes);
        // Bytes outside the field must equal the copy taken before the call. This catches a setter
        // that runs into its neighbour even when the field's own bytes are right.
        for (std::size_t i = 0; i < LoanRecord::kSize; ++i) {
            if (i < f.offset || i >= f.offset + f.size) {
                ASSERT_EQ(record.bytes()[i], before.bytes()[i]) << "byte " << i;
            }
        }
    }
}

TEST(LoanRecord, ArraysAreIndexedFromOne) {
    LoanRecord record;
    (void)record.setPmtArray(1560, dec("1.23"));
    // Element k starts at 98 + 6 * (k - 1), so the last one fills bytes 9452 to 9457, just before
    // the payoff array.
    EXPECT_EQ(slice(record, 98 + 6 * 1559, 6), (std::vector<std::uint8_t>{0, 0, 0, 0, 0x01, 0x23}));
    EXPECT_EQ(record.pmtArray(1560), dec("1.23"));
    // The units are hundredths, so 1.23 reads as 123.
    EXPECT_EQ(record.pmtArrayUnits(1560), 123);
    record.setPayoffArray(1560, -1);
    // The last two-byte element is at 9458 + 3118 = 12576 and ends where the title begins. -1 is
    // stored as two FF bytes.
    EXPECT_EQ(slice(record, 9458 + 2 * 1559, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

TEST(LoanRecord, ClearedRecordHasBlankTextsAndZeroNumbers) {
    LoanRecord record;
    // Texts come back at full field width, so an empty title is 150 blanks and not an empty
    // string.
    EXPECT_EQ(record.title(), std::string(150, ' '));
    EXPECT_EQ(record.payCycle(), std::string(40, ' '));
    EXPECT_TRUE(record.payment().isZero());
    EXPECT_EQ(record.firstPaymentDate(), 0);
    EXPECT_EQ(record.created(), LoanRecord::StampGroup{});
}

TEST(LoanRecord, TextIsPaddedOrCut) {
    LoanRecord record;
    record.setRating("0123456789ABC");
    EXPECT_EQ(record.rating(), "0123456789");
    // The shorter text must also replace the tail of the earlier one. Without padding, "23456789"
    // would remain behind "ab".
    record.setRating("ab");
    EXPECT_EQ(record.rating(), "ab        ");
}

TEST(LoanRecord, StoreOverflowIsReported) {
    LoanRecord record;
    // The field has five digits before the point. A larger value returns false and leaves the
    // largest amount that fits, not the old value or the low digits.
    EXPECT_FALSE(record.setExtraPayment(dec("123456")));
    EXPECT_EQ(record.extraPayment(), dec("99999.99"));
    // The third decimal is dropped before the size is judged: 99999.994 becomes 99999.99, which
    // fits, so this store succeeds.
    EXPECT_TRUE(record.setExtraPayment(dec("99999.994")));
    EXPECT_EQ(record.extraPayment(), dec("99999.99"));
}

// A record of arbitrary bytes, odd sign nibbles included, keeps every byte that the program
// does not write when its used fields are read and rewritten.
TEST(LoanRecord, UnusedBytesSurviveRewritingUsedFields) {
    std::mt19937 random(99);
    LoanRecord::Bytes bytes;
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    LoanRecord record;
    record.setBytes(bytes);

    const LoanRecord original = record;
    // Read-and-write-back of fields with a role leaves them as they were when the value is
    // representable; overwrite them with fresh values instead, then compare everything else.
    (void)record.setPayment(dec("1264.14"));
    (void)record.setAnnualRate(dec("6.5"));
    (void)record.setAmount(dec("200000"));
    record.setTitle("House");
    record.setPayCycle("Monthly");
    record.setTermYears(30);
    record.setPayoffPeriod(360);
    for (int k = 1; k <= 1560; ++k) {
        (void)record.setPmtArray(k, dec("1264.14"));
    }
    // Offset and size of the fields set above, in the order of the calls. A setter added to this
    // test needs its range here, or its bytes count as damaged.
    const std::pair<std::size_t, std::size_t> written[] = {
        {0, 6}, {12829, 8}, {12839, 8}, {12578, 150}, {28, 40}, {12827, 2}, {12729, 4}, {98, 9360}};
    for (std::size_t i = 0; i < LoanRecord::kSize; ++i) {
        bool touched = false;
        for (const auto& [offset, size] : written) {
            // The ranges leave gaps that must survive. Bytes 12837 and 12838, for example, lie
            // between the rate and the amount.
            touched = touched || (i >= offset && i < offset + size);
        }
        if (!touched) {
            ASSERT_EQ(record.bytes()[i], original.bytes()[i]) << "byte " << i;
        }
    }
    // A byte copy is the whole record.
    LoanRecord copy;
    copy.setBytes(record.bytes());
    EXPECT_EQ(copy, record);
}

} // namespace
} // namespace quillon
