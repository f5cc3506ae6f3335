// SPDX-License-Identifier: GPL-3.0-or-later
// The keyed record-file store: a portfolio file of loan records on SQLite. Records are read
// in physical order (the order they were added) or by position, added, and rewritten or
// deleted as the current record (the one last read or added). Writes can be grouped in
// transactions. Every operation leaves its status in lastStatus() as well as returning it;
// nothing is thrown.
//
// A store opened for writing holds a lock that keeps other programs from writing the file
// while they may still read it; a store opened read-only changes nothing and works while
// another program has the file open for writing. Files from elsewhere are checked before any
// record is read, and nothing in them can run.
//
// A record can have a home value, which its fixed layout has no room for: the file keeps it
// beside the record, under the record's position, and so can its rate schedule (its rate
// changes and adjustable-rate plan). A file holds home values from format version 2 on and
// rate schedules from version 3 on. Its first opening for writing brings a file to version 4,
// which keeps the list's keys beside the records too, so that the list is read without the
// records.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "store/portfolio_backups.hpp"
#include "store/store_status.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quillon {

// Positions start at 1, grow with every record added and are never given out twice in one
// file; 0 means none.
using RecordPosition = std::int64_t;

struct [[nodiscard]] AddResult {
    StoreStatus status;
    RecordPosition position = 0;
};

// A change cut off before it was finished (a crash, a power cut) whose journal lies beside the
// file. SQLite would undo it at the first read of a writable connection; the store lets it
// only when asked to, and keeps copies of the file and of the journal first.
// A live loan as the list shows it: its position and the keys stored in its record, texts
// without their trailing blanks.
struct ListedLoan {
    RecordPosition position = 0;
    std::string titleKey;
    std::string rateKey;
    std::int32_t termYears = 0;
};

struct UnfinishedChange {
    std::filesystem::path journal;
    // When the journal was last written, in seconds since 1970.
    std::int64_t journalTime = 0;
    // The copies, made before the question is asked, in backupFolder() (leftover_journal.hpp).
    std::filesystem::path portfolioCopy;
    std::filesystem::path journalCopy;
};
// Asked, while the file is locked, whether to undo the change: true lets it be undone.
using UndoQuestion = std::function<bool(const UnfinishedChange&)>;

struct RecordStoreState;

class RecordStore {
public:
    enum class CreateMode { KeepExisting, ReplaceExisting };

    // Records a scan of a read-only store reads in one read of the file. While a read is under
    // way SQLite holds the file's shared lock and a writer in another program cannot commit;
    // ending it after this many records (a few milliseconds of reading) keeps that writer's
    // wait far below its one-second limit, while the scan pays for a read transaction, a seek
    // and the check of the file's change counter once per run instead of once per record.
    static constexpr int kScanBatch = 256;

    // The largest file on a local disk that SQLite reads through a memory mapping while the
    // store opens: the page check and the first pass over the records then cost no system call
    // per page. The mapping ends with that pass (see open), because a mapped read that fails
    // ends the process instead of returning an error; during the pass, a read past the end of a
    // file that a program ignoring the locks has cut short meanwhile reads zeros, as a system
    // call would, and the file is Damaged (see mapped_opening.cpp).
    static constexpr std::int64_t kOpeningMapBytes = std::int64_t{256} << 20;

    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Makes an empty portfolio (no records). The file appears complete or not at all. An
    // existing file is kept (FileExists) or replaced; one open for writing by another program
    // is never replaced (Locked).
    static StoreStatus create(const std::filesystem::path& path, CreateMode mode);
    // As create, with the records that `fill` adds through the store it is handed, which is
    // open for writing on the new file: the portfolio appears with all of them or not at all.
    static StoreStatus create(const std::filesystem::path& path, CreateMode mode,
                              const std::function<StoreStatus(RecordStore&)>& fill);

    // Copies a closed portfolio to `target`, replacing a file of that name (see copyTo).
    static StoreStatus copyFile(const std::filesystem::path& source,
                                const std::filesystem::path& target);

