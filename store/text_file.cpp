// SPDX-License-Identifier: GPL-3.0-or-later
// Text files over POSIX descriptors, with a buffer each way.
#include "store/text_file.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace quillon {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

// How a name is written: replaced by a new file, or opened where it is.
enum class Writing {
    Replaced,
    // A device or a FIFO, or a link that ends at one: should the name be a regular file by
    // the time it is opened, it is replaced after all.
    InPlace,
    // A file the process already holds open, reached through the kernel's link for it
    // (/proc/self/fd/1, which /dev/stdout names): whatever the shell opened as the output.
    InPlaceAsOpened,
};

constexpr int kMostLinks = 40; // as the kernel follows

bool isDeviceOrFifo(mode_t mode) {
    return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode);
}

// Whether `name` is the kernel's link for one of this process's own descriptors
// (/proc/self/fd/N, /proc/thread-self/fd/N): no one else can make or change such a link, and
// it names a file the process holds open, usually one the shell opened for it. Another
// process's descriptors are not this program's to write.
bool isOwnDescriptorLink(const std::filesystem::path& name) {
    const std::filesystem::path folder = name.parent_path();
    struct statfs info {};
    if (folder.empty() || ::statfs(folder.c_str(), &info) != 0 ||
        static_cast<unsigned long>(info.f_type) != PROC_SUPER_MAGIC) {
        return false;
    }
    std::error_code error;
    const std::string resolved = std::filesystem::canonical(folder, error).string();
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (error || !resolved.starts_with(own) || !resolved.ends_with("/fd")) {
        return false;
    }
    const std::string_view within = std::string_view(resolved).substr(own.size());
    if (within == "fd") {
        return true;
    }
    // task/TID/fd
    return within.starts_with("task/") && within.size() > 8 &&
           within.substr(5, within.size() - 8).find_first_not_of("0123456789") ==
               std::string_view::npos;
}

// Decided by what the name itself is: a device or a FIFO is written where it is, a regular
// file (or nothing) is replaced. A symbolic link is followed link by link: when the chain ends
// at a device or a FIFO, or reaches the kernel's link for a descriptor of this process, the
// name is written in place; otherwise (a file of the user's, a dangling link) the link itself is
// replaced, wherever it was put, so a link planted in a shared folder such as /dev/shm never
// sends the table into a file it points at.
Writing writingOf(const std::filesystem::path& name) {
    std::filesystem::path at = name;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            return Writing::Replaced;
        }
        if (!S_ISLNK(info.st_mode) && link == 0) {
            // The name itself: anything but a file or a folder is written where it is.
            return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) ? Writing::Replaced
                                                                  : Writing::InPlace;
        }
        if (!S_ISLNK(info.st_mode)) {
            return isDeviceOrFifo(info.st_mode) ? Writing::InPlace : Writing::Replaced;
        }
        if (isOwnDescriptorLink(at)) {
            return Writing::InPlaceAsOpened;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return Writing::Replaced;
        }
        target.resize(static_cast<std::size_t>(length));
        at = target.front() == '/' ? std::filesystem::path(target) : at.parent_path() / target;
    }
    return Writing::Replaced;
}

// While it lives, a FIFO whose reader went away fails a write with EPIPE instead of ending the
// program with SIGPIPE; a signal raised meanwhile is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHeld() {
        if (!pendingBefore_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool pendingBefore_ = false;
};

} // namespace

