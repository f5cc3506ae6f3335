// SPDX-License-Identifier: GPL-3.0-or-later
// Portfolio file descriptor, write lock and atomic replacement.
#include "store/store_file.hpp"

#include "store/file_replacement.hpp"
#include "store/leftover_journal.hpp"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace quillon {

namespace {

StoreStatus lastErrno() {
    return StoreStatus::fromErrno(errno);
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

StoreStatus StoreFile::adopt(int fd) {
    close();
    struct stat info {};
    const StoreStatus status = ::fstat(fd, &info) != 0 ? lastErrno()
                               : S_ISREG(info.st_mode) ? StoreStatus{}
                                                       : StoreStatus{StoreError::NotAPortfolio};
    if (!status.ok()) {
        ::close(fd);
        return status;
    }
    fd_ = fd;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return {};
}

int StoreFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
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

bool StoreFile::isOnLocalDisk() const {
    struct statfs info {};
    if (fd_ < 0 || ::fstatfs(fd_, &info) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

StoreStatus
writeByReplacing(const std::filesystem::path& target, bool replace,
                 const std::function<StoreStatus(const std::filesystem::path&)>& write) {
    switch (nameKind(target)) {
    case NameKind::Absent:
        break;
    case NameKind::RegularFile:
    case NameKind::SymbolicLink:
        if (!replace) {
            return {StoreError::FileExists};
        }
        break;
    case NameKind::Directory:
        return {StoreError::AccessDenied};
    case NameKind::Other: // a device or a FIFO is never replaced by a portfolio
        return {StoreError::NotAPortfolio};
    }
    // SQLite's own mode for the files it creates.
    constexpr mode_t kNewPortfolioMode = 0644;
    FileReplacement replacement;
    if (const int code = replacement.begin(target, kNewPortfolioMode); code != 0) {
        // The lock is the store's own concern; anything else is the file system's to tell.
        return code == EWOULDBLOCK ? StoreStatus{StoreError::Locked}
                                   : StoreStatus{StoreError::System, code};
    }
    ::close(replacement.takeDescriptor()); // SQLite opens the new file by its name
    const std::filesystem::path journal = replacement.temporary().string() + "-journal";
    StoreStatus status = write(replacement.temporary());
    if (status.ok()) {
        const int code = replacement.commit(replace);
        status =
            code == EEXIST ? StoreStatus{StoreError::FileExists} : StoreStatus::fromErrno(code);
    }
    if (status.ok() && nameKind(journalOf(target)) == NameKind::RegularFile) {
        // A journal left beside the name belonged to the file just replaced: played into the
        // new one it would put the old file's pages back, and the opening refuses it.
        ::unlink(journalOf(target).c_str());
    }
    if (!status.ok()) {
        replacement.abandon();
        ::unlink(journal.c_str());
    }
    return status;
}

} // namespace quillon
