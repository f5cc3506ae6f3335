// SPDX-License-Identifier: GPL-3.0-or-later
// The backup folder: names of copies, making them, listing them, pruning them and copying one
// back out.
#include "store/portfolio_backups.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {

// The longest name keepBackup builds stays well inside the 255 bytes a file name may have: 100 for
// the stem, 18 for the dash and time, 5 for a serial such as "-1000", 16 for the extension with
// its dot, and 8 for the journal's suffix make 147. Raising one of these limits means doing this
// sum again.
constexpr std::size_t kLongestStem = 100;
constexpr std::size_t kLongestExtension = 16;
constexpr std::string_view kJournalSuffix = "-journal";
// "YYYY-MM-DD-HHMMSS"
constexpr std::size_t kTimeLength = 17;
// Copies of one second get serials up to this; a folder holding more is not ours to fill.
constexpr int kLastSerial = 1000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tests the byte against fixed ranges, so the answer does not depend on the locale. '/' is not in
// the set, so a stem cannot name another folder.
bool isSafeAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(static_cast<char>(c)) ||
           c == ' ' || c == '-' || c == '_' || c == '.' || c == ',' || c == '+' || c == '(' ||
           c == ')';
}

// The length of the well-formed UTF-8 sequence of a character past U+009F (no C1 control)
// starting at `at`, 0 when there is none.
std::size_t utf8Letter(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // 0xc0 and 0xc1 could start only overlong forms and 0xf5 upwards only codes past U+10FFFF, so
    // they fall through to 0 along with stray continuation bytes.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fU;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused here, before the loop below would
    // read past it.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0U) != 0x80U) {
            return 0;
        }
        // Each continuation byte adds six bits: for c3 a9 the lead leaves 3, and 3 * 64 + 0x29
        // gives 0xe9, U+00E9.
        code = code << 6 | (byte(at + i) & 0x3fU);
    }
    // The least code each length may carry. A smaller one is an overlong form, as e0 80 80 would
    // be for zero; for two bytes the bound is raised from 0x80 to 0xa0 to shut out the C1
    // controls.
    const char32_t least = length == 2 ? 0xa0 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

// Reads the "-N" a later copy of the same second carries, from the end of `rest`.
bool readSerial(std::string_view& rest, int& serial) {
    const std::size_t dash = rest.rfind('-');
    // At most four digits may follow the dash, which covers kLastSerial and keeps the sum below
    // far from overflow. It also stops the six digits of a time from being taken for a serial.
    if (dash == std::string_view::npos || dash + 1 == rest.size() || rest.size() - dash > 5) {
        return false;
    }
    int value = 0;
    for (std::size_t i = dash + 1; i < rest.size(); ++i) {
        if (!isDigit(rest[i])) {
            return false;
        }
        value = value * 10 + (rest[i] - '0');
    }
    // The first copy of a second carries no number, so "-1" is no serial of ours, and a leading
    // zero is refused so that each serial has one spelling. Until this point neither `rest` nor
    // `serial` has been changed.
    if (value < 2 || rest[dash + 1] == '0') {
        return false;
    }
    serial = value;
    rest = rest.substr(0, dash);
    return true;
}

// Checks the shape alone, digits and dashes in their places, not whether the month or hour exists.
// The fixed width is what lets newerFirst compare times as plain strings.
bool readTime(std::string_view text) {
    // YYYY-MM-DD-HHMMSS
    if (text.size() != kTimeLength) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7 || i == 10;
        if (dash ? text[i] != '-' : !isDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// Serials are compared as numbers, so copy 10 counts as newer than copy 9, which a comparison of
// names would get wrong. The path settles what is left, giving copies of different portfolios made
// in the same second a fixed order.
bool newerFirst(const BackupCopy& a, const BackupCopy& b) {
    if (a.time != b.time) {
        return a.time > b.time;
    }
    if (a.serial != b.serial) {
        return a.serial > b.serial;
    }
    return a.path < b.path;
}

// Uses lstat, so a symbolic link is seen as a link and refused, whatever it leads to. `size` is
// written only on success.
bool isRegularFile(const fs::path& path, std::int64_t& size) {
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) {
        return false;
    }
    size = seen.st_size;
    return true;
}

// Syncing the folder puts its changed entries on disk; syncing a file does not by itself secure
// its name. A failure here is not reported, as the files' own contents have been dealt with by
// then.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Opens a regular file for reading without following a link at its name or waiting on a FIFO.
int openRegularFile(const fs::path& path, std::int64_t& size, StoreStatus& status) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        status =
            errno == ELOOP ? StoreStatus{StoreError::NotAPortfolio} : StoreStatus::fromErrno(errno);
        return -1;
    }
    // Asks the descriptor, not the name, so the answer is about the very file that will be read
    // even if the name is given to another file meanwhile.
    struct stat seen {};
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
        status = S_ISREG(seen.st_mode) ? StoreStatus::fromErrno(errno)
                                       : StoreStatus{StoreError::NotAPortfolio};
        ::close(fd);
        return -1;
    }
    size = seen.st_size;
    status = {};
    return fd;
}

} // namespace

