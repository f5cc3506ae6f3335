// SPDX-License-Identifier: GPL-3.0-or-later
// The payment table unpacked for a pass and packed back once: every byte of the record comes
// out as writing each element into the record as the pass goes did, stray bytes of elements
// never written included.
#include "core/calculate.hpp"
#include "core/schedule_pass.hpp"
#include "core/unpacked_payments.hpp"
#include "fixtures/loan_builder.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace quillon {
namespace {

constexpr std::size_t kPmtArrayOffset = 98;
constexpr std::size_t kPmtArrayBytes = std::size_t{6} * 1560;

// Bytes of elements first .. last set to random patterns, stray nibbles and signs included.
void scramble(LoanRecord& mov, std::mt19937_64& random, int first, int last) {
    LoanRecord::Bytes bytes = mov.bytes();
    std::uniform_int_distribution<int> byte(0, 255);
    for (int k = first; k <= last; ++k) {
        for (std::size_t i = 0; i < 6; ++i) {
            bytes[kPmtArrayOffset + 6 * static_cast<std::size_t>(k - 1) + i] =
                static_cast<std::uint8_t>(byte(random));
        }
    }
    mov.setBytes(bytes);
}

std::vector<std::uint8_t> pmtArrayBytes(const LoanRecord& mov) {
    const auto begin = mov.bytes().begin() + kPmtArrayOffset;
    return {begin, begin + kPmtArrayBytes};
}

TEST(UnpackedPayments, WritesExactlyWhatWritingEachElementWrites) {
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int> period(1, 1560);
    std::uniform_int_distribution<std::int64_t> cents(-99'999'999'999, 99'999'999'999);
    for (int round = 0; round < 200; ++round) {
        LoanRecord direct;
        scramble(direct, random, 1, 1560);
        const int last = round == 0 ? 0 : period(random);
        UnpackedPayments payments = UnpackedPayments::read(direct, last);
        ASSERT_EQ(payments.last(), last);
        for (int k = 1; k <= last; ++k) {
            ASSERT_EQ(payments.units(k), direct.pmtArrayUnits(k)) << k;
        }
        LoanRecord packed = direct;
        // Runs of one figure, as the passes write them, between single figures.
        const std::int64_t repeated = cents(random) >> (round % 36);
        for (int n = 0; n < last; ++n) {
            const int k = std::uniform_int_distribution<int>(1, last)(random);
            const std::int64_t value =
                n % 3 == 0 ? cents(random) >> (n % 40) : (n % 3 == 1 ? repeated : 0);
            direct.setPmtArrayUnits(k, value);
            payments.setUnits(k, value);
            ASSERT_EQ(payments.units(k), value);
        }
        payments.writeInto(packed);
        ASSERT_EQ(packed, direct) << "round " << round << ", last " << last;
    }
}

TEST(UnpackedPayments, AFilledTableIsTheResetTable) {
    for (const int last : {0, 1, 2, 359, 360, 1560}) {
        for (const std::int64_t units : {std::int64_t{0}, std::int64_t{126'481}, std::int64_t{-5},
                                         std::int64_t{99'999'999'999}}) {
            std::mt19937_64 random(static_cast<unsigned>(last));
            LoanRecord direct;
            scramble(direct, random, 1, 1560);
            LoanRecord packed = direct;
            for (int k = 1; k <= last; ++k) {
                direct.setPmtArrayUnits(k, units);
            }
            const UnpackedPayments payments = UnpackedPayments::filled(last, units);
            for (int k = 1; k <= last; ++k) {
                ASSERT_EQ(payments.units(k), units);
            }
            payments.writeInto(packed);
            EXPECT_EQ(packed, direct) << last << " " << units;

            WorkingStorage work;
            work.noPayments = last;
            work.payment.setUnits(units);
            LoanRecord reset = packed;
            scramble(reset, random, 1, 1560);
            LoanRecord expected = reset;
            for (int k = 1; k <= last; ++k) {
                expected.setPmtArrayUnits(k, units);
            }
            fillNewPmtTable(reset, work);
            EXPECT_EQ(reset, expected) << last << " " << units;
        }
    }
}

// The pass as it was written on the record itself: each period's payment read from and
// written to the packed field as it is reached.
CalcOutcome passOnTheRecord(LoanRecord& mov, WorkingStorage& work, int lastPeriod) {
    work.principalArray[1] = mov.amount().toReal();
    const int last = std::min(lastPeriod, kMaxPeriods);
    if (last < 2) {
        return CalcOutcome::done();
    }
    const double payment = work.payment.toReal();
    bool done = false;
    bool fits = true;
    for (int k = 2; k <= last; ++k) {
        work.principalArray[k] =
            work.principalArray[k - 1] * (work.interest + 1.0) - mov.pmtArray(k - 1).toReal();
        if (payment > work.principalArray[k]) {
            if (!done) {
                done = true;
                mov.setPayoffPeriod(k);
                fits = mov.setPmtArray(k, Decimal::fromReal(work.principalArray[k]));
            } else {
                mov.setPmtArrayUnits(k, 0);
                work.principalArray[k] = 0.0;
            }
        } else if (mov.pmtArray(k) < work.payment.value() && k >= work.oldPayoff) {
            mov.setPmtArrayUnits(k, work.payment.units());
        }
    }
    if (!fits) {
        return CalcOutcome::refused("final payment");
    }
    return std::isfinite(work.principalArray[last]) ? CalcOutcome::done()
                                                    : CalcOutcome::refused("balance");
}

struct PassCase {
    const char* cycle;
    int term;
    const char* extra;
};

// Loans with edits below and above the payment, lump sums, zeros, stray bytes and every kind
// of previous payoff period, walked both ways.
TEST(UnpackedPayments, ThePassLeavesTheRecordAsWalkingTheRecordDid) {
    const PassCase cases[] = {{"Monthly", 30, "0"},    {"Monthly", 15, "250"},
                              {"Weekly", 30, "0"},     {"Weekly", 30, "1"},
                              {"Bi-Weekly", 10, "40"}, {"Bi-Monthly: 1/2 monthly payment", 30, "0"},
                              {"Annually", 30, "0"},   {"Monthly", 1, "0"}};
    std::mt19937_64 random(23);
    for (const PassCase& loan : cases) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(loan.cycle) + " round " + std::to_string(round));
            LoanRecord mov;
            testing::fill(mov, {.term = loan.term, .cycle = loan.cycle, .extra = loan.extra});
            WorkingStorage work;
            ASSERT_TRUE(calculate(mov, work, testing::fixedToday()).ok());
            const int n = work.noPayments;
            std::uniform_int_distribution<int> period(1, n);
            const std::int64_t payment = work.payment.units();
            for (int edit = 0; edit < round % 8; ++edit) {
                const int k = period(random);
                switch (edit % 4) {
                case 0:
                    mov.setPmtArrayUnits(k, payment / 2);
                    break;
                case 1:
                    mov.setPmtArrayUnits(k, payment * 40); // a lump sum
                    break;
                case 2:
                    mov.setPmtArrayUnits(k, 0);
                    break;
                default:
                    scramble(mov, random, k, k);
                }
            }
            // Elements past the schedule are never read or written: their bytes stay.
            scramble(mov, random, std::min(n + 1, 1560), 1560);
            work.oldPayoff = std::uniform_int_distribution<int>(0, n + 5)(random);
            const int last = round % 5 == 4 ? 360 : n;

            LoanRecord walked = mov;
            WorkingStorage walkedWork = work;
            const CalcOutcome pass = schedulePass(mov, work, last);
            const CalcOutcome reference = passOnTheRecord(walked, walkedWork, last);
            ASSERT_EQ(pass.ok(), reference.ok());
            ASSERT_EQ(pmtArrayBytes(mov), pmtArrayBytes(walked));
            ASSERT_EQ(mov, walked);
            for (int k = 1; k <= 1561; ++k) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(work.principalArray[k]),
                          std::bit_cast<std::uint64_t>(walkedWork.principalArray[k]))
                    << k;
            }

            // The calculation resets or keeps the table and walks it: the same bytes again.
            LoanRecord again = mov;
            if (round % 2 == 0) {
                again.setPaymentUnits(0);
            }
            LoanRecord expected = again;
            WorkingStorage expectedWork = work;
            // A stray byte can make a final payment too large for its field: the
            // calculation then refuses with the schedule as the pass left it.
            const bool calculated = calculate(again, work, testing::fixedToday()).ok();
            if (round % 2 == 0) {
                for (int k = 1; k <= n; ++k) {
                    expected.setPmtArrayUnits(k, work.payment.units());
                }
            }
            expected.setPaymentUnits(work.payment.units());
            expected.setPayoffPeriod(n);
            ASSERT_EQ(passOnTheRecord(expected, expectedWork, n).ok(), calculated);
            ASSERT_EQ(pmtArrayBytes(again), pmtArrayBytes(expected));
            EXPECT_EQ(again.payoffPeriod(), expected.payoffPeriod());
        }
    }
}

} // namespace
} // namespace quillon
