// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text files, line by line: amort.txt is created and written through this layer, and the
// report viewer reads it back with the bytes each line took. Every other file the program
// writes whole (a CSV export, a chart's image) is written the same way. POSIX files, no
// toolkit needed.
//
// Every operation records its outcome in error(): code 0 when it succeeded, otherwise
// fileSystemErrorCode with the file system's errno and text (the file layer's own text is
// "File System Error").
#pragma once

#include "store/error_state.hpp"
#include "store/file_replacement.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct TextLine {
    std::string text;   // without its line end (LF, or CR LF)
    std::int64_t bytes; // what the line took in the file, its line end included
};

enum class ReadStatus { Line, End, Failed };

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Creates the file, replacing one of that name, and opens it for writing. A regular file
    // is written as a new file in the same folder that takes the name at close(), so until
    // then, and after any failure, the name keeps the earlier file whole; a replaced file keeps
    // its mode, a new one follows the umask. While an existing file is being replaced it is
    // locked, and another writer through this layer is refused ("another program is writing
    // NAME"); readers are not held up. Devices and FIFOs (/dev/null) are written in place and
    // not locked; a FIFO that nobody reads is refused at once ("nothing is reading NAME").
    // A symbolic link is written through only when it ends at a device or a FIFO, or at a file
    // the program holds open through the kernel's link for it (/dev/stdout, /proc/self/fd/1,
    // appended to); any other link is replaced, never followed, wherever it lies.
    [[nodiscard]] bool create(const std::filesystem::path& name);
    // Appends the text without its trailing blanks, followed by CR LF. Lines are buffered: a
    // failure of the file system may be reported by a later append or by close().
    [[nodiscard]] bool appendLine(std::string_view text);
    // Appends the bytes as they are, buffered as the lines are.
    [[nodiscard]] bool appendBytes(std::string_view bytes);

    // Opens an existing file for reading from its start.
    [[nodiscard]] bool openForReading(const std::filesystem::path& name);
    // The size of the open file in bytes; -1 when it cannot be had.
    std::int64_t size();
    // The next line. A last line without a line end is still a line; End after the last.
    [[nodiscard]] ReadStatus readLine(TextLine& line);

    // Writes what is buffered and closes the file; a new file then takes its name, unless a
    // write failed, when it is removed and the failure reported. Closing a file that is not
    // open succeeds.
    [[nodiscard]] bool close();
    // Closes a file being written without putting it in place: the earlier file stays.
    void discard();
    bool isOpen() const { return fd_ >= 0; }

    // The outcome of the last operation.
    const ErrorState& error() const { return error_; }

    // The bytes a line takes in the file: the text without trailing blanks, then CR LF.
    static std::string lineBytes(std::string_view text);

private:
    bool fail(int systemCode);
    // A failure told in words of its own rather than the system's text for the code.
    bool failWith(int systemCode, std::string text);
    bool succeed();
    bool flush();
    // With `anyFile` the name may be a regular file too (one already open, see create).
    bool createInPlace(const std::filesystem::path& name, bool anyFile);
    bool createByReplacing(const std::filesystem::path& name);

    int fd_ = -1;
    bool writing_ = false;
    bool inPlace_ = false;
    int writeFailure_ = 0; // the first write's errno that failed since create
    FileReplacement replacement_;
    std::string buffer_;
    std::size_t readPos_ = 0;
    bool atEnd_ = false;
    ErrorState error_;
};

// Creates or replaces `name` with the given lines (each as appendLine writes it). Returns the
// outcome; on failure a regular file keeps its earlier content (a device may have had part of
// the lines).
[[nodiscard]] ErrorState writeTextFile(const std::filesystem::path& name,
                                       const std::vector<std::string>& lines);
// Creates or replaces `name` with exactly `bytes`, as writeTextFile does with lines.
[[nodiscard]] ErrorState writeWholeFile(const std::filesystem::path& name, std::string_view bytes);

} // namespace quillon
