// SPDX-License-Identifier: GPL-3.0-or-later
// A journal beside a portfolio: whether SQLite would play it, whether it can belong to the file,
// copies of both before it is played, and the question to the user in between.
#include "store/leftover_journal.hpp"

#include "store/opening_checks.hpp"
#include "store/record_store_state.hpp"
#include "store/sqlite_handle.hpp"
#include "store/sqlite_status.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

// The layout of a rollback journal (SQLite's pager): a header of one sector, then records of a
// page number, the page's original bytes and a checksum. A journal that grew past a sync
// mid-transaction holds more than one such segment, each starting at a sector boundary.
constexpr std::uint8_t kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderBytes = 28;
constexpr std::uint32_t kRecordsToTheEnd = 0xffffffff; // a journal written without syncs
constexpr std::uint32_t kLargestPage = 65536;
constexpr std::uint32_t kLargestSector = 65536;
constexpr std::size_t kHeaderBytes = 100;

// Offsets in a database header.
constexpr std::size_t kPageSizeAt = 16;
constexpr std::size_t kFormatVersionsAt = 18; // write and read versions, reserved bytes
constexpr std::size_t kChangeCounterAt = 24;
constexpr std::size_t kPageCountAt = 28;
constexpr std::size_t kApplicationIdAt = 68;
constexpr std::size_t kValidForAt = 92; // the change counter the page count was written with

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

std::uint32_t pageSizeOf(std::span<const std::uint8_t> header) {
    const std::uint32_t stored = static_cast<std::uint32_t>(header[kPageSizeAt]) << 8 |
                                 static_cast<std::uint32_t>(header[kPageSizeAt + 1]);
    return stored == 1 ? kLargestPage : stored;
}

