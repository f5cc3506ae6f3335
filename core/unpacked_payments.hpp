// SPDX-License-Identifier: GPL-3.0-or-later
// MOV:PMTARRAY as whole cents for the length of one calculation or pass. A pass reads every
// period's payment and writes many of them; doing that on the packed digits of the record
// cost more than the pass's own arithmetic. The copy is unpacked once, worked on, and packed
// back once: elements never written keep their bytes exactly as they were (a stray nibble
// included), written ones get exactly the bytes that writing them into the record gives.
#pragma once

#include "core/loan_record.hpp"

#include <array>
#include <cassert>
#include <cstdint>

namespace quillon {

class UnpackedPayments {
public:
    // Periods 1 .. last (at most 1560) as the record holds them.
    static UnpackedPayments read(const LoanRecord& mov, int last);
    // Periods 1 .. last (at most 1560) all written with `units`, as resetting the table does.
    static UnpackedPayments filled(int last, std::int64_t units);

    int last() const { return last_; }
    // Period k, 1 .. last().
    std::int64_t units(int k) const {
        assert(k >= 1 && k <= last_);
        return units_[index(k)];
    }
    void setUnits(int k, std::int64_t units) {
        assert(k >= 1 && k <= last_);
        units_[index(k)] = units;
        written_[index(k)] = true;
    }

    // Packs every element written since the copy was made into the record.
    void writeInto(LoanRecord& mov) const;

private:
    explicit UnpackedPayments(int last);
    static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }

    int last_;
    // Only elements 1 .. last_ are ever set or read.
    std::array<std::int64_t, LoanRecord::kPeriods> units_;
    std::array<bool, LoanRecord::kPeriods> written_{};
};

} // namespace quillon