TextFile::~TextFile() {
    (void)close(); // whoever cared about the outcome closed the file before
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

std::string TextFile::lineBytes(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    std::string bytes(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
    bytes += "\r\n";
    return bytes;
}

bool TextFile::failWith(int systemCode, std::string text) {
    error_ = ErrorState{fileSystemErrorCode, "File System Error", systemCode, std::move(text)};
    return false;
}

bool TextFile::create(const std::filesystem::path& name) {
    if (isOpen() && !close()) {
        return false;
    }
    switch (writingOf(name)) {
    case Writing::InPlace:
        return createInPlace(name, false);
    case Writing::InPlaceAsOpened:
        return createInPlace(name, true);
    case Writing::Replaced:
        break;
    }
    return createByReplacing(name);
}

bool TextFile::createInPlace(const std::filesystem::path& name, bool anyFile) {
    // Without O_NONBLOCK opening a FIFO would wait for a reader for ever. O_APPEND leaves the
    // content of a regular file reached through /dev/stdout to the shell that opened it.
    // Opening changes nothing: no file is created or cut.
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return code == ENXIO ? failWith(code, "nothing is reading " + name.string()) : fail(code);
    }
    // The name may have been changed since it was looked at: a link retargeted at a file of
    // the user's is replaced like any other.
    struct stat info {};
    if (!anyFile && (::fstat(fd, &info) != 0 || !isDeviceOrFifo(info.st_mode))) {
        ::close(fd);
        return createByReplacing(name);
    }
    // A reader is there: from now on writes wait for it like any other writer's.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    fd_ = fd;
    writing_ = true;
    inPlace_ = true;
    writeFailure_ = 0;
    buffer_.clear();
    return succeed();
}

bool TextFile::createByReplacing(const std::filesystem::path& name) {
    if (nameKind(name) == NameKind::Directory) {
        return fail(EISDIR);
    }
    constexpr mode_t kNewFileMode = 0666; // less the umask, as any new file
    if (const int code = replacement_.begin(name, kNewFileMode); code != 0) {
        return code == EWOULDBLOCK ? failWith(code, "another program is writing " + name.string())
                                   : fail(code);
    }
    fd_ = replacement_.takeDescriptor();
    writing_ = true;
    inPlace_ = false;
    writeFailure_ = 0;
    buffer_.clear();
    return succeed();
}

bool TextFile::appendLine(std::string_view text) {
    return appendBytes(lineBytes(text));
}

bool TextFile::appendBytes(std::string_view bytes) {
    if (!isOpen() || !writing_) {
        return fail(EBADF);
    }
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) {
        return flush();
    }
    return succeed();
}

bool TextFile::flush() {
    const std::optional<PipeSignalHeld> held =
        inPlace_ ? std::optional<PipeSignalHeld>(std::in_place) : std::nullopt;
    std::size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            buffer_.clear();
            writeFailure_ = code;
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
        if (newline != std::string::npos || (atEnd_ && readPos_ < buffer_.size())) {
            const std::size_t end = newline != std::string::npos ? newline + 1 : buffer_.size();
            std::size_t textEnd = newline != std::string::npos ? newline : end;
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
            buffer_.resize(kept);
            fail(code);
            return ReadStatus::Failed;
        }
        buffer_.resize(kept + static_cast<std::size_t>(n));
        atEnd_ = n == 0;
    }
}

bool TextFile::close() {
    if (!isOpen()) {
        return succeed();
    }
    int code = 0;
    if (writing_ && !flush()) {
        code = error_.systemCode;
    }
    // Once a write failed the new file is incomplete, whatever later writes did.
    if (code == 0 && writeFailure_ != 0) {
        code = writeFailure_;
    }
    const bool replacing = writing_ && !inPlace_;
    // The new file's content is on disk before its name replaces the old one.
    if (code == 0 && replacing && ::fsync(fd_) != 0) {
        code = errno;
    }
    if (::close(fd_) != 0 && code == 0) {
        code = errno;
    }
    fd_ = -1;
    writing_ = false;
    inPlace_ = false;
    buffer_.clear();
    if (replacing) {
        if (code == 0) {
            code = replacement_.commit(true);
        } else {
            replacement_.abandon();
        }
    }
    return code == 0 ? succeed() : fail(code);
}

void TextFile::discard() {
    if (!isOpen()) {
        return;
    }
    ::close(fd_);
    fd_ = -1;
    writing_ = false;
    inPlace_ = false;
    buffer_.clear();
    replacement_.abandon();
}

namespace {

template <typename Append>
ErrorState writeFile(const std::filesystem::path& name, const Append& append) {
    TextFile file;
    if (!file.create(name)) {
        return file.error();
    }
    if (!append(file)) {
        ErrorState error = file.error();
        file.discard();
        return error;
    }
    (void)file.close(); // its outcome is the file's error state, returned here
    return file.error();
}

} // namespace

ErrorState writeTextFile(const std::filesystem::path& name, const std::vector<std::string>& lines) {
    return writeFile(name, [&lines](TextFile& file) {
        for (const std::string& line : lines) {
            if (!file.appendLine(line)) {
                return false;
            }
        }
        return true;
    });
}

ErrorState writeWholeFile(const std::filesystem::path& name, std::string_view bytes) {
    return writeFile(name, [bytes](TextFile& file) { return file.appendBytes(bytes); });
}

} // namespace quillon