    // Opens for reading and writing and takes the write lock. A store already open stays
    // open on its file and the result is AlreadyOpen. On a local disk the opening's reads go
    // through a memory mapping up to the end of the first pass over the records: the readNext
    // that reaches the end or fails, or any operation other than readNext, deleteCurrent,
    // readHomeValue, begin and rewind.
    //
    // A journal beside the file is never played back unasked. One that cannot be this file's
    // (another page size, another file's header: a journal copied or renamed with another
    // portfolio) is refused with JournalNotThisFile, and both files stay as they were. One that
    // can is refused with ChangeNotUndone here; the overload with a question undoes it when
    // the question says so.
    StoreStatus open(const std::filesystem::path& path);
    // As open; a change left unfinished is undone when `mayUndo` returns true for it, after
    // copies of the file and its journal are kept, and refused with ChangeNotUndone otherwise.
    // A copy that cannot be made is NoBackupCopy, and nothing is asked or undone.
    StoreStatus open(const std::filesystem::path& path, const UndoQuestion& mayUndo);
    // Opens for reading only: takes no lock and writes nothing. Reads as open does. A change
    // left unfinished is NeedsRecovery, a journal that cannot be the file's JournalNotThisFile.
    StoreStatus openReadOnly(const std::filesystem::path& path);
    // Closes the file, rolling back a transaction still open. Closing a closed store is fine.
    StoreStatus close();

    bool isOpen() const;
    bool isReadOnly() const;
    bool inTransaction() const;

    // Copies the committed content of the open file to `target`, a consistent snapshot that
    // is in place complete or not at all, replacing a file of that name. Not inside a
    // transaction. Copying a file onto itself does nothing.
    StoreStatus copyTo(const std::filesystem::path& target);

    // Keeps a copy of the file as last committed in the backup folder as a copy of `portfolio`
    // made `when` (keepBackup, portfolio_backups.hpp), before a change that removes records:
    // outside a transaction, or in one that has changed nothing yet, where the file on disk is
    // exactly what was committed (TransactionActive otherwise). The reading stays where it is.
    BackupResult keepBackup(const std::filesystem::path& portfolio, const LocalDateTime& when,
                            std::int64_t largest = kLargestBackup);

    // The next readNext returns the first record in physical order.
    void rewind();
    // The record after the last one read or added (after the current position when that record
    // was deleted); EndOfFile after the last. `record` changes only on success. Successive
    // calls continue one read of the file: on a read-only store it ends after kScanBatch
    // records, so that another program's commit waits only milliseconds for a reader that
    // keeps reading (one that stops part-way holds it until it reads on, rewinds or closes);
    // it also ends at the end of the file and with any other operation except the deletion
    // of the current record.
    StoreStatus readNext(LoanRecord& record);
    // The record at `position`; RecordNotFound leaves no current record.
    StoreStatus read(RecordPosition position, LoanRecord& record);
    // The record at `position` without making it current: the current record, which rewrite
    // and deleteCurrent change, and where readNext goes on stay as they were (a scan under way
    // ends, as with read). RecordNotFound when there is none.
    StoreStatus peek(RecordPosition position, LoanRecord& record);
    // The records at `positions` with their home values and rate schedules, in that order, each
    // handed to `take` as read, readHomeValue and readRateSchedule would read it (`take` calls
    // nothing of the store). Outside a
    // transaction the records are read kScanBatch at a time in one read of the file each, so
    // that SQLite takes the file's locks and checks its change counter once per run instead of
    // twice per record. Stops at the first failure (RecordNotFound for a position without a
    // record); the last record read becomes the current one, as read leaves it.
    StoreStatus readWithSideRows(
        std::span<const RecordPosition> positions,
        const std::function<void(const LoanRecord&, const HomeValue&, const RateSchedule&)>& take);
    // The home value of the record at `position`, 0 when it has none (always in a version-1
    // file); RecordNotFound without such a record, `homeValue` then unchanged. Neither the
    // current record nor a scan under way changes: readNext goes on where it was.
    StoreStatus readHomeValue(RecordPosition position, HomeValue& homeValue);
    // The rate schedule of the record at `position`, empty when it has none (always in a file
    // before version 3); RecordNotFound without such a record, Damaged for rows no loan can
    // have (another program wrote them since the opening), `schedule` unchanged then. Neither
    // the current record nor a scan under way changes.
    StoreStatus readRateSchedule(RecordPosition position, RateSchedule& schedule);

