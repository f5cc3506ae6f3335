// Portfolio file descriptor, write lock and atomic replacement.
#include "platform/store_file.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

StoreStatus lastErrno() {
    return StoreStatus::fromErrno(errno);
}

// Makes the directory entry of a renamed file durable.
StoreStatus syncDirectory(const std::filesystem::path& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastErrno();
    }
    const StoreStatus status = ::fsync(fd) == 0 ? StoreStatus{} : lastErrno();
    ::close(fd);
    return status;
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name(".");
    name.append(target.filename().string());
    name.append(".new-");
    name.append(std::to_string(::getpid()));
    name.push_back('-');
    name.append(std::to_string(counter++));
    std::filesystem::path path = target;
    path.replace_filename(name);
    return path;
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Moves `from` onto `to`; without `replace` an existing `to` makes it fail with EEXIST.
int moveInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    if (replace) {
        return ::rename(from.c_str(), to.c_str());
    }
    const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The file system cannot refuse by itself: a link cannot replace either.
        if (::link(from.c_str(), to.c_str()) != 0) {
            return -1;
        }
        ::unlink(from.c_str());
        return 0;
    }
    return result;
}

} // namespace

StoreStatus StoreFile::open(const std::filesystem::path& path, Access access) {
    close();
    // Opening a FIFO waits for its other end, and a device may do anything on open: what is
    // not a regular file is refused before it is opened. O_NONBLOCK covers a name changed in
    // between; the descriptor is checked again below.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return lastErrno();
    }
    if (!S_ISREG(info.st_mode)) {
        return {StoreError::NotAPortfolio};
    }
    const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        return lastErrno();
    }
    if (::fstat(fd, &info) != 0) {
        const StoreStatus status = lastErrno();
        ::close(fd);
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {StoreError::NotAPortfolio};
    }
    if (access == Access::ReadWrite && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const StoreStatus status = lastErrno();
        ::close(fd);
        return status;
    }
    fd_ = fd;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return {};
}

void StoreFile::close() {
    if (fd_ >= 0) {
        ::close(fd_); // also releases the flock
        fd_ = -1;
    }
}

StoreStatus StoreFile::readStart(std::size_t size, std::vector<std::uint8_t>& bytes) const {
    bytes.assign(size, 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastErrno();
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return {};
}

StoreStatus StoreFile::size(std::int64_t& bytes) const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        return lastErrno();
    }
    bytes = info.st_size;
    return {};
}

bool StoreFile::isSameFile(const std::filesystem::path& path) const {
    struct stat info {};
    return fd_ >= 0 && ::stat(path.c_str(), &info) == 0 && info.st_dev == device_ &&
           info.st_ino == inode_;
}

StoreStatus
writeByReplacing(const std::filesystem::path& target, bool replace,
                 const std::function<StoreStatus(const std::filesystem::path&)>& write) {
    // Held until the new file is in place, so no program opens the old one for writing meanwhile.
    StoreFile existing;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!replace) {
            return {StoreError::FileExists};
        }
        if (S_ISDIR(info.st_mode)) {
            return {StoreError::AccessDenied};
        }
        // A file we may not write is not ours to replace either.
        const StoreStatus lock = existing.open(target, StoreFile::Access::ReadWrite);
        if (lock.error == StoreError::Locked || lock.error == StoreError::AccessDenied) {
            return lock;
        }
    }
    const std::filesystem::path temporary = temporaryNameFor(target);
    StoreStatus status = write(temporary);
    if (status.ok() && moveInto(temporary, target, replace) != 0) {
        status = lastErrno();
    }
    if (!status.ok()) {
        removeQuietly(temporary);
        removeQuietly(temporary.string() + "-journal");
        return status;
    }
    return syncDirectory(target.parent_path());
}

} // namespace quillon
