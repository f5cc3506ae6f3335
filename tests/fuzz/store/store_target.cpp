// SPDX-License-Identifier: GPL-3.0-or-later
// A portfolio file of any content, opened read-only as a file from elsewhere is, and read
// through: every open either refuses the file or gives records that read the same by their
// position, in increasing positions, each with a home value that is not negative (0 for none).
#include "fixtures/temporary_folder.hpp"
#include "fuzz/fuzz_targets.hpp"
#include "store/record_store.hpp"

#include <filesystem>
#include <fstream>

namespace quillon::fuzz::store {

namespace {

// One folder for the whole run; each input replaces the file in it.
const std::filesystem::path& inputFile() {
    static const testing::TemporaryFolder folder("quillon-fuzz-store");
    static const std::filesystem::path path = folder.path() / "input.tvq";
    return path;
}

void writeInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::error_code ignored;
    // A journal left beside the file would make SQLite take it for an interrupted commit.
    std::filesystem::remove(path.string() + "-journal", ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzzCheck(static_cast<bool>(out.flush()), "the input file is written");
}

} // namespace

void fuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& path = inputFile();
    writeInput(path, data, size);

    RecordStore portfolio;
    if (!portfolio.openReadOnly(path).ok()) {
        return;
    }
    LoanRecord record;
    RecordPosition previous = 0;
    while (portfolio.readNext(record).ok()) {
        const RecordPosition position = portfolio.currentPosition();
        // A damaged table can hand back a position already passed, and a walk that goes back
        // never ends: the store must refuse it rather than return it.
        fuzzCheck(position > previous, "positions read in order increase");
        previous = position;
        LoanRecord again;
        fuzzCheck(portfolio.read(position, again).ok(), "a record read in order reads by position");
        fuzzCheck(again == record, "a record reads the same by its position");
        HomeValue homeValue;
        fuzzCheck(portfolio.readHomeValue(position, homeValue).ok(),
                  "a record read in order has a home value or none");
        fuzzCheck(homeValue.units() >= 0, "a home value is never negative");
    }
    fuzzCheck(portfolio.close().ok(), "a read-only portfolio closes");
}

} // namespace quillon::fuzz::store
