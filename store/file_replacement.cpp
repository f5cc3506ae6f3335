// Writing a file next to its target and moving it into place.
#include "store/file_replacement.hpp"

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

// Makes the directory entry of a renamed file durable.
int syncDirectory(const std::filesystem::path& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// Moves `from` onto `to`; without `replace` an existing `to` makes it fail with EEXIST.
int moveInto(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    if (replace) {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The file system cannot refuse by itself: a link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

} // namespace

NameKind nameKind(const std::filesystem::path& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) {
        return NameKind::Absent;
    }
    if (S_ISREG(info.st_mode)) {
        return NameKind::RegularFile;
    }
    if (S_ISLNK(info.st_mode)) {
        return NameKind::SymbolicLink;
    }
    return S_ISDIR(info.st_mode) ? NameKind::Directory : NameKind::Other;
}

int FileReplacement::begin(const std::filesystem::path& target, mode_t newFileMode) {
    abandon();
    target_ = target;
    replacesFile_ = false;
    // O_NOFOLLOW and O_NONBLOCK: should the name have become a link or a FIFO since the
    // caller looked, this neither follows it nor waits.
    const int existing =
        ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (existing >= 0) {
        lock_ = existing;
        struct stat info {};
        const int code = ::fstat(existing, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
        if (code != 0) {
            release();
            return code;
        }
        if (::flock(existing, LOCK_EX | LOCK_NB) != 0) {
            const int held = errno;
            release();
            return held;
        }
        replacesFile_ = true;
        mode_ = info.st_mode & 07777;
        owner_ = info.st_uid;
        group_ = info.st_gid;
    } else if (errno != ENOENT && errno != ELOOP) {
        return errno; // a file this process may not write is not its to replace
    }
    temporary_ = temporaryNameFor(target);
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
    if (descriptor_ < 0) {
        const int code = errno;
        temporary_.clear();
        release();
        return code;
    }
    return 0;
}

int FileReplacement::takeDescriptor() {
    const int fd = descriptor_;
    descriptor_ = -1;
    return fd;
}

int FileReplacement::commit(bool replace) {
    if (temporary_.empty()) {
        return EBADF;
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    int result = 0;
    if (replacesFile_) {
        // The owner first: a change of owner may clear set-id bits that the mode restores.
        // Only a privileged process may give a file away; anyone else keeps it as it is.
        struct stat info {};
        if (::stat(temporary_.c_str(), &info) == 0 &&
            (info.st_uid != owner_ || info.st_gid != group_)) {
            // Best effort, see above: a refusal leaves the file the process's own.
            [[maybe_unused]] const int given = ::chown(temporary_.c_str(), owner_, group_);
        }
        if (::chmod(temporary_.c_str(), mode_) != 0) {
            result = errno;
        }
    }
    if (result == 0) {
        result = moveInto(temporary_, target_, replace);
    }
    if (result != 0) {
        abandon();
        return result;
    }
    temporary_.clear();
    release();
    return syncDirectory(target_.parent_path());
}

void FileReplacement::abandon() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    release();
}

void FileReplacement::release() {
    if (lock_ >= 0) {
        ::close(lock_); // also drops the flock
        lock_ = -1;
    }
}

} // namespace quillon
