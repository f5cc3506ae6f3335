// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files on disk: read through a descriptor opened without waiting and checked to be a
// regular file, written as a whole new file renamed over the old one (through any links to
// it), so that a reader never sees half a file and a failed write leaves the old one whole.
#include "store/profile_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillon {
namespace {

// Far more than the program's settings take: a larger file is not one of ours to load.
constexpr std::size_t kLargestProfile = std::size_t{1} << 20;
// Links followed to the file they name, as the system itself follows them.
constexpr int kLinksFollowed = 40;
// The part of a file name kept in the name of the new file written beside it, which must
// stay within the 255 bytes a name may have.
constexpr std::size_t kNameKeptInTemporary = 200;

std::filesystem::path configurationFolder() {
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory convention says.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome == '/') {
        return std::filesystem::path(configHome) / "quillon";
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeFolder = home != nullptr && *home != '\0' ? home : "/";
    return homeFolder / ".config" / "quillon";
}

ProfileStatus failed(const std::filesystem::path& path, int error) {
    return {path.string(), std::generic_category().message(error)};
}

ProfileStatus failed(const std::filesystem::path& path, const char* reason) {
    return {path.string(), reason};
}

// A file's whole content, or why it could not be had.
struct FileContent {
    ProfileStatus status;
    bool exists;
    std::string bytes;
    mode_t mode;
};

// Reads the file at `path`. Opening does not wait (a FIFO would block until a writer came)
// and what opened is checked before a byte is read: only a regular file is read.
FileContent fileContent(const std::filesystem::path& path) {
    FileContent content{{path.string(), {}}, false, {}, 0};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            content.status = failed(path, errno);
        }
        return content;
    }
    struct stat seen {};
    if (::fstat(fd, &seen) != 0) {
        content.status = failed(path, errno);
    } else if (!S_ISREG(seen.st_mode)) {
        content.status = failed(path, "not a regular file");
    } else if (static_cast<std::size_t>(seen.st_size) > kLargestProfile) {
        content.status = failed(path, "too large for a profile file");
    } else {
        content.exists = true;
        content.mode = seen.st_mode & 07777;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                content.status = failed(path, errno);
                break;
            }
            if (n == 0) {
                break;
            }
            content.bytes.append(buffer, static_cast<std::size_t>(n));
            if (content.bytes.size() > kLargestProfile) {
                content.status = failed(path, "too large for a profile file");
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

// The file a write of `path` goes to: `path` itself, or when it is a link, the file at the end
// of its links (which need not exist yet: a link names where the user wants the file).
struct WriteTarget {
    ProfileStatus status;
    std::filesystem::path path;
};

WriteTarget writeTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int followed = 0; followed <= kLinksFollowed; ++followed) {
        struct stat seen {};
        if (::lstat(target.c_str(), &seen) != 0) {
            if (errno == ENOENT) {
                return {{path.string(), {}}, target};
            }
            return {failed(path, errno), target};
        }
        if (!S_ISLNK(seen.st_mode)) {
            return {{path.string(), {}}, target};
        }
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error) {
            return {failed(path, error.value()), target};
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return {failed(path, ELOOP), target};
}

// Writes `text` as the whole new content of `path` and returns once it is on disk: a new file
// beside it, written, synced, renamed over the old one, and the folder synced. Any failure on
// the way (a full disk, a file-size limit) removes the new file, and the old one stays whole.
ProfileStatus replaceFile(const std::filesystem::path& path, const std::string& text, mode_t mode,
                          const std::filesystem::path& shownAs) {
    const std::string name = path.filename().string();
    std::filesystem::path temporary = path;
    temporary.replace_filename(name.substr(0, kNameKeptInTemporary) + ".XXXXXX");
    std::string temporaryName = temporary.native();
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed(shownAs, errno);
    }
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    std::size_t done = 0;
    while (error == 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporaryName.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporaryName.c_str());
        return failed(shownAs, error);
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {shownAs.string(), {}};
}

} // namespace

std::filesystem::path profileFilePath(std::string_view fileName) {
    const std::filesystem::path name(fileName);
    if (!name.has_parent_path()) {
        return configurationFolder() / name;
    }
    return name;
}

ProfileRead readProfileValue(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue) {
    const FileContent content = fileContent(profileFilePath(fileName));
    if (!content.status || !content.exists) {
        return {std::string(defaultValue), content.status};
    }
    std::optional<std::string> value = profileTextValue(content.bytes, section, key);
    return {value ? std::move(*value) : std::string(defaultValue), content.status};
}

std::string profileValue(std::string_view fileName, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
    return readProfileValue(fileName, section, key, defaultValue).value;
}

ProfileStatus setProfileValues(std::string_view fileName, std::string_view section,
                               std::span<const ProfileEntry> entries) {
    const std::filesystem::path path = profileFilePath(fileName);
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return failed(path, error.value());
        }
    }
    const WriteTarget target = writeTarget(path);
    if (!target.status) {
        return target.status;
    }
    // What cannot be read is not written: the keys of others in it would be lost.
    const FileContent old = fileContent(target.path);
    if (!old.status) {
        return {path.string(), old.status.reason};
    }
    // A profile file replaced keeps its mode; a new one is readable by all, as settings are.
    const mode_t mode = old.exists ? old.mode : 0644;
    return replaceFile(target.path, withProfileValues(old.bytes, section, entries), mode, path);
}

ProfileStatus setProfileValue(std::string_view fileName, std::string_view section,
                              std::string_view key, std::string_view value) {
    const ProfileEntry entry{key, value};
    return setProfileValues(fileName, section, std::span(&entry, 1));
}

} // namespace quillon
