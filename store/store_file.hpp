// SPDX-License-Identifier: GPL-3.0-or-later
// The operating-system side of a portfolio file: a descriptor held while the store has the
// file open, carrying the lock that keeps other programs from writing, and the replacement of
// a file by a completely written new one.
//
// The lock is flock(2) on the database file itself. On Linux flock locks and the fcntl locks
// that SQLite takes are independent, so ours never disturbs SQLite's. One care applies: closing
// any descriptor of a file drops the fcntl locks the process holds on it, so the descriptor is
// opened before the SQLite connection and closed only after it (see RecordStore).
#pragma once

#include "store/store_status.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace quillon {

class StoreFile {
public:
    enum class Access { Read, ReadWrite };

    StoreFile() = default;
    ~StoreFile() { close(); }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens an existing regular file. Writing access also takes the exclusive lock, which
    // fails with Locked while another program (or another store of this one) holds it.
    StoreStatus open(const std::filesystem::path& path, Access access);
    // Takes over `fd`, a descriptor of a regular file open for writing whose lock it carries
    // (a file that replaces the one open), closing the file held before. On failure `fd` is
    // closed and nothing is held.
    StoreStatus adopt(int fd);
    // Gives up the descriptor without closing it: the caller's now. -1 while closed.
    int release();
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // For reads of the whole file; -1 while closed. Never to be closed by the caller.
    int descriptor() const { return fd_; }

    // Up to `size` bytes from the start of the file (fewer when the file is shorter).
    StoreStatus readStart(std::size_t size, std::vector<std::uint8_t>& bytes) const;
    StoreStatus size(std::int64_t& bytes) const;

    // Whether `path` names this very file (same device and inode).
    bool isSameFile(const std::filesystem::path& path) const;
    // Whether the file lies on a file system of a fixed local disk or in memory (ext2-4, XFS,
    // Btrfs, tmpfs), where a read fails only with the machine. Network shares, FUSE and the
    // file systems of sticks, cards and discs (FAT, exFAT, NTFS, ISO 9660, UDF) are not.
    bool isOnLocalDisk() const;

private:
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// Writes a file under a temporary name next to `target` with `write`, then moves it over
// `target` in one step and makes the move durable, so `target` is never seen half written (see
// file_replacement.hpp: a symbolic link is replaced, a replaced file keeps its mode). Without
// `replace` an existing target is left alone and FileExists is returned. A target that another
// program holds open for writing is refused with Locked, a device or FIFO with NotAPortfolio;
// a new file that cannot be made is the file system's error. On failure nothing is left.
StoreStatus writeByReplacing(const std::filesystem::path& target, bool replace,
                             const std::function<StoreStatus(const std::filesystem::path&)>& write);

} // namespace quillon
