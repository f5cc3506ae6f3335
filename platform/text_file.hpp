// Plain text files, line by line: amort.txt is created and written through this layer, and the
// report viewer reads it back with the bytes each line took. POSIX files, no toolkit needed.
//
// Every operation records its outcome in error(): code 0 when it succeeded, otherwise
// fileSystemErrorCode with the file system's errno and text (the file layer's own text is
// "File System Error").
#pragma once

#include "platform/error_state.hpp"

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

    // Creates the file, replacing one of that name (its old content is lost), and opens it for
    // writing. While it is open for writing, another process creating it through this layer
    // is refused (an advisory lock); readers are not held up.
    bool create(const std::filesystem::path& name);
    // Appends the text without its trailing blanks, followed by CR LF. Lines are buffered: a
    // failure of the file system may be reported by a later append or by close().
    bool appendLine(std::string_view text);

    // Opens an existing file for reading from its start.
    bool openForReading(const std::filesystem::path& name);
    // The size of the open file in bytes; -1 when it cannot be had.
    std::int64_t size();
    // The next line. A last line without a line end is still a line; End after the last.
    ReadStatus readLine(TextLine& line);

    // Writes what is buffered and closes the file. Closing a file that is not open succeeds.
    bool close();
    bool isOpen() const { return fd_ >= 0; }

    // The outcome of the last operation.
    const ErrorState& error() const { return error_; }

    // The bytes a line takes in the file: the text without trailing blanks, then CR LF.
    static std::string lineBytes(std::string_view text);

private:
    bool fail(int systemCode);
    bool succeed();
    bool flush();

    int fd_ = -1;
    bool writing_ = false;
    std::string buffer_;
    std::size_t readPos_ = 0;
    bool atEnd_ = false;
    ErrorState error_;
};

// Creates or replaces `name` with the given lines (each as appendLine writes it). Returns the
// outcome; on failure the file may hold part of the lines.
ErrorState writeTextFile(const std::filesystem::path& name, const std::vector<std::string>& lines);

} // namespace quillon
