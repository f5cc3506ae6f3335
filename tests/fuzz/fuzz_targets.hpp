// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' entry points. Each takes one input of any bytes and length, runs it
// through the code under test and throws FuzzFailure when a property that must hold for every
// input does not; faults the sanitizers see stop the process. The libFuzzer programs and the
// replay of the kept inputs in the test suite call these same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace quillon::fuzz {

struct FuzzFailure : std::logic_error {
    using std::logic_error::logic_error;
};

inline void fuzzCheck(bool holds, const char* property) {
    if (!holds) {
        throw FuzzFailure(property);
    }
}

namespace store {
// The input as a portfolio file: opened read-only, every record read in physical order and
// read again by its position.
void fuzzOne(const std::uint8_t* data, std::size_t size);
} // namespace store

namespace pictures {
// The input as a picture (one of those in use, or any text) and a typed entry: the decimal
// parser, every parse and format of the picture, and the formats of raw numbers.
void fuzzOne(const std::uint8_t* data, std::size_t size);
} // namespace pictures

namespace calculation {
// The input as a loan record (13769 bytes, shorter inputs completed from a cleared record;
// one more byte chooses the yearly form): calculated, then through the amortization table.
void fuzzOne(const std::uint8_t* data, std::size_t size);
} // namespace calculation

namespace profiles {
// The input as a profile file's text and keys of ours set in it (a section, one to three keys
// and their values): each value set reads back, and every other byte of the text is kept.
void fuzzOne(const std::uint8_t* data, std::size_t size);
} // namespace profiles

} // namespace quillon::fuzz
