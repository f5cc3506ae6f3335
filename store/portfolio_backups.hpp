// SPDX-License-Identifier: GPL-3.0-or-later
// The backup folder: copies of portfolios as they were before the program removed something
// from them or replaced them. Each copy is named after its portfolio and the time it was made,
// "NAME-YYYY-MM-DD-HHMMSS.tvq" (a "-2", "-3", ... before the extension when a copy of the same
// second is there already), so that the copies of one portfolio sort by their time. A copy kept
// with a journal beside it (a change a crash left unfinished) is a pair of files under one name:
// "NAME-...tvq" and "NAME-...tvq-journal", kept and removed together.
//
// The folder is the user's and may hold anything: only regular files whose names read as ours
// are listed, copied or removed, and nothing in it is followed through a symbolic link.
#pragma once

#include "core/clock.hpp"
#include "store/store_status.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Where the copies are kept: $XDG_DATA_HOME/quillon/backups, or ~/.local/share/quillon/backups
// (a relative XDG_DATA_HOME is ignored, as the XDG base-directory convention says).
std::filesystem::path backupFolder();

// The copies kept of one portfolio; an older one goes when a newer one is made.
inline constexpr std::size_t kBackupsKept = 10;
// A file larger than this is not copied (the operation goes on without its copy): ten copies
// of one portfolio then take at most 640 MiB. A portfolio of 4,800 loans is that large.
inline constexpr std::int64_t kLargestBackup = std::int64_t{64} << 20;

// "2026-12-21-103705": the part of a copy's name that says when it was made.
std::string backupTimeStamp(const LocalDateTime& when);

// The portfolio's name made safe for a name in the folder: letters, digits and " -_.,+()" of
// ASCII and the well-formed UTF-8 letters beyond it stay, every other byte (a control character,
// a '\', bytes that are no text) becomes '_'; a leading '.' or '-' becomes '_' too, so that no
// copy hides or reads as an option. At most 100 bytes, never empty ("portfolio").
std::string backupStem(const std::filesystem::path& portfolio);
// The extension a copy carries: the portfolio's own when it is short and safe, else ".tvq".
std::string backupExtension(const std::filesystem::path& portfolio);

// One copy in the folder, as its name reads.
struct BackupCopy {
    std::filesystem::path path;
    std::string stem;      // backupStem of its portfolio
    std::string time;      // as backupTimeStamp writes it
    int serial = 1;        // 2, 3, ... for later copies of the same second
    std::string extension; // with its dot, or empty
    std::int64_t size = 0;
    bool withJournal = false; // a journal of the same name lies beside it
};

// What a name in the folder says, when it reads as a copy's ("NAME-YYYY-MM-DD-HHMMSS[-N]EXT").
bool readBackupName(std::string_view name, BackupCopy& copy);

// Every copy in the folder, newest first (by time, then serial); none when there is no folder.
std::vector<BackupCopy> listBackups();
// The copies of the portfolio at `portfolio` (the same stem and extension), newest first.
std::vector<BackupCopy> backupsOf(const std::filesystem::path& portfolio);

// The outcome of one attempt to keep a copy.
struct BackupResult {
    enum class Kind {
        Kept,     // `copy` names it
        TooLarge, // larger than the limit: nothing copied
        NoFile,   // nothing to copy: no regular file under the name (absent, or a link)
        Failed,   // `status` says why; nothing of a copy is left
    } kind = Kind::NoFile;
    StoreStatus status;
    std::filesystem::path copy;
    std::int64_t size = 0;
};

// Copies the file open at `descriptor` (read from its start with pread, so its position does
// not move) into the folder as a copy of `portfolio` made `when`, complete and synced (mode
// 0600, created only where no name is yet), then removes the oldest copies of that portfolio
// beyond kBackupsKept. `largest` bounds the size copied.
BackupResult keepBackup(int descriptor, const std::filesystem::path& portfolio,
                        const LocalDateTime& when, std::int64_t largest = kLargestBackup);
// As keepBackup, for the regular file named `file`, opened without following a link at the
// name and without waiting on what opens there: NoFile when it is anything else.
BackupResult keepBackupOfFile(const std::filesystem::path& file, const LocalDateTime& when,
                              std::int64_t largest = kLargestBackup);

// Makes the folder (0700, private as the portfolios in it) when it is missing.
StoreStatus makeBackupFolder();

// Copies the whole of `from`, read from its start with pread, into `to`, a new file (mode 0600)
// created where no name is yet (FileExists otherwise, a link there included), synced. A file
// that grows past `largest` bytes while it is copied is not copied, and `tooLarge` says so.
// Nothing is left of a copy that fails.
StoreStatus copyIntoNewFile(int from, const std::filesystem::path& to, std::int64_t largest,
                            bool& tooLarge);

// Removes the copies of `stem`+`extension` beyond the newest `kept`, a journal with its copy.
void pruneBackups(std::string_view stem, std::string_view extension,
                  std::size_t kept = kBackupsKept);

// Copies a copy out of the folder to `target`, a name where nothing is yet (never replacing a
// file), its journal beside it as a pair when it has one; synced. FileExists when `target` is
// taken, NotAPortfolio when the copy is no regular file. Nothing is left of a failed copy.
StoreStatus restoreBackup(const BackupCopy& copy, const std::filesystem::path& target);

} // namespace quillon