bool isPowerOfTwoIn(std::uint32_t value, std::uint32_t least, std::uint32_t most) {
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// Reads exactly `size` bytes at `offset`; false when the file is shorter or the read fails.
bool readAt(int descriptor, std::uint8_t* bytes, std::size_t size, std::int64_t offset,
            int& error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(descriptor, bytes + done, size - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// SQLite's checksum of a journal record: the segment's initial value plus every 200th byte of
// the page from the end. A record that fails it is where SQLite stops playing.
std::uint32_t recordChecksum(std::uint32_t initial, std::span<const std::uint8_t> page) {
    std::uint32_t sum = initial;
    for (auto i = static_cast<std::ptrdiff_t>(page.size()) - 200; i > 0; i -= 200) {
        sum += page[static_cast<std::size_t>(i)];
    }
    return sum;
}

StoreStatus systemError(int error) {
    return error == 0 ? StoreStatus{StoreError::Damaged} : StoreStatus::fromErrno(error);
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "2026-12-21-103705" in local time: copies of one portfolio sort by the time of their change.
std::string timeStamp(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local) == 0) {
        return std::to_string(seconds);
    }
    return text;
}

} // namespace

std::filesystem::path journalOf(const std::filesystem::path& portfolio) {
    return portfolio.string() + "-journal";
}

StoreStatus readJournal(int descriptor, std::int64_t size, JournalContents& contents) {
    contents = JournalContents{};
    std::uint8_t header[kJournalHeaderBytes] = {};
    int error = 0;
    if (!readAt(descriptor, header, sizeof header, 0, error)) {
        return error != 0 ? StoreStatus::fromErrno(error) : StoreStatus{StoreError::NotAPortfolio};
    }
    if (std::memcmp(header, kJournalMagic, sizeof kJournalMagic) != 0) {
        return {StoreError::NotAPortfolio};
    }
    contents.originalPages = bigEndian32(header + 16);
    const std::uint32_t sectorSize = bigEndian32(header + 20);
    contents.pageSize = bigEndian32(header + 24);
    // SQLite plays nothing of a journal whose sizes it would not have written.
    if (!isPowerOfTwoIn(contents.pageSize, 512, kLargestPage) ||
        !isPowerOfTwoIn(sectorSize, 32, kLargestSector)) {
        return {StoreError::NotAPortfolio};
    }
    const std::int64_t recordSize = 8 + static_cast<std::int64_t>(contents.pageSize);
    std::vector<std::uint8_t> page(contents.pageSize);
    std::int64_t segment = 0;
    bool first = true;
    while (segment + static_cast<std::int64_t>(kJournalHeaderBytes) <= size) {
        if (!first && (!readAt(descriptor, header, sizeof header, segment, error) ||
                       std::memcmp(header, kJournalMagic, sizeof kJournalMagic) != 0)) {
            break; // where SQLite stops: the rest was never synced
        }
        std::uint32_t records = bigEndian32(header + 8);
        const std::uint32_t checksumStart = bigEndian32(header + 12);
        const std::int64_t recordsStart = segment + sectorSize;
        if (records == kRecordsToTheEnd) {
            records = static_cast<std::uint32_t>(std::max<std::int64_t>(0, size - recordsStart) /
                                                 recordSize);
        }
        for (std::uint32_t record = 0; record < records; ++record) {
            const std::int64_t at = recordsStart + record * recordSize;
            std::uint8_t number[4] = {};
            if (at + recordSize > size || !readAt(descriptor, number, sizeof number, at, error)) {
                return {};
            }
            const std::uint32_t pageNumber = bigEndian32(number);
            if (pageNumber == 0) {
                return {}; // SQLite ends the playback here
            }
            if (pageNumber != 1) {
                continue;
            }
            std::uint8_t checksum[4] = {};
            if (!readAt(descriptor, page.data(), page.size(), at + 4, error) ||
                !readAt(descriptor, checksum, sizeof checksum, at + 4 + contents.pageSize, error)) {
                return systemError(error);
            }
            if (recordChecksum(checksumStart, page) != bigEndian32(checksum)) {
                return {}; // a torn record: SQLite plays nothing from here on
            }
            contents.holdsPageOne = true;
            std::memcpy(contents.pageOneHeader.data(), page.data(), kHeaderBytes);
            return {};
        }
        const std::int64_t end = recordsStart + records * recordSize;
        segment = (end + sectorSize - 1) / sectorSize * sectorSize;
        first = false;
    }
    return {};
}

bool journalCanBelong(const JournalContents& journal, std::span<const std::uint8_t> fileHeader) {
    if (fileHeader.size() < kHeaderBytes || journal.pageSize != pageSizeOf(fileHeader)) {
        return false;
    }
    const std::uint32_t fileCounter = bigEndian32(fileHeader.data() + kChangeCounterAt);
    if (!journal.holdsPageOne) {
        // The transaction never changed page 1, so the file's header is still the one it began
        // with, and the size recorded there is the size the journal starts from.
        return bigEndian32(fileHeader.data() + kValidForAt) == fileCounter &&
               bigEndian32(fileHeader.data() + kPageCountAt) == journal.originalPages;
    }
    const std::span<const std::uint8_t> before(journal.pageOneHeader);
    static constexpr char kMagic[] = "SQLite format 3";
    const auto same = [&](std::size_t at, std::size_t count) {
        return std::memcmp(before.data() + at, fileHeader.data() + at, count) == 0;
    };
    if (std::memcmp(before.data(), kMagic, sizeof kMagic) != 0 ||
        pageSizeOf(before) != journal.pageSize || !same(kFormatVersionsAt, 4) ||
        !same(kApplicationIdAt, 4)) {
        return false;
    }
    // Every commit adds one to the counter as it writes page 1: the file is the state the
    // journal was taken from, or that state with the cut-off commit begun.
    const std::uint32_t counterBefore = bigEndian32(before.data() + kChangeCounterAt);
    if (fileCounter != counterBefore && fileCounter != counterBefore + 1) {
        return false;
    }
    return bigEndian32(before.data() + kValidForAt) != counterBefore ||
           bigEndian32(before.data() + kPageCountAt) == journal.originalPages;
}

JournalFinding findJournal(const std::filesystem::path& portfolio) {
    JournalFinding finding;
    const std::filesystem::path journal = journalOf(portfolio);
    struct stat info {};
    if (::lstat(journal.c_str(), &info) != 0) {
        return finding;
    }
    if (!S_ISREG(info.st_mode)) {
        // A link could lead SQLite's playback to any file, a FIFO would hold its open forever.
        finding.kind = JournalFinding::Kind::Refused;
        return finding;
    }
    if (info.st_size == 0) {
        return finding;
    }
    finding.kind = JournalFinding::Kind::Present;
    finding.identity = {info.st_dev, info.st_ino, info.st_size,
                        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                            info.st_mtim.tv_nsec};
    finding.modifiedSeconds = info.st_mtim.tv_sec;
    return finding;
}

StoreStatus checkJournalBelongs(const StoreFile& file, const std::filesystem::path& journal) {
    const int descriptor = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return StoreStatus::fromErrno(errno);
    }
    struct stat info {};
    JournalContents contents;
    StoreStatus status = ::fstat(descriptor, &info) != 0 ? StoreStatus::fromErrno(errno)
                         : !S_ISREG(info.st_mode)        ? StoreStatus{StoreError::NotAPortfolio}
                                                  : readJournal(descriptor, info.st_size, contents);
    ::close(descriptor);
    std::vector<std::uint8_t> header;
    if (status.ok()) {
        status = file.readStart(kHeaderBytes, header);
        if (status.ok() && !journalCanBelong(contents, header)) {
            status = {StoreError::JournalNotThisFile};
        }
    }
    // Bytes that are no journal SQLite would play cannot be this file's either.
    return status.error == StoreError::NotAPortfolio ? StoreStatus{StoreError::JournalNotThisFile}
                                                     : status;
}

