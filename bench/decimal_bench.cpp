// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the decimal working form: arithmetic, the two conversions, the packed codec.
#include "core/decimal.hpp"
#include "core/packed_decimal.hpp"

#include <array>
#include <benchmark/benchmark.h>

namespace {

using quillon::Decimal;

// Both operands are parsed during static initialization, before main runs, so no benchmark times
// the parsing. They are shared and const, so no run can alter another's input.
const Decimal a = *Decimal::parse("200000.00");
// One month's share of 6.5 % a year, 0.065 / 12, kept to many digits so the arithmetic meets a
// long fraction.
const Decimal b = *Decimal::parse("0.0054166666666666666666666666667");

void BM_DecimalAdd(benchmark::State& state) {
    for (auto _ : state) {
        // DoNotOptimize makes the unused sum count as used; without it the compiler could drop the
        // addition and time an empty loop.
        benchmark::DoNotOptimize(a + b);
    }
}
BENCHMARK(BM_DecimalAdd);

void BM_DecimalMultiply(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(a * b);
    }
}
BENCHMARK(BM_DecimalMultiply);

void BM_DecimalDivide(benchmark::State& state) {
    // Built before the loop so only the division is timed; 200000 / 12 = 16666.66... never
    // terminates, so the quotient has to be cut off.
    const Decimal twelve = Decimal::fromInteger(12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a / twelve);
    }
}
BENCHMARK(BM_DecimalDivide);

void BM_DecimalToReal(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.toReal());
    }
}
BENCHMARK(BM_DecimalToReal);

void BM_RealFromUnits(benchmark::State& state) {
    for (auto _ : state) {
        // Starts from a scaled integer, 126414 with two decimals for 1264.14, and needs no
        // Decimal.
        benchmark::DoNotOptimize(quillon::realFromUnits(126414, 2));
    }
}
BENCHMARK(BM_RealFromUnits);

void BM_DecimalFromReal(benchmark::State& state) {
    // 1264.1366 has no exact binary form, so the conversion starts from a nearby double.
    double x = 1264.1366;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Decimal::fromReal(x));
    }
}
BENCHMARK(BM_DecimalFromReal);

void BM_PackedDecode(benchmark::State& state) {
    // Six bytes are twelve half-bytes: room for 11 digits and a sign.
    const std::array<std::uint8_t, 6> bytes{0xF0, 0x00, 0x00, 0x12, 0x34, 0x56};
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillon::decodePacked(bytes, 11));
    }
}
BENCHMARK(BM_PackedDecode);

void BM_PackedEncode(benchmark::State& state) {
    std::array<std::uint8_t, 6> bytes{};
    for (auto _ : state) {
        quillon::encodePacked(-123456, 11, bytes);
        // The result lands in the array, so the array is what must be kept alive; each pass
        // overwrites it.
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PackedEncode);

} // namespace

BENCHMARK_MAIN();