fs::path backupFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome == '/') {
        return fs::path(dataHome) / "quillon" / "backups";
    }
    const char* home = std::getenv("HOME");
    const fs::path homeFolder = home != nullptr && *home != '\0' ? home : "/";
    return homeFolder / ".local" / "share" / "quillon" / "backups";
}

std::string backupTimeStamp(const LocalDateTime& when) {
    char text[40] = {};
    // Zero padding keeps each field at its width: 3 January 2026, 9:05:07 becomes
    // "2026-01-03-090507". readTime depends on this form, so the two change together.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    return text;
}

std::string backupStem(const fs::path& portfolio) {
    // stem() drops the last extension only: "a.b.tvq" gives "a.b".
    const std::string name = portfolio.stem().string();
    std::string stem;
    for (std::size_t i = 0; i < name.size() && stem.size() < kLongestStem;) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (isSafeAscii(c)) {
            stem += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = utf8Letter(name, i); length != 0) {
            // With 99 bytes taken, a two-byte letter no longer fits and the stem ends at 99.
            if (stem.size() + length > kLongestStem) {
                break; // cut at a character, never inside one
            }
            stem.append(name, i, length);
            i += length;
        } else {
            // One '_' stands for one bad byte, and reading starts again at the next, so a broken
            // sequence does not swallow the good characters after it.
            stem += '_';
            ++i;
        }
    }
    if (stem.empty()) {
        return "portfolio";
    }
    if (stem.front() == '.' || stem.front() == '-') {
        stem.front() = '_';
    }
    return stem;
}

std::string backupExtension(const fs::path& portfolio) {
    const std::string extension = portfolio.extension().string();
    // The size counts the dot, so a lone "." is too short and at most 15 letters or digits may
    // follow it.
    const bool safe = extension.size() >= 2 && extension.size() <= kLongestExtension &&
                      std::all_of(extension.begin() + 1, extension.end(), [](char c) {
                          const auto u = static_cast<unsigned char>(c);
                          return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || isDigit(c);
                      });
    return safe ? extension : ".tvq";
}

bool readBackupName(std::string_view name, BackupCopy& copy) {
    std::string_view rest = name;
    std::string extension;
    // The dot must lie far enough in to have a time before it; otherwise it belongs to the stem,
    // as in "a.b-2026-01-03-090507", a copy without an extension.
    if (const std::size_t dot = rest.rfind('.');
        dot != std::string_view::npos && dot + 1 < rest.size() && dot > kTimeLength) {
        const std::string_view candidate = rest.substr(dot);
        // An extension is accepted only when backupExtension would return it unchanged, so this
        // reader and the writer share one rule. An unsuitable one stays in `rest`, where the
        // checks of the time then refuse the name.
        if (candidate.find('-') == std::string_view::npos &&
            backupExtension(fs::path("x").concat(candidate)) == candidate) {
            extension = candidate;
            rest = rest.substr(0, dot);
        }
    }
    int serial = 1;
    // The serial is looked for only when the name does not already end in a time.
    // "loan-2026-01-03-090507-3" does not, so readSerial takes 3 and leaves
    // "loan-2026-01-03-090507" for the check below.
    if (rest.size() > kTimeLength + 1 && !readTime(rest.substr(rest.size() - kTimeLength))) {
        if (!readSerial(rest, serial)) {
            return false;
        }
    }
    // The shortest name left is 19 bytes: one of stem, a dash and the 17 of the time. `copy` is
    // filled only after this, so a refused name leaves it as it was.
    if (rest.size() < kTimeLength + 2 || !readTime(rest.substr(rest.size() - kTimeLength)) ||
        rest[rest.size() - kTimeLength - 1] != '-') {
        return false;
    }
    copy.stem = rest.substr(0, rest.size() - kTimeLength - 1);
    copy.time = rest.substr(rest.size() - kTimeLength);
    copy.serial = serial;
    copy.extension = extension;
    return true;
}

