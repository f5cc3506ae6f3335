// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file by a new one: the new content is written under a temporary name in the same
// folder and moved over the old name in one step, so the name holds either the old file whole
// or the new one whole, whatever happens while writing. Portfolios and amort.txt are both
// written this way.
//
// The name itself is replaced: a symbolic link there is replaced, never followed, so a link
// planted in the working folder cannot send the write anywhere else. A replaced regular file
// passes on its mode (and its owner where the process may give it), and while it is being
// replaced it carries an exclusive flock(2), the same lock a portfolio open for writing holds,
// so two writers never replace one file at the same time.
//
// The new file is named ".NAME.new-PID-N" after the target NAME, the writing process and a
// count of the process's own; NAME is cut short where the whole, and the journal SQLite keeps
// beside a portfolio being written ("-journal"), would pass the folder's limit on a name
// (255 bytes on most file systems). A writer that is killed leaves its new file, and SQLite's
// journal, behind: the next replacement in the same folder removes such files of ours whose
// process has ended.
#pragma once

#include <filesystem>
#include <sys/types.h>

namespace quillon {

// What a name is, without following a symbolic link at the name itself.
enum class NameKind { Absent, RegularFile, SymbolicLink, Directory, Other };
NameKind nameKind(const std::filesystem::path& name);

class FileReplacement {
public:
    FileReplacement() = default;
    // An unfinished replacement is abandoned.
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing `target`, which must be absent, a regular file or a symbolic link. An
    // existing regular file must be writable by this process (EACCES otherwise) and is locked
    // (EWOULDBLOCK while another writer holds it). Then removes what ended writers left in the
    // folder, creates the new, empty file with `newFileMode` less the umask and keeps it open,
    // locked while its descriptor is (see takeDescriptor). Returns 0 or the errno of the step
    // that failed; on failure nothing is left behind.
    int begin(const std::filesystem::path& target, mode_t newFileMode);
    // As begin, for a regular file the caller holds open with its lock taken (`lockedTarget`,
    // which stays the caller's): a second lock of this process's own would be refused.
    int beginOverLocked(const std::filesystem::path& target, int lockedTarget, mode_t newFileMode);

    // The new file's name.
    const std::filesystem::path& temporary() const { return temporary_; }
    // The new file's open descriptor, now the caller's to close; -1 once taken.
    int takeDescriptor();

    // Gives the new file the mode of the file it replaces, moves it over the target and makes
    // the move durable. Without `replace` a target that appeared meanwhile is kept (EEXIST).
    // Returns 0 or the errno; on failure the new file is removed and the target is untouched.
    int commit(bool replace);

    // Removes the new file and drops the lock; the target is untouched.
    void abandon();

private:
    // The new file beside the target, once the target is known and locked.
    int createTemporary(mode_t newFileMode);
    void release();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    int lock_ = -1; // on the file being replaced
    bool replacesFile_ = false;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};

} // namespace quillon
