// SPDX-License-Identifier: GPL-3.0-or-later
// Every kept fuzz input (the seed corpus and every input that ever failed) run once more
// through its target's entry point, so that a fault once fixed stays fixed. One test per file,
// named after its target, folder and file.
#include "fuzz/fuzz_targets.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quillon::fuzz {
namespace {

using EntryPoint = void (*)(const std::uint8_t*, std::size_t);

struct KeptInput {
    std::string target;
    EntryPoint entry;
    std::filesystem::path file;
};

// Names the input by its file in test output, not by its bytes.
void PrintTo(const KeptInput& input, std::ostream* out) {
    *out << input.file;
}

std::vector<KeptInput> keptInputs() {
    const std::filesystem::path root = QUILLON_FUZZ_INPUTS;
    const std::pair<const char*, EntryPoint> targets[] = {
        {"store", &store::fuzzOne},
        {"pictures", &pictures::fuzzOne},
        {"calculation", &calculation::fuzzOne},
        {"profiles", &profiles::fuzzOne},
    };
    std::vector<KeptInput> inputs;
    for (const auto& [target, entry] : targets) {
        for (const char* folder : {"corpus", "crashes"}) {
            const std::filesystem::path dir = root / target / folder;
            if (!std::filesystem::is_directory(dir)) {
                continue;
            }
            std::vector<std::filesystem::path> files;
            for (const auto& item : std::filesystem::directory_iterator(dir)) {
                if (item.is_regular_file() && item.path().filename() != ".gitkeep") {
                    files.push_back(item.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                inputs.push_back({target, entry, file});
            }
        }
    }
    return inputs;
}

std::string testName(const ::testing::TestParamInfo<KeptInput>& info) {
    const KeptInput& input = info.param;
    std::string name = input.target + "_" + input.file.parent_path().filename().string() + "_" +
                       input.file.filename().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzReplay : public ::testing::TestWithParam<KeptInput> {};

TEST_P(FuzzReplay, RunsCleanly) {
    const KeptInput& input = GetParam();
    std::ifstream in(input.file, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << input.file;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    try {
        input.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const FuzzFailure& failure) {
        FAIL() << input.file << ": " << failure.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzReplay, ::testing::ValuesIn(keptInputs()), testName);

} // namespace
} // namespace quillon::fuzz