std::vector<BackupCopy> listBackups() {
    std::vector<BackupCopy> copies;
    const fs::path folder = backupFolder();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return copies;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(kJournalSuffix)) {
            continue; // taken with its copy
        }
        BackupCopy copy;
        // The name is judged first, so other people's files are not even looked at. isRegularFile
        // also fills in the copy's size, which leaves out the journal's.
        if (!readBackupName(name, copy) || !isRegularFile(entry.path(), copy.size)) {
            continue;
        }
        copy.path = entry.path();
        std::int64_t journalSize = 0;
        copy.withJournal =
            isRegularFile(copy.path.string() + std::string(kJournalSuffix), journalSize);
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), newerFirst);
    return copies;
}

std::vector<BackupCopy> backupsOf(const fs::path& portfolio) {
    const std::string stem = backupStem(portfolio);
    const std::string extension = backupExtension(portfolio);
    std::vector<BackupCopy> copies = listBackups();
    // Copies are matched by name alone; the folder the portfolio lies in plays no part. Erasing
    // keeps the newest-first order of listBackups.
    std::erase_if(copies, [&](const BackupCopy& copy) {
        return copy.stem != stem || copy.extension != extension;
    });
    return copies;
}

StoreStatus makeBackupFolder() {
    const fs::path folder = backupFolder();
    std::error_code error;
    // True only when the folder was made just now, so one that was already there keeps the
    // permissions its user gave it.
    if (fs::create_directories(folder, error)) {
        fs::permissions(folder, fs::perms::owner_all, error);
        return {};
    }
    return error ? StoreStatus::fromErrno(error.value()) : StoreStatus{};
}

StoreStatus copyIntoNewFile(int from, const fs::path& to, std::int64_t largest, bool& tooLarge) {
    tooLarge = false;
    // O_EXCL makes the check for a free name and the creation one step, so two programs cannot
    // both take it. Returning at once on failure matters: the unlink further down must not reach a
    // file that someone else made.
    const int target =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target < 0) {
        return StoreStatus::fromErrno(errno);
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    int error = 0;
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        // Checked before the block is written, so the new file never exceeds the limit. Setting an
        // error as well sends this case through the same removal as a failed write.
        if (offset + got > largest) {
            tooLarge = true; // grown since it was measured
            error = EFBIG;
            break;
        }
        // write may take less than it was given, so the rest of the block is offered again from
        // where it stopped.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                ::write(target, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                error = errno;
                break;
            }
            written += put;
        }
        // The break inside the inner loop leaves only that loop; this one ends the copy.
        if (error != 0) {
            break;
        }
        offset += got;
    }
    if (error == 0 && ::fsync(target) != 0) {
        error = errno;
    }
    // Closed whatever happened before, but an earlier error is kept, as it names the real cause.
    if (::close(target) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(to.c_str());
    }
    return StoreStatus::fromErrno(error);
}

void pruneBackups(std::string_view stem, std::string_view extension, std::size_t kept) {
    std::vector<BackupCopy> copies = listBackups();
    std::erase_if(copies, [&](const BackupCopy& copy) {
        return copy.stem != stem || copy.extension != extension;
    });
    // Relies on the newest-first order: with 12 copies and 10 kept, entries 10 and 11 are the
    // oldest two and go.
    for (std::size_t i = kept; i < copies.size(); ++i) {
        // The journal first: a copy without its journal is still a whole file, a journal
        // without its copy is nothing.
        ::unlink((copies[i].path.string() + std::string(kJournalSuffix)).c_str());
        ::unlink(copies[i].path.c_str());
    }
    if (copies.size() > kept) {
        syncFolder(backupFolder());
    }
}

