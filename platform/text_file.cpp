// Text files over POSIX descriptors, with a buffer each way.
#include "platform/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

// Writes or reads a text file through one descriptor and one buffer, whose meaning depends on the
// direction. When writing, lines collect in the buffer until it reaches this size, and flush()
// empties it; size() and close() flush as well. When reading, the buffer holds bytes fetched but
// not yet handed out, starting at readPos_, and grows by this size per read. Public operations
// that change the file's state pass through fail() or succeed(), so the recorded error belongs to
// the latest one and must be copied before another call.
constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

TextFile::~TextFile() {
    close();
}

bool TextFile::fail(int systemCode) {
    error_ =
        ErrorState{fileSystemErrorCode, "File System Error", systemCode, std::strerror(systemCode)};
    return false;
}

bool TextFile::succeed() {
    error_ = ErrorState{};
    return true;
}

// Only spaces are trimmed, not tabs. "ab  " becomes 4 bytes, and an empty or all-space text
// becomes the 2 bytes of CR LF.
std::string TextFile::lineBytes(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    std::string bytes(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
    bytes += "\r\n";
    return bytes;
}

bool TextFile::create(const std::filesystem::path& name) {
    // A file still open is finished first; if its last lines cannot be written, the new one is not
    // touched and the error is that of the old file.
    if (isOpen() && !close()) {
        return false;
    }
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(errno);
    }
    // Lock before truncating, so that a file another writer holds keeps its content. Devices
    // and pipes (/dev/stdout) are written as they are.
    struct stat info {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0 ||
        (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)) {
        // Saved first, because the close that follows may overwrite errno.
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    fd_ = fd;
    writing_ = true;
    buffer_.clear();
    return succeed();
}

bool TextFile::appendLine(std::string_view text) {
    if (!isOpen() || !writing_) {
        return fail(EBADF);
    }
    buffer_ += lineBytes(text);
    if (buffer_.size() >= kBufferSize) {
        return flush();
    }
    return succeed();
}

bool TextFile::flush() {
    std::size_t written = 0;
    // A write may take only part of the buffer, so the loop goes on from what was accepted; an
    // interrupted call is simply repeated.
    while (written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            // The unwritten rest is dropped, so a later close() does not try it again.
            buffer_.clear();
            return fail(code);
        }
        written += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return succeed();
}

bool TextFile::openForReading(const std::filesystem::path& name) {
    if (isOpen() && !close()) {
        return false;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno);
    }
    fd_ = fd;
    writing_ = false;
    buffer_.clear();
    readPos_ = 0;
    atEnd_ = false;
    return succeed();
}

std::int64_t TextFile::size() {
    if (!isOpen()) {
        fail(EBADF);
        return -1;
    }
    // Lines still in the buffer are not yet in the file and would be missing from the count.
    if (writing_ && !flush()) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        fail(errno);
        return -1;
    }
    succeed();
    return static_cast<std::int64_t>(info.st_size);
}

ReadStatus TextFile::readLine(TextLine& line) {
    if (!isOpen() || writing_) {
        fail(EBADF);
        return ReadStatus::Failed;
    }
    for (;;) {
        const std::size_t newline = buffer_.find('\n', readPos_);
        // Without a newline, the rest counts as a line only once the file has ended. "ab\r\ncd"
        // gives "ab" with 4 bytes, then "cd" with 2.
        if (newline != std::string::npos || (atEnd_ && readPos_ < buffer_.size())) {
            const std::size_t end = newline != std::string::npos ? newline + 1 : buffer_.size();
            std::size_t textEnd = newline != std::string::npos ? newline : end;
            // The first test keeps an empty line from looking at the byte before its own start. A
            // CR at the end of the file without LF stays in the text.
            if (textEnd > readPos_ && buffer_[textEnd - 1] == '\r' &&
                newline != std::string::npos) {
                --textEnd;
            }
            line.text.assign(buffer_, readPos_, textEnd - readPos_);
            line.bytes = static_cast<std::int64_t>(end - readPos_);
            readPos_ = end;
            succeed();
            return ReadStatus::Line;
        }
        if (atEnd_) {
            succeed();
            return ReadStatus::End;
        }
        // Drops the lines already returned and keeps the unfinished one at the front, so a line
        // longer than one read is joined across several.
        buffer_.erase(0, readPos_);
        readPos_ = 0;
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + kBufferSize);
        ssize_t n = 0;
        do {
            n = ::read(fd_, buffer_.data() + kept, kBufferSize);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            const int code = errno;
            // Cuts off the zero bytes added for the read, which would otherwise pass for text.
            buffer_.resize(kept);
            fail(code);
            return ReadStatus::Failed;
        }
        buffer_.resize(kept + static_cast<std::size_t>(n));
        // The loop runs once more after the end is seen, to deliver a last line that has no
        // newline.
        atEnd_ = n == 0;
    }
}

bool TextFile::close() {
    if (!isOpen()) {
        return succeed();
    }
    bool ok = true;
    int code = 0;
    if (writing_ && !flush()) {
        ok = false;
        code = error_.systemCode;
    }
    // The descriptor is closed even after a failed flush, but the flush error, being the earlier
    // one, is the one reported.
    if (::close(fd_) != 0 && ok) {
        ok = false;
        code = errno;
    }
    fd_ = -1;
    writing_ = false;
    buffer_.clear();
    return ok ? succeed() : fail(code);
}

ErrorState writeTextFile(const std::filesystem::path& name, const std::vector<std::string>& lines) {
    TextFile file;
    if (!file.create(name)) {
        return file.error();
    }
    for (const std::string& line : lines) {
        if (!file.appendLine(line)) {
            // Copied now because close() records its own outcome over it.
            ErrorState error = file.error();
            file.close();
            return error;
        }
    }
    file.close();
    return file.error();
}

} // namespace quillon
