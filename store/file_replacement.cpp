// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file next to its target and moving it into place.
#include "store/file_replacement.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

// Temporary files are named ".NAME.new-PID-N": hidden, after the file they will replace, and
// told apart by the writing process and a count of its own, so that neither two writers nor
// two replacements of one writer meet. Such a file outlives its replacement only when the
// writer dies before it finishes; the process id then tells a later writer that nobody is
// going to finish it.
constexpr std::string_view kTemporaryMark = ".new-";
// SQLite keeps its rollback journal beside a portfolio being written, named after it.
constexpr std::string_view kJournalEnding = "-journal";

// The longest name the folder takes, in bytes.
std::size_t longestNameIn(const std::filesystem::path& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : std::size_t{NAME_MAX};
}

// At most `bytes` bytes of `name`, cut before a character rather than inside one (UTF-8).
std::string cutToBytes(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes) {
        return name;
    }
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) {
        --cut;
    }
    return name.substr(0, cut);
}

// The temporary name for `target` with the writer's count `count`: the target's own name is cut
// short where the whole, and the journal SQLite may give it, would pass the folder's limit.
std::filesystem::path temporaryNameFor(const std::filesystem::path& target, unsigned count) {
    std::string ending(kTemporaryMark);
    ending.append(std::to_string(::getpid())).append(1, '-').append(std::to_string(count));
    const std::size_t longest = longestNameIn(target.parent_path());
    const std::size_t room = longest > 1 + ending.size() + kJournalEnding.size()
                                 ? longest - 1 - ending.size() - kJournalEnding.size()
                                 : 1;
    std::filesystem::path path = target;
    std::string name(1, '.');
    name.append(cutToBytes(target.filename().string(), room)).append(ending);
    path.replace_filename(name);
    return path;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id in a temporary name of ours (the journal's name included); 0 for
// any other name.
pid_t temporaryWriter(std::string_view name) {
    if (name.ends_with(kJournalEnding)) {
        name.remove_suffix(kJournalEnding.size());
    }
    const std::size_t countStart = name.rfind('-');
    if (name.empty() || name.front() != '.' || countStart == std::string_view::npos ||
        !allDigits(name.substr(countStart + 1))) {
        return 0;
    }
    const std::size_t mark = name.rfind(kTemporaryMark, countStart);
    if (mark == std::string_view::npos || mark == 0) {
        return 0;
    }
    const std::string_view writer =
        name.substr(mark + kTemporaryMark.size(), countStart - mark - kTemporaryMark.size());
    if (!allDigits(writer)) {
        return 0;
    }
    const long long pid = std::stoll(std::string(writer));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool processIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files in `folder` whose writer has ended: regular files of this user
// named as ours after a process that is no more. One that a writer holds locked (the store's
// lock on a portfolio being built, seen from a process that cannot see that writer) stays, and
// a journal stays while its file does. Nothing is reported: what cannot be removed is left.
void removeEndedWritersFiles(const std::filesystem::path& folder) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int at = ::dirfd(listing);
    std::vector<std::string> journals;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const pid_t writer = temporaryWriter(name);
        if (writer == 0 || writer == ::getpid() || !processIsGone(writer)) {
            continue;
        }
        if (name.ends_with(kJournalEnding)) {
            journals.emplace_back(name);
            continue;
        }
        const int fd =
            ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(at, entry->d_name, 0);
        }
        ::close(fd);
    }
    for (const std::string& journal : journals) {
        const std::string file = journal.substr(0, journal.size() - kJournalEnding.size());
        struct stat info {};
        if (::fstatat(at, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
            ::fstatat(at, journal.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            ::unlinkat(at, journal.c_str(), 0);
        }
    }
    ::closedir(listing);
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
    return createTemporary(newFileMode);
}

int FileReplacement::beginOverLocked(const std::filesystem::path& target, int lockedTarget,
                                     mode_t newFileMode) {
    abandon();
    target_ = target;
    struct stat info {};
    if (::fstat(lockedTarget, &info) != 0) {
        return errno;
    }
    if (!S_ISREG(info.st_mode)) {
        return EINVAL;
    }
    replacesFile_ = true;
    mode_ = info.st_mode & 07777;
    owner_ = info.st_uid;
    group_ = info.st_gid;
    return createTemporary(newFileMode);
}

int FileReplacement::createTemporary(mode_t newFileMode) {
    removeEndedWritersFiles(target_.parent_path());
    // A name taken can only be a leftover of a process with this one's id that is still
    // there, or of one that another system's process ids hide; the next count is free.
    static std::atomic<unsigned> count{0};
    constexpr int kAttempts = 16;
    int code = EEXIST;
    for (int attempt = 0; attempt < kAttempts && code == EEXIST; ++attempt) {
        temporary_ = temporaryNameFor(target_, count++);
        // Readable too: the store reads the header of a portfolio it builds under its lock.
        descriptor_ =
            ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        code = descriptor_ >= 0 ? 0 : errno;
    }
    if (code != 0) {
        temporary_.clear();
        release();
        return code;
    }
    // Held while the descriptor is open: a writer that cannot see this process (one in a
    // sandbox or container of its own sharing the folder) takes it for ended, but leaves a
    // temporary file alone while it is locked. A new file cannot be locked by anyone else.
    (void)::flock(descriptor_, LOCK_EX | LOCK_NB);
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