BackupResult keepBackup(int descriptor, const fs::path& portfolio, const LocalDateTime& when,
                        std::int64_t largest) {
    BackupResult result;
    struct stat seen {};
    if (::fstat(descriptor, &seen) != 0) {
        result.kind = BackupResult::Kind::Failed;
        result.status = StoreStatus::fromErrno(errno);
        return result;
    }
    result.size = seen.st_size;
    // Measured before the folder is made, so a file that is too large leaves nothing behind.
    // copyIntoNewFile holds to the same limit again, for a file that grows in between.
    if (seen.st_size > largest) {
        result.kind = BackupResult::Kind::TooLarge;
        return result;
    }
    if (const StoreStatus made = makeBackupFolder(); !made.ok()) {
        result.kind = BackupResult::Kind::Failed;
        result.status = made;
        return result;
    }
    const fs::path folder = backupFolder();
    const std::string stem = backupStem(portfolio);
    const std::string extension = backupExtension(portfolio);
    const std::string base = stem + "-" + backupTimeStamp(when);
    // Starts as FileExists so that the loop runs at least once. Only that status leads to another
    // serial; success or any other error ends the search.
    StoreStatus status{StoreError::FileExists};
    for (int serial = 1; status.error == StoreError::FileExists && serial <= kLastSerial;
         ++serial) {
        const std::string name =
            base + (serial > 1 ? "-" + std::to_string(serial) : std::string()) + extension;
        result.copy = folder / name;
        // A journal's name left without its copy would pair with this one.
        struct stat journal {};
        // Moving on leaves the status at FileExists, so the next serial is tried, and if no serial
        // is free the result is Failed with that status.
        if (::lstat((result.copy.string() + std::string(kJournalSuffix)).c_str(), &journal) == 0) {
            continue;
        }
        bool tooLarge = false;
        status = copyIntoNewFile(descriptor, result.copy, largest, tooLarge);
        if (tooLarge) {
            result.kind = BackupResult::Kind::TooLarge;
            result.copy.clear();
            return result;
        }
    }
    if (!status.ok()) {
        result.kind = BackupResult::Kind::Failed;
        result.status = status;
        result.copy.clear();
        return result;
    }
    syncFolder(folder);
    result.kind = BackupResult::Kind::Kept;
    // Pruned only once the new copy is complete and synced, so a failed attempt costs no older
    // copy.
    pruneBackups(stem, extension);
    return result;
}

BackupResult keepBackupOfFile(const fs::path& file, const LocalDateTime& when,
                              std::int64_t largest) {
    BackupResult result;
    std::int64_t size = 0;
    StoreStatus opened;
    const int fd = openRegularFile(file, size, opened);
    if (fd < 0) {
        // Nothing there, or no file of its own (a link is replaced, never followed: what it
        // leads to stays as it is).
        if (opened.error == StoreError::FileNotFound || opened.error == StoreError::NotAPortfolio) {
            return result;
        }
        result.kind = BackupResult::Kind::Failed;
        result.status = opened;
        return result;
    }
    result = keepBackup(fd, file, when, largest);
    ::close(fd);
    return result;
}

StoreStatus restoreBackup(const BackupCopy& copy, const fs::path& target) {
    std::int64_t size = 0;
    StoreStatus status;
    const int from = openRegularFile(copy.path, size, status);
    if (from < 0) {
        return status;
    }
    bool tooLarge = false;
    // No limit applies on the way out: whatever was kept can be restored.
    status = copyIntoNewFile(from, target, std::numeric_limits<std::int64_t>::max(), tooLarge);
    ::close(from);
    if (status.ok() && copy.withJournal) {
        const fs::path journal = copy.path.string() + std::string(kJournalSuffix);
        const int journalFrom = openRegularFile(journal, size, status);
        if (journalFrom >= 0) {
            status = copyIntoNewFile(journalFrom, target.string() + std::string(kJournalSuffix),
                                     std::numeric_limits<std::int64_t>::max(), tooLarge);
            ::close(journalFrom);
        }
        // Either the journal would not open or its copying failed. The target goes too, since
        // without its journal it would look like a finished file while holding a half-made change.
        if (!status.ok()) {
            ::unlink(target.c_str());
        }
    }
    if (status.ok()) {
        // A bare file name has an empty parent path, which stands for the current folder.
        syncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
    }
    return status;
}

} // namespace quillon
