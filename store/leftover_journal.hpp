// SPDX-License-Identifier: GPL-3.0-or-later
// A rollback journal found beside a portfolio when it is opened. SQLite plays a hot journal (one
// left by a commit cut off by a crash) back into the file at the first read of any connection
// that may write, before any of our checks could look at the file. A journal copied or renamed
// together with another portfolio would so roll that portfolio over this one. The store
// therefore looks at a journal before a writable connection exists: SQLite itself, through a
// read-only connection that never plays a journal back, tells whether it is hot; this file then
// reads the journal's own header and the first page it would restore to see whether it can
// belong to this file at all, and keeps copies of both files before anything is undone.
#pragma once

#include "store/portfolio_backups.hpp"
#include "store/store_file.hpp"
#include "store/store_status.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <sys/types.h>

namespace quillon {

// The name SQLite gives a portfolio's rollback journal.
std::filesystem::path journalOf(const std::filesystem::path& portfolio);

// What a journal's own header and the first version of page 1 it holds say, read without
// SQLite. A journal holds the original of every page the cut-off transaction changed, page 1
// among them once the transaction reached it (every commit changes page 1's change counter).
struct JournalContents {
    std::uint32_t pageSize = 0;
    // The file's size in pages when the transaction began; SQLite cuts the file back to it.
    std::uint32_t originalPages = 0;
    bool holdsPageOne = false;
    // The first 100 bytes of page 1 as they were before the transaction, when it holds them.
    std::array<std::uint8_t, 100> pageOneHeader{};
};

// Reads the journal's header and looks for page 1 among its records. NotAPortfolio when the
// bytes are not a rollback journal SQLite would play.
StoreStatus readJournal(int descriptor, std::int64_t size, JournalContents& contents);

// Whether a journal can belong to the portfolio whose first 100 bytes are `fileHeader`: the
// same page size, and either the version of page 1 it would restore is an earlier state of this
// very file (same marks, a change counter one commit behind or equal, the size the journal
// starts from) or, without page 1 in the journal, the file's header still names the size the
// journal would cut it back to. A journal of a different file of the same page size and change
// counter cannot be told apart by its bytes; any other one is.
bool journalCanBelong(const JournalContents& journal, std::span<const std::uint8_t> fileHeader);

// A journal file as it was seen, so that what is undone is the journal that was judged.
struct JournalIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const JournalIdentity&) const = default;
};

// What lies beside a portfolio under its journal's name.
struct JournalFinding {
    enum class Kind {
        None,    // nothing (or an empty journal, which SQLite ignores)
        Present, // a regular file: whether it is hot is SQLite's to say
        Refused, // something other than a regular file: never opened, never played
    } kind = Kind::None;
    JournalIdentity identity;
    // The journal's modification time, seconds since 1970.
    std::int64_t modifiedSeconds = 0;
};
JournalFinding findJournal(const std::filesystem::path& portfolio);

// Reads and judges the journal beside the open `file`: Ok when it can belong to it,
// JournalNotThisFile when it cannot, the file system's error when it cannot be read.
StoreStatus checkJournalBelongs(const StoreFile& file, const std::filesystem::path& journal);

// Copies the portfolio (read through its open `file`) and its journal, byte for byte, into the
// backup folder (backupFolder) as one pair under the portfolio's name and the journal's time,
// complete and synced: `portfolioCopy` and `journalCopy` name them. Nothing is left of a copy
// that fails. The pair counts as one of the portfolio's kBackupsKept copies: older ones go.
// Unlike the other copies it is never skipped for its size: the change is undone only with it.
StoreStatus keepCopies(const StoreFile& file, const std::filesystem::path& portfolio,
                       const std::filesystem::path& journal, std::int64_t journalSeconds,
                       std::filesystem::path& portfolioCopy, std::filesystem::path& journalCopy);

} // namespace quillon
