// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text file into a list of lines a slice at a time, so that a long file can be loaded
// between the events of a window: each slice takes lines until it has consumed about
// kSliceBytes bytes, and the share of the file read so far is kept as a whole percentage.
#pragma once

#include "store/error_state.hpp"
#include "store/text_file.hpp"

#include <QStringList>
#include <cstdint>
#include <string>

namespace quillon {

class SliceLoader {
public:
    // A slice ends with the line that brings its byte count to this limit, or at the end of
    // the file.
    static constexpr std::int32_t kSliceBytes = 20000;
    // Lines are kept as the list shows them: at most this many characters.
    static constexpr int kLineWidth = 255;

    // Opens `fileName` for reading only, from its start, and takes its size. On failure the
    // error says why (failed() is true) and the loader reads nothing.
    explicit SliceLoader(const std::string& fileName);

    const ErrorState& openError() const { return openError_; }
    bool isOpen() const { return !openError_.failed(); }

    // Size of the file in bytes, taken when it was opened.
    std::int64_t asciiFileSize() const { return asciiFileSize_; }
    // Bytes consumed by the lines read so far, line ends included.
    std::int64_t asciiBytesRead() const { return asciiBytesRead_; }

    // Appends the lines of the next slice to `queue`, each without its line end and its
    // trailing blanks, cut to kLineWidth characters. Returns true when the slice met the end of
    // the file or a read error: nothing more is to be read.
    bool readSlice(QStringList& queue);

    // Whole percentage of the file read, (bytes read / size) x 100 in decimal, truncated and
    // capped at 100.
    int percentRead() const;

    // Closes the file; nothing more is read.
    void close();

private:
    ErrorState openError_;
    TextFile file_;
    std::int64_t asciiFileSize_ = 0;
    std::int64_t asciiBytesRead_ = 0;
};

} // namespace quillon