StoreStatus keepCopies(const StoreFile& file, const std::filesystem::path& portfolio,
                       const std::filesystem::path& journal, std::int64_t journalSeconds,
                       std::filesystem::path& portfolioCopy, std::filesystem::path& journalCopy) {
    if (const StoreStatus made = makeBackupFolder(); !made.ok()) {
        return made;
    }
    const std::filesystem::path folder = backupFolder();
    const std::string stem = backupStem(portfolio);
    const std::string extension = backupExtension(portfolio);
    const std::string base = stem + "-" + timeStamp(journalSeconds);
    constexpr std::int64_t kWhole = std::numeric_limits<std::int64_t>::max();
    // The portfolio is read through the store's own descriptor: closing another one of the file
    // would drop the locks SQLite holds on it in this process.
    const int from = file.descriptor();
    const int journalFrom = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    StoreStatus status = journalFrom < 0 ? StoreStatus::fromErrno(errno) : StoreStatus{};
    // The two copies are a pair under one name, as the originals are, so that a copy opened
    // later meets its journal as the original did.
    for (int attempt = 1; status.ok() && attempt <= 1000; ++attempt) {
        std::string name = base;
        if (attempt > 1) {
            name += '-';
            name += std::to_string(attempt);
        }
        name += extension;
        portfolioCopy = folder / name;
        journalCopy = journalOf(portfolioCopy);
        struct stat info {};
        if (::lstat(journalCopy.c_str(), &info) == 0) {
            continue;
        }
        bool tooLarge = false;
        status = copyIntoNewFile(from, portfolioCopy, kWhole, tooLarge);
        if (status.error == StoreError::FileExists) {
            status = {};
            continue;
        }
        if (status.ok()) {
            status = copyIntoNewFile(journalFrom, journalCopy, kWhole, tooLarge);
            if (!status.ok()) {
                ::unlink(portfolioCopy.c_str());
            }
        }
        if (status.ok()) {
            syncFolder(folder);
            pruneBackups(stem, extension);
        }
        break;
    }
    if (journalFrom >= 0) {
        ::close(journalFrom);
    }
    return status;
}

// Called by the opening after the file's header is checked and before its connection exists.
StoreStatus RecordStoreState::meetLeftoverJournal(const std::filesystem::path& path,
                                                  bool forWriting, const UndoQuestion* mayUndo) {
    const JournalFinding found = findJournal(path);
    if (found.kind == JournalFinding::Kind::None) {
        return {};
    }
    if (found.kind == JournalFinding::Kind::Refused) {
        return {StoreError::JournalNotThisFile};
    }
    // SQLite decides whether it would play the journal (a hot journal: no writer holds the
    // file, its first byte is set); a read-only connection reports that instead of playing it.
    bool hot = false;
    {
        sqlite::Connection probe;
        if (probe.open(path.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) == SQLITE_OK) {
            harden(probe);
            int rc = SQLITE_OK;
            (void)probe.queryInteger("PRAGMA schema_version", rc);
            hot = rc == SQLITE_READONLY_ROLLBACK;
        }
    }
    if (!hot) {
        return {}; // left over from a change that never reached the file: SQLite ignores it
    }
    const std::filesystem::path journal = journalOf(path);
    if (const StoreStatus belongs = checkJournalBelongs(file, journal); !belongs.ok()) {
        return belongs;
    }
    if (!forWriting) {
        return {StoreError::NeedsRecovery};
    }
    if (mayUndo == nullptr || !*mayUndo) {
        return {StoreError::ChangeNotUndone};
    }
    UnfinishedChange change{journal, found.modifiedSeconds, {}, {}};
    if (const StoreStatus kept = keepCopies(file, path, journal, found.modifiedSeconds,
                                            change.portfolioCopy, change.journalCopy);
        !kept.ok()) {
        // Not the portfolio's own failure: told as such, never taken for a file to read only.
        return {StoreError::NoBackupCopy};
    }
    if (!(*mayUndo)(change)) {
        return {StoreError::ChangeNotUndone};
    }
    // What is played back is the journal the user was asked about, and no other.
    const JournalFinding now = findJournal(path);
    if (now.kind != JournalFinding::Kind::Present || !(now.identity == found.identity)) {
        return {StoreError::ChangeNotUndone};
    }
    return {};
}

} // namespace quillon