    // Adds a record at the end of the physical order, without a home value; it becomes the
    // current record.
    AddResult add(const LoanRecord& record);
    // As add(record), with the record's home value when it is given (see isGiven) in the
    // same transaction: the caller's, or one of the add's own when none is open. A failed add
    // leaves nothing of itself behind.
    AddResult add(const LoanRecord& record, const HomeValue& homeValue);
    // As add(record, homeValue), with the record's rate schedule when it is not empty. A
    // schedule that invalidRateSchedule refuses is the caller's mistake: the file's own checks
    // refuse it, and nothing of the add stays.
    AddResult add(const LoanRecord& record, const HomeValue& homeValue,
                  const RateSchedule& schedule);
    // Replaces the current record's bytes (and its key columns). Its home value and rate
    // schedule stay: a version marked superseded keeps its copies until it is deleted.
    StoreStatus rewrite(const LoanRecord& record);
    // Deletes the current record and what the side tables keep for it (home value, rate
    // schedule); afterwards there is none, and readNext goes on after it.
    StoreStatus deleteCurrent();
    // Every live loan (not marked, with a name; never the header, the first record) in physical
    // order, appended to `loans`. A file of format version 4 keeps their keys in a table of
    // their own, so no record is read; an older one, opened read-only, is read record by record
    // as readNext reads it. Ends any scan under way; the current record is none afterwards.
    StoreStatus readListedLoans(std::vector<ListedLoan>& loans);
    // MOV:PAYOFF of the last record in physical order, 0 without records; changes nothing.
    StoreStatus readLastPayoff(std::int32_t& payoff);
    // The opening's purge, in a transaction of its own: positions renumbered when they run out
    // (renumberIfRunningOut), then every record but the first that is not a live loan deleted
    // with its rows beside it, and rows beside the records whose record is gone. A file with
    // nothing to remove is not written. When there is something to remove, `mayRemove` is
    // asked once first, with the file as last committed (a backup of it is kept there); when
    // it answers no, nothing is removed and only the renumbering is done. Not inside a
    // transaction.
    StoreStatus purgeUnlisted(bool& renumbered, const std::function<bool()>& mayRemove);
    // Deletes the side tables' rows (home values, rate changes, plans) whose record is gone.
    // This store never leaves one behind; a file changed by other programs can hold some, which
    // the opening's purge removes with this.
    StoreStatus deleteStraySideRows();
    // Position of the current record, 0 when there is none.
    RecordPosition currentPosition() const;

    // Positions above this are given back by renumberIfRunningOut.
    static constexpr RecordPosition kRenumberAbove = RecordPosition{1} << 62;
    // Inside a transaction, before an opening's first read: when the positions handed out in the
    // file have gone above kRenumberAbove (another program wrote a record at the last position,
    // or set the counter to it), the records take the positions 1, 2, ... in their physical
    // order, their home values with them, and the counter goes back to the last of them; add
    // fails with NoPositionsLeft once none is left. `renumbered` says whether it did; positions
    // read before are void then, and readNext starts again at the first record. A file whose
    // positions are far from their end is only read.
    StoreStatus renumberIfRunningOut(bool& renumbered);

    // Begins a transaction, waiting at most one second for the file.
    StoreStatus begin();
    // Commits; when the file stays busy the transaction stays open (Locked). Any other failure
    // (a full disk) ends it as a rollback does.
    StoreStatus commit();
    // Rolls back; without a transaction there is nothing to do. A transaction that ends without
    // its commit, here or in a failed commit or write, leaves the current record and where
    // readNext goes on as they were at begin: the records it added are gone, and those it
    // deleted are back.
    StoreStatus rollback();

    // The status of the last operation.
    const StoreStatus& lastStatus() const { return last_; }

private:
    StoreStatus openFile(const std::filesystem::path& path, bool writable,
                         const UndoQuestion* mayUndo);
    StoreStatus finish(StoreStatus status);
    // read and peek: the record at `position`, current afterwards or not.
    enum class Positioning { becomesCurrent, leavesCurrent };
    StoreStatus readAt(RecordPosition position, LoanRecord& record, Positioning positioning);
    StoreStatus requireOpen(bool forWriting) const;

    std::unique_ptr<RecordStoreState> state_; // see record_store_state.hpp
    StoreStatus last_;
};

} // namespace quillon
