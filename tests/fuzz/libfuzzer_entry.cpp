// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer entry of one target, chosen by QUILLON_FUZZ_TARGET when the program is built.
#include "fuzz/fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillon::fuzz::QUILLON_FUZZ_TARGET::fuzzOne(data, size);
    return 0;
}
