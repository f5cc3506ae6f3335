// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text file a slice at a time (see slice_loader.hpp).
#include "viewer/slice_loader.hpp"

#include "core/decimal.hpp"
#include "core/fixed_text.hpp"

namespace quillon {

SliceLoader::SliceLoader(const std::string& fileName) {
    if (!file_.openForReading(fileName)) {
        openError_ = file_.error();
        return;
    }
    asciiFileSize_ = file_.size();
    if (asciiFileSize_ < 0) {
        openError_ = file_.error();
        (void)file_.close(); // a file opened for reading has nothing to lose at its close
        asciiFileSize_ = 0;
    }
}

bool SliceLoader::readSlice(QStringList& queue) {
    std::int64_t asciiBytesThisCycle = 0;
    while (asciiBytesThisCycle < kSliceBytes) {
        TextLine line;
        if (file_.readLine(line) != ReadStatus::Line) {
            return true;
        }
        const std::int64_t asciiBytesThisRead = line.bytes;
        asciiBytesThisCycle += asciiBytesThisRead;
        asciiBytesRead_ += asciiBytesThisRead;
        const std::string_view text =
            trimmedRight(std::string_view(line.text).substr(0, kLineWidth));
        queue.append(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    return false;
}

int SliceLoader::percentRead() const {
    if (asciiFileSize_ <= 0) {
        return 100;
    }
    const Decimal share = Decimal::fromInteger(asciiBytesRead_) /
                          Decimal::fromInteger(asciiFileSize_) * Decimal::fromInteger(100);
    const Decimal whole = share.truncated();
    if (whole > Decimal::fromInteger(100)) {
        return 100;
    }
    return static_cast<int>(whole.toUnits(0).value_or(100));
}

void SliceLoader::close() {
    (void)file_.close(); // a file opened for reading has nothing to lose at its close
}

} // namespace quillon
