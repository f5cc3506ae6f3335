// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed at any moment while it saves loans loses no committed save and leaves no
// half-written record. A child process saves in a loop the way the program does (mark the
// stored version, add the new one, commit) and tells the parent after each commit. It dies
// just before a change to a file drawn at random from its first few saves', and the parent
// checks the file after each kill. QUILLON_CRASH_KILLS sets the number of kills. The save that
// upgrades a file to version 2 is killed at every one of its changes to a file in turn.
#include "store/opening_checks.hpp"
#include "store/record_schema.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

using testing::allRecords;
using testing::headerRecord;
using testing::loanVersion;
using testing::purgeSuperseded;
using testing::saveOver;

constexpr int kLoans = 8;
constexpr int kDefaultKills = 60;
constexpr int kMostReportsBeforeAKill = 4;
// A child that reports no commit for this long is stuck, not slow.
constexpr int kSilenceMs = 120'000;

// The kills asked for in QUILLON_CRASH_KILLS, the default without it, 0 for a bad value.
int killsAskedFor() {
    const char* text = std::getenv("QUILLON_CRASH_KILLS");
    if (text == nullptr || *text == '\0') {
        return kDefaultKills;
    }
    char* end = nullptr;
    const long kills = std::strtol(text, &end, 10);
    return *end == '\0' && kills > 0 && kills <= 1'000'000 ? static_cast<int>(kills) : 0;
}

// A child process runs SQLite on a file system of its own that forwards to SQLite's and kills
// the process just before its Nth write, truncation, sync or deletion: the kills land exactly
// where a test chooses, however busy the machine is.
namespace killing_vfs {

sqlite3_vfs* real = nullptr;
int changesBeforeKill = 0; // 0: no kill
int changesMade = 0;
int firstWriteToTheDatabase = 0; // the number of the first change to the portfolio itself

void beforeChange() {
    ++changesMade;
    if (changesMade == changesBeforeKill) {
        ::raise(SIGKILL);
    }
}

// The file as SQLite sees it, with SQLite's own file behind it.
struct File {
    sqlite3_file base;
    sqlite3_io_methods methods;
    bool database;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real();
}

int close(sqlite3_file* file) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xClose(r);
}
int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xRead(r, buffer, amount, offset);
}
int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    beforeChange();
    if (reinterpret_cast<File*>(file)->database && firstWriteToTheDatabase == 0) {
        firstWriteToTheDatabase = changesMade;
    }
    sqlite3_file* r = realOf(file);
    return r->pMethods->xWrite(r, buffer, amount, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) {
    beforeChange();
    sqlite3_file* r = realOf(file);
    return r->pMethods->xTruncate(r, size);
}
int sync(sqlite3_file* file, int flags) {
    beforeChange();
    sqlite3_file* r = realOf(file);
    return r->pMethods->xSync(r, flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xFileSize(r, size);
}
int lock(sqlite3_file* file, int level) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xLock(r, level);
}
int unlock(sqlite3_file* file, int level) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xUnlock(r, level);
}
int checkReservedLock(sqlite3_file* file, int* held) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xCheckReservedLock(r, held);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xFileControl(r, op, argument);
}
int sectorSize(sqlite3_file* file) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xSectorSize(r);
}
int deviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* r = realOf(file);
    return r->pMethods->xDeviceCharacteristics(r);
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    const int rc = real->xOpen(real, name, shim->real(), flags, outFlags);
    if (shim->real()->pMethods == nullptr) {
        file->pMethods = nullptr;
        return rc;
    }
    // Version 1: no shared memory (no WAL) and no memory mapping, neither of which the
    // portfolio uses.
    shim->methods = {1,
                     close,
                     read,
                     write,
                     truncate,
                     sync,
                     fileSize,
                     lock,
                     unlock,
                     checkReservedLock,
                     fileControl,
                     sectorSize,
                     deviceCharacteristics,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};
    shim->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->pMethods = &shim->methods;
    return rc;
}

int remove(sqlite3_vfs*, const char* name, int syncFolder) {
    beforeChange();
    return real->xDelete(real, name, syncFolder);
}

// Makes it the default file system of this process, counting from 0 again.
void install(int killBefore) {
    static sqlite3_vfs vfs;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.zName = "quillon-killing";
    vfs.xOpen = open;
    vfs.xDelete = remove;
    changesBeforeKill = killBefore;
    changesMade = 0;
    firstWriteToTheDatabase = 0;
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace killing_vfs

struct CommitReport {
    std::int32_t loan;
    std::int32_t version;
    std::int32_t changes; // changes to files the child had made when it committed
};

int loanNumber(const LoanRecord& record) {
    return std::stoi(record.title().substr(5));
}

// The child: saves loan after loan until it is killed before its change `killBefore` to a file
// (0: until the parent kills it). Exits with a code only on failure.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& path, int reports, int killBefore) {
    killing_vfs::install(killBefore);
    RecordStore store;
    if (!store.open(path).ok()) {
        ::_exit(10);
    }
    std::vector<RecordPosition> live(kLoans + 1, 0);
    std::vector<int> version(kLoans + 1, 0);
    for (const auto& stored : allRecords(store)) {
        if (stored.position > 1 && stored.record.deleted() == 0) {
            const int loan = loanNumber(stored.record);
            live[static_cast<std::size_t>(loan)] = stored.position;
            version[static_cast<std::size_t>(loan)] = stored.record.todayIndex();
        }
    }
    for (std::size_t i = 0;; ++i) {
        const std::size_t loan = 1 + i % kLoans;
        if (!store.begin().ok()) {
            ::_exit(11);
        }
        const AddResult added =
            saveOver(store, live[loan], loanVersion(static_cast<int>(loan), version[loan] + 1));
        if (!added.status.ok()) {
            ::_exit(12);
        }
        if (!store.commit().ok()) {
            ::_exit(13);
        }
        live[loan] = added.position;
        ++version[loan];
        const CommitReport report{static_cast<std::int32_t>(loan), version[loan],
                                  killing_vfs::changesMade};
        if (::write(reports, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            ::_exit(14);
        }
    }
}

// The saving child, killed when this goes if it is still running.
class SavingChild {
public:
    SavingChild(const std::filesystem::path& path, int killBefore) {
        int fds[2];
        if (::pipe(fds) != 0) {
            throw std::runtime_error("no pipe for the child's reports");
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            throw std::runtime_error("cannot start the saving child");
        }
        if (pid_ == 0) {
            ::close(fds[0]);
            saveUntilKilled(path, fds[1], killBefore);
        }
        ::close(fds[1]);
        reports_ = fds[0];
    }
    ~SavingChild() {
        if (pid_ > 0) {
            kill();
        }
        ::close(reports_);
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // Waits for the next commit's report; false when the child ended or went silent.
    bool awaitReport(CommitReport& report) {
        pollfd ready{reports_, POLLIN, 0};
        return ::poll(&ready, 1, kSilenceMs) == 1 &&
               ::read(reports_, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    }

    // The wait status of the killed child. Its reports not yet read stay readable.
    int kill() {
        ::kill(pid_, SIGKILL);
        return waitForItsEnd();
    }

    // The wait status of the child once it has ended: killed at its chosen change, or failed.
    int waitForItsEnd() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    // A report the child sent before it died; false once all are read.
    bool remainingReport(CommitReport& report) {
        return ::read(reports_, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1;
};

bool killedByTheTest(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string howItEnded(int status) {
    if (WIFEXITED(status)) {
        return "it failed by itself with " + std::to_string(WEXITSTATUS(status));
    }
    if (!killedByTheTest(status)) {
        return "it died of signal " + std::to_string(WTERMSIG(status));
    }
    return "it was still running";
}

// Runs `child` in a process of its own, killed before its change `killBefore` (0: none; the
// child then reports on the descriptor it is given and ends by itself): `report` is what it
// reported when it ran to its end.
template <typename Report, typename Child>
void runKilledChild(int killBefore, const Child& child, Report& report) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const ssize_t reported = killBefore == 0 ? ::read(fds[0], &report, sizeof report) : 0;
    ::close(fds[0]);
    if (killBefore == 0) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << howItEnded(status);
        ASSERT_EQ(reported, static_cast<ssize_t>(sizeof report));
    } else {
        ASSERT_TRUE(killedByTheTest(status)) << howItEnded(status);
    }
}

// The bytes of a file, and whether it is there at all.
struct FileState {
    explicit FileState(const std::filesystem::path& path)
        : exists(std::filesystem::exists(path)), bytes(testing::fileBytes(path)) {}
    bool operator==(const FileState&) const = default;

    bool exists;
    std::vector<std::uint8_t> bytes;
};

// Opens the file read-only after a kill, as another program may: that changes nothing, not even
// to undo a cut-off commit. True when the file holds a commit to undo.
bool readerFindsACommitToUndo(const std::filesystem::path& path) {
    const std::filesystem::path journal(path.string() + "-journal");
    const FileState fileBefore(path);
    const FileState journalBefore(journal);
    RecordStore reader;
    const StoreStatus read = reader.openReadOnly(path);
    const bool toUndo = read.error == StoreError::NeedsRecovery;
    EXPECT_TRUE(read.ok() || toUndo) << read.describe();
    EXPECT_TRUE(reader.close().ok());
    EXPECT_TRUE(FileState(path) == fileBefore);
    EXPECT_TRUE(FileState(journal) == journalBefore);
    return toUndo;
}

// Opens the file after a kill as the program does and reads all its records into `records`.
// Every one must be whole: the header as created, each loan of 1 .. `loans` byte for byte one
// of the versions written, marked superseded or not.
void openWholeRecords(RecordStore& store, const std::filesystem::path& path, int loans,
                      std::vector<testing::StoredRecord>& records) {
    const bool toUndo = readerFindsACommitToUndo(path);
    bool asked = false;
    const StoreStatus opened = store.open(path, [&asked](const UnfinishedChange&) {
        asked = true;
        return true;
    });
    ASSERT_TRUE(opened.ok()) << opened.describe();
    // Every journal a kill leaves is judged this file's own, and undone only when asked.
    EXPECT_EQ(asked, toUndo);
    records = allRecords(store);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].record.bytes(), headerRecord().bytes());
    for (std::size_t i = 1; i < records.size(); ++i) {
        const LoanRecord& record = records[i].record;
        const int loan = loanNumber(record);
        ASSERT_TRUE(loan >= 1 && loan <= loans) << record.title();
        // Every byte as written: no record is half old, half new.
        ASSERT_EQ(record.bytes(),
                  loanVersion(loan, record.todayIndex(), record.deleted() != 0).bytes())
            << "loan " << loan << " version " << record.todayIndex();
    }
}

using StoreCrashTest = testing::StoreTest;

// How many changes to files one save of the child takes here, from two saves in a row on a
// portfolio of its own.
int changesPerSave(const std::filesystem::path& path) {
    SavingChild child(path, 0);
    CommitReport first{};
    CommitReport second{};
    if (!child.awaitReport(first) || !child.awaitReport(second)) {
        ADD_FAILURE() << "the child did not save twice; " << howItEnded(child.kill());
        return 0;
    }
    (void)child.kill(); // the measure is taken; the rest of its saving does not matter
    return second.changes - first.changes;
}

TEST_F(StoreCrashTest, AKilledSaveLosesNoCommittedVersion) {
    const int kills = killsAskedFor();
    ASSERT_GT(kills, 0) << "QUILLON_CRASH_KILLS is not a number of kills: "
                        << std::getenv("QUILLON_CRASH_KILLS");
    const int perSave = changesPerSave(makePortfolio("measure.tvq", kLoans));
    ASSERT_GT(perSave, 0);
    const auto path = makePortfolio("crash.tvq", kLoans);
    const auto journal = std::filesystem::path(path.string() + "-journal");
    std::vector<int> committed(kLoans + 1, 0); // last version each loan is known to have
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Any change to a file within the first few saves: the journal's writes and syncs, the
    // commit's writes to the portfolio, the journal's deletion.
    std::uniform_int_distribution<int> changeToKillBefore(1,
                                                          perSave * (kMostReportsBeforeAKill + 1));
    int commits = 0;
    int interrupted = 0;  // kills that left a journal: a transaction was under way
    int needRecovery = 0; // kills that left the file half written, to be rolled back
    int unreported = 0;   // commits made just before the kill, before their report

    for (int kill = 0; kill < kills; ++kill) {
        const int killBefore = changeToKillBefore(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " before change " +
                     std::to_string(killBefore));
        SavingChild child(path, killBefore);
        const int status = child.waitForItsEnd();
        ASSERT_TRUE(killedByTheTest(status)) << howItEnded(status);
        CommitReport report{};
        while (child.remainingReport(report)) {
            committed[static_cast<std::size_t>(report.loan)] = report.version;
            ++commits;
        }
        interrupted += std::filesystem::exists(journal) ? 1 : 0;

        needRecovery += readerFindsACommitToUndo(path) ? 1 : 0;
        RecordStore store;
        std::vector<testing::StoredRecord> records;
        ASSERT_NO_FATAL_FAILURE(openWholeRecords(store, path, kLoans, records));
        std::vector<int> liveCount(kLoans + 1, 0);
        for (std::size_t i = 1; i < records.size(); ++i) {
            const LoanRecord& record = records[i].record;
            if (record.deleted() != 0) {
                continue;
            }
            const int loan = loanNumber(record);
            const auto slot = static_cast<std::size_t>(loan);
            ++liveCount[slot];
            // The last reported commit, or the one the kill came right after.
            if (record.todayIndex() == committed[slot] + 1) {
                ++unreported;
                committed[slot] = record.todayIndex();
            }
            EXPECT_EQ(record.todayIndex(), committed[slot]) << "loan " << loan;
        }
        for (int loan = 1; loan <= kLoans; ++loan) {
            EXPECT_EQ(liveCount[static_cast<std::size_t>(loan)], 1) << "loan " << loan;
        }

        // The purge of the next opening, so the file stays small from round to round.
        bool purged = false;
        const StoreStatus purge = purgeSuperseded(store, false, &purged);
        ASSERT_TRUE(purge.ok()) << purge.describe();
        ASSERT_TRUE(store.close().ok());
        // A journal whose transaction never reached the file is harmless and goes with the
        // next commit that writes.
        if (purged) {
            EXPECT_FALSE(std::filesystem::exists(journal));
        }
    }
    std::cout << "[ crashes  ] " << kills << " kills within "
              << perSave * (kMostReportsBeforeAKill + 1) << " changes to files (" << perSave
              << " a save), " << commits << " reported commits, " << unreported
              << " commits before their report, " << interrupted << " kills inside a transaction, "
              << needRecovery << " of them in the middle of a commit\n";
    // The kills reached the moments the test is about.
    EXPECT_GT(interrupted, 0);
    EXPECT_GT(needRecovery, 0);
}

// The purge of an opening, killed before changes to files drawn from all it makes: it writes what
// stays into a new file beside the portfolio and moves that over it. Whatever the moment, the
// portfolio holds no commit to undo, every live loan is there byte for byte, the superseded
// versions are all there or all gone, and the next purge removes the new file a killed one left
// and leaves the file as small as an uninterrupted one.
constexpr int kPurgeLoans = 120;
constexpr int kPurgeKills = 25;

// The size of the database the file holds, from its header (page size x page count). A kill
// right after SQLite's commit point but before it truncated the file leaves bytes past it.
std::uintmax_t databaseSize(const std::filesystem::path& path) {
    const auto bytes = testing::fileBytes(path);
    const auto at = [&bytes](std::size_t i) { return static_cast<std::uintmax_t>(bytes.at(i)); };
    const std::uintmax_t pageSize = at(16) << 8 | at(17);
    const std::uintmax_t pageCount = at(28) << 24 | at(29) << 16 | at(30) << 8 | at(31);
    return pageSize * pageCount;
}

struct PurgeChanges {
    int made = 0;
    int firstWriteToTheDatabase = 0; // where the commit starts to change the portfolio
};

// The program's purge at opening (found through the list keys, home values left without their
// record with them), then the end of the process; reports its changes. `homeValues` says
// whether the file has any, which the purge itself finds out.
[[noreturn]] void purgeAndReport(const std::filesystem::path& path, bool homeValues, int killBefore,
                                 int reports) {
    (void)homeValues;
    killing_vfs::install(killBefore);
    {
        RecordStore store;
        if (!store.open(path).ok()) {
            ::_exit(40);
        }
        bool renumbered = false;
        if (!store.purgeUnlisted(renumbered, [] { return true; }).ok()) {
            ::_exit(41);
        }
    }
    const PurgeChanges made{killing_vfs::changesMade, killing_vfs::firstWriteToTheDatabase};
    if (killBefore > made.made) {
        ::raise(SIGKILL);
    }
    ::_exit(::write(reports, &made, sizeof made) == static_cast<ssize_t>(sizeof made) ? 0 : 43);
}

// Runs the purge in a child killed before change `killBefore` (0: none); `changes` are its
// changes when it ran to its end.
void purgeInAChild(const std::filesystem::path& path, bool homeValues, int killBefore,
                   PurgeChanges& changes) {
    runKilledChild(
        killBefore, [&](int reports) { purgeAndReport(path, homeValues, killBefore, reports); },
        changes);
}

// Where a purge of `uninterrupted` changes is killed: `count` changes drawn with `seed`, a third
// before the first write to a database (the making of the new file), a third once its records
// are being written, a third from all of them; and once after the last change, when the new
// file has moved over the portfolio.
std::vector<int> purgeKillPoints(const PurgeChanges& uninterrupted, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> beforeTheDatabase(
        1, std::max(1, uninterrupted.firstWriteToTheDatabase - 1));
    std::uniform_int_distribution<int> toTheDatabase(uninterrupted.firstWriteToTheDatabase,
                                                     uninterrupted.made);
    std::uniform_int_distribution<int> anyChange(1, uninterrupted.made);
    std::vector<int> kills{uninterrupted.made + 1};
    for (int i = 1; i < count; ++i) {
        kills.push_back(i % 3 == 0   ? beforeTheDatabase(random)
                        : i % 3 == 1 ? toTheDatabase(random)
                                     : anyChange(random));
    }
    return kills;
}

// A rate change of its own for each saved version: the loan's payment number, the version's
// rate.
RateSchedule scheduleOfVersion(int loan, int version) {
    AnnualRate rate;
    rate.setUnits(1'000 * version + loan);
    return RateSchedule{.changes = {{.period = loan, .date = 0, .rate = rate}}, .plan = {}};
}

HomeValue homeValueOfVersion(int loan, int version) {
    HomeValue homeValue;
    homeValue.setUnits(30'000'000 + loan * 1'000 + version);
    return homeValue;
}

// Loan after loan saved three times, as the program saves: mark the stored version, add the
// new one; version 3 of each loan is the live one. With `homeValues` every version is saved
// with a home value of its own.
void saveEachLoanThreeTimes(const std::filesystem::path& path, bool homeValues) {
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    for (int version = 1; version <= 3; ++version) {
        for (const auto& stored : allRecords(store)) {
            if (stored.position == 1 || stored.record.deleted() != 0) {
                continue;
            }
            const int loan = loanNumber(stored.record);
            const HomeValue homeValue = homeValueOfVersion(loan, version);
            const RateSchedule schedule = scheduleOfVersion(loan, version);
            ASSERT_TRUE(saveOver(store, stored.position, loanVersion(loan, version),
                                 homeValues ? &homeValue : nullptr,
                                 homeValues ? &schedule : nullptr)
                            .status.ok());
        }
    }
    ASSERT_TRUE(store.commit().ok());
    ASSERT_TRUE(store.close().ok());
}

// After a purge, whole or killed: each loan's live version is 3 and stands once, and the
// superseded versions are all there or all gone; `superseded` is how many are there.
void expectLiveVersionsAndSupersededAllOrNone(const std::vector<testing::StoredRecord>& records,
                                              int loans, int& superseded) {
    std::vector<int> liveVersion(static_cast<std::size_t>(loans) + 1, -1);
    superseded = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const LoanRecord& record = records[i].record;
        const int loan = loanNumber(record);
        if (record.deleted() != 0) {
            ++superseded;
        } else {
            EXPECT_EQ(liveVersion[static_cast<std::size_t>(loan)], -1) << "loan " << loan;
            liveVersion[static_cast<std::size_t>(loan)] = record.todayIndex();
        }
    }
    for (int loan = 1; loan <= loans; ++loan) {
        EXPECT_EQ(liveVersion[static_cast<std::size_t>(loan)], 3) << "loan " << loan;
    }
    ASSERT_TRUE(superseded == 0 || superseded == 3 * loans) << superseded;
}

// The names in the folder of `path` that a purge writing its new file leaves behind.
std::vector<std::string> leftoversOfPurges(const std::filesystem::path& path) {
    std::vector<std::string> leftovers;
    const std::string mark = "." + path.filename().string() + ".new-";
    for (const std::string& name : testing::folderListing(path.parent_path())) {
        if (name.starts_with(mark)) {
            leftovers.push_back(name);
        }
    }
    return leftovers;
}

// The program's purge at the next opening, on `store` open on `path`, whatever the killed one got
// to: afterwards nothing of a killed purge's new file is left in the folder, and the store is
// closed.
void expectTheNextPurgeCleansUp(RecordStore& store, const std::filesystem::path& path) {
    bool renumbered = false;
    const StoreStatus purge = store.purgeUnlisted(renumbered, [] { return true; });
    ASSERT_TRUE(purge.ok()) << purge.describe();
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(leftoversOfPurges(path), std::vector<std::string>{});
}

TEST_F(StoreCrashTest, AKilledPurgeLosesNothing) {
    const auto original = makePortfolio("original.tvq", kPurgeLoans);
    ASSERT_NO_FATAL_FAILURE(saveEachLoanThreeTimes(original, false));
    const auto bytes = testing::fileBytes(original);
    const auto path = file("purge.tvq");
    // The first round runs to its end: the changes a purge makes, and the size it leaves.
    testing::writeFileBytes(path, bytes);
    PurgeChanges uninterrupted;
    ASSERT_NO_FATAL_FAILURE(purgeInAChild(path, false, 0, uninterrupted));
    ASSERT_GT(uninterrupted.firstWriteToTheDatabase, 0);
    std::vector<int> kills{0};
    for (const int killBefore : purgeKillPoints(uninterrupted, kPurgeKills, 2025)) {
        kills.push_back(killBefore);
    }
    int rolledBack = 0;
    int purged = 0;
    int untruncated = 0; // bytes past the database after the next purge
    std::uintmax_t uninterruptedSize = 0;
    std::vector<std::uintmax_t> sizes;

    for (const int killBefore : kills) {
        SCOPED_TRACE(killBefore);
        testing::writeFileBytes(path, bytes);
        std::filesystem::remove(path.string() + "-journal");
        PurgeChanges changes;
        ASSERT_NO_FATAL_FAILURE(purgeInAChild(path, false, killBefore, changes));
        // The portfolio itself is never written: no kill leaves a commit of it half made.
        EXPECT_FALSE(readerFindsACommitToUndo(path));

        RecordStore store;
        std::vector<testing::StoredRecord> records;
        ASSERT_NO_FATAL_FAILURE(openWholeRecords(store, path, kPurgeLoans, records));
        int superseded = 0;
        ASSERT_NO_FATAL_FAILURE(
            expectLiveVersionsAndSupersededAllOrNone(records, kPurgeLoans, superseded));
        (superseded == 0 ? purged : rolledBack) += 1;

        // The next opening's purge, whatever this one got to.
        ASSERT_NO_FATAL_FAILURE(expectTheNextPurgeCleansUp(store, path));
        const std::uintmax_t size = databaseSize(path);
        const std::uintmax_t fileSize = std::filesystem::file_size(path);
        EXPECT_GE(fileSize, size);
        untruncated += fileSize > size ? 1 : 0;
        if (killBefore == 0) {
            uninterruptedSize = size;
            EXPECT_EQ(fileSize, size);
        } else {
            sizes.push_back(size);
        }
    }
    std::cout << "[ purges   ] " << uninterrupted.made << " changes to files, " << kPurgeKills
              << " kills: " << rolledBack << " purges left the file as it was, " << purged
              << " complete; " << untruncated << " files kept bytes past their database\n";
    for (const std::uintmax_t size : sizes) {
        EXPECT_EQ(size, uninterruptedSize);
    }
    // The kills reached both sides of the move.
    EXPECT_GT(rolledBack, 0);
    EXPECT_GT(purged, 1);
    EXPECT_EQ(untruncated, 0);
}

// The save that stores a file's first home value, or its first rate schedule, killed before each
// change it makes to a file in turn: a child process runs SQLite on a file system of its own that
// forwards to SQLite's and kills the process just before its Nth write, truncation, sync or
// deletion. After every kill (and one after the last change) the file opens and is either the
// version-1 file it was, every record byte as before, or version 2 (3 with the schedule) with
// the saved version, its home value and its schedule; never a half upgrade.
constexpr std::int64_t kFirstHomeValue = 45'000'000;

// A change at payment 61 and a plan: rows in both tables of version 3.
RateSchedule firstSchedule() {
    RateSchedule schedule;
    AnnualRate rate;
    rate.setUnits(8'125);
    schedule.changes = {{.period = 61, .date = 0, .rate = rate}};
    AdjustableRatePlan plan;
    plan.margin = rate;
    plan.lifetimeCap = rate;
    schedule.plan = plan;
    return schedule;
}

// The upgrading save: in a transaction as the program saves (mark the stored version of loan 1,
// add the new one), or an add on its own. Reports its number of changes and ends.
[[noreturn]] void upgrade(const std::filesystem::path& path, bool asSave, bool withSchedule,
                          int killBefore, int reports) {
    killing_vfs::install(killBefore);
    RecordStore store;
    HomeValue homeValue;
    homeValue.setUnits(kFirstHomeValue);
    const RateSchedule schedule = withSchedule ? firstSchedule() : RateSchedule{};
    if (!store.open(path).ok()) {
        ::_exit(30);
    }
    if (asSave && !store.begin().ok()) {
        ::_exit(31);
    }
    const AddResult added = asSave ? saveOver(store, 2, loanVersion(1, 1), &homeValue, &schedule)
                                   : store.add(loanVersion(1, 1), homeValue, schedule);
    if (!added.status.ok()) {
        ::_exit(32);
    }
    if (asSave && !store.commit().ok()) {
        ::_exit(33);
    }
    if (!store.close().ok()) {
        ::_exit(34);
    }
    const int made = killing_vfs::changesMade;
    if (killBefore > made) {
        ::raise(SIGKILL); // the kill after the last change
    }
    ::_exit(::write(reports, &made, sizeof made) == static_cast<ssize_t>(sizeof made) ? 0 : 35);
}

std::int64_t formatVersionOf(const std::filesystem::path& path) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger("PRAGMA user_version", rc);
}

TEST_F(StoreCrashTest, AKilledUpgradeLosesNothing) {
    const auto original = makeVersionOnePortfolio("version-1.tvq", kLoans);
    const auto bytes = testing::fileBytes(original);
    std::vector<testing::StoredRecord> before;
    {
        RecordStore store;
        ASSERT_TRUE(store.openReadOnly(original).ok());
        before = allRecords(store);
    }
    const auto path = file("upgrade.tvq");
    const auto journal = std::filesystem::path(path.string() + "-journal");

    for (const auto& round :
         {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
        // Named, not bound: the child's lambda captures them.
        const bool asSave = round.first;
        const bool withSchedule = round.second;
        SCOPED_TRACE(asSave ? "a save in a transaction" : "an add on its own");
        SCOPED_TRACE(withSchedule ? "with a rate schedule" : "with a home value");
        // What each outcome leaves: the file as it was, or the upgrade whole.
        auto upgraded = before;
        if (asSave) {
            upgraded[1].record.setDeleted(1);
        }
        upgraded.push_back({before.back().position + 1, loanVersion(1, 1)});
        int changes = 0;
        int keptVersionOne = 0;
        int upgradedWhole = 0;
        int recovered = 0;
        // Round 0 runs to its end and counts the changes; round N is killed before change N,
        // the last round after the last change.
        for (int killBefore = 0; killBefore == 0 || killBefore <= changes + 1; ++killBefore) {
            SCOPED_TRACE(killBefore);
            testing::writeFileBytes(path, bytes);
            std::filesystem::remove(journal);
            ASSERT_NO_FATAL_FAILURE(runKilledChild(
                killBefore,
                [&](int reports) { upgrade(path, asSave, withSchedule, killBefore, reports); },
                changes));
            if (killBefore == 0) {
                ASSERT_GT(changes, 0);
            }

            const bool toUndo = readerFindsACommitToUndo(path);
            recovered += toUndo ? 1 : 0;
            // Without a commit to undo, the file is what the kill left: the version it was, byte
            // for byte, or the newest (the opening's upgrade is a commit of its own, before the
            // add's). The checking opening below upgrades it in turn.
            const std::int64_t versionLeft = toUndo ? -1 : formatVersionOf(path);
            const bool untouched = !toUndo && testing::fileBytes(path) == bytes;
            RecordStore store;
            bool asked = false;
            const StoreStatus opened = store.open(path, [&asked](const UnfinishedChange&) {
                asked = true;
                return true;
            });
            ASSERT_TRUE(opened.ok()) << opened.describe();
            EXPECT_EQ(asked, toUndo);
            const auto records = allRecords(store);
            HomeValue homeValue;
            const StoreStatus readValue = store.readHomeValue(upgraded.back().position, homeValue);
            RateSchedule schedule;
            const StoreStatus readSchedule =
                store.readRateSchedule(upgraded.back().position, schedule);
            ASSERT_TRUE(store.close().ok());
            const std::int64_t version = formatVersionOf(path);
            EXPECT_EQ(version, kNewestFormatVersion);
            EXPECT_TRUE(versionLeft == -1 || versionLeft == kPortfolioFormatVersion ||
                        versionLeft == kNewestFormatVersion)
                << versionLeft;
            const bool added = records.size() == upgraded.size();
            const auto& expected = added ? upgraded : before;
            ASSERT_EQ(records.size(), expected.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].position, expected[i].position);
                EXPECT_EQ(records[i].record.bytes(), expected[i].record.bytes()) << i;
            }
            if (added) {
                ++upgradedWhole;
                ASSERT_TRUE(readValue.ok()) << readValue.describe();
                EXPECT_EQ(homeValue.units(), kFirstHomeValue);
                ASSERT_TRUE(readSchedule.ok()) << readSchedule.describe();
                EXPECT_TRUE(schedule == (withSchedule ? firstSchedule() : RateSchedule{}));
            } else {
                EXPECT_EQ(readValue.error, StoreError::RecordNotFound);
            }
            if (versionLeft == kPortfolioFormatVersion) {
                ++keptVersionOne;
                EXPECT_TRUE(untouched);
            }
            // Every record's list keys are those its bytes give.
            {
                sqlite::Connection db;
                ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
                bool match = false;
                ASSERT_TRUE(listKeysMatchRecords(db, match).ok());
                EXPECT_TRUE(match);
            }
            if (killBefore == 0) {
                EXPECT_TRUE(added);
            }
        }
        std::cout << "[ upgrades ] " << (asSave ? "save: " : "add: ") << changes
                  << " changes to files; " << keptVersionOne << " rounds left version 1, "
                  << upgradedWhole
                  << " the newest with the add (run to its end, killed after the last change), "
                  << recovered << " left a commit to undo\n";
        // The kills reached both sides of the commit and the middle of it.
        EXPECT_GT(keptVersionOne, 0);
        EXPECT_GT(upgradedWhole, 1);
        EXPECT_GT(recovered, 0);
    }
}

// The purge of a file whose loans keep home values and rate schedules, killed before changes to
// files chosen at random from all it makes (and once after the last): the new file takes the home
// values and rate schedules of the records it keeps and no others, so after every kill each
// record there has its own home value and schedule, no row of either is left without its record,
// the live loans are all there, and the next purge removes what the killed one left and leaves the
// file as small as an uninterrupted one.
constexpr int kHomeValueLoans = 40;
constexpr int kHomeValuePurgeKills = 40;

std::int64_t rowCount(const std::filesystem::path& path, const char* table) {
    sqlite::Connection db;
    EXPECT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    int rc = SQLITE_OK;
    return db.queryInteger((std::string("SELECT count(*) FROM ") + table).c_str(), rc);
}

TEST_F(StoreCrashTest, AKilledPurgeOfHomeValuesLosesNothing) {
    const auto original = makePortfolio("original.tvq", kHomeValueLoans);
    // Every version keeps a home value and a rate schedule of its own.
    ASSERT_NO_FATAL_FAILURE(saveEachLoanThreeTimes(original, true));
    const auto bytes = testing::fileBytes(original);
    const auto path = file("purge.tvq");
    const auto journal = std::filesystem::path(path.string() + "-journal");

    testing::writeFileBytes(path, bytes);
    PurgeChanges uninterrupted;
    ASSERT_NO_FATAL_FAILURE(purgeInAChild(path, true, 0, uninterrupted));
    const int changes = uninterrupted.made;
    ASSERT_GT(uninterrupted.firstWriteToTheDatabase, 0);
    const std::uintmax_t uninterruptedSize = databaseSize(path);
    const std::vector<int> kills = purgeKillPoints(uninterrupted, kHomeValuePurgeKills, 2026);
    int rolledBack = 0;
    int purged = 0;
    int left = 0; // kills that left the new file behind
    for (const int killBefore : kills) {
        SCOPED_TRACE(killBefore);
        testing::writeFileBytes(path, bytes);
        std::filesystem::remove(journal);
        PurgeChanges killed;
        ASSERT_NO_FATAL_FAILURE(purgeInAChild(path, true, killBefore, killed));
        left += leftoversOfPurges(path).empty() ? 0 : 1;
        // The portfolio itself is never written: no kill leaves a commit of it half made.
        EXPECT_FALSE(readerFindsACommitToUndo(path));

        RecordStore store;
        std::vector<testing::StoredRecord> records;
        ASSERT_NO_FATAL_FAILURE(openWholeRecords(store, path, kHomeValueLoans, records));
        int superseded = 0;
        ASSERT_NO_FATAL_FAILURE(
            expectLiveVersionsAndSupersededAllOrNone(records, kHomeValueLoans, superseded));
        (superseded == 0 ? purged : rolledBack) += 1;
        int withHomeValue = 0;
        for (std::size_t i = 1; i < records.size(); ++i) {
            const LoanRecord& record = records[i].record;
            const int loan = loanNumber(record);
            HomeValue homeValue;
            ASSERT_TRUE(store.readHomeValue(records[i].position, homeValue).ok());
            RateSchedule schedule;
            ASSERT_TRUE(store.readRateSchedule(records[i].position, schedule).ok());
            EXPECT_TRUE(schedule == (record.todayIndex() == 0
                                         ? RateSchedule{}
                                         : scheduleOfVersion(loan, record.todayIndex())))
                << "loan " << loan << " version " << record.todayIndex();
            // Version 0 came before the first home value.
            EXPECT_EQ(homeValue.units(),
                      record.todayIndex() == 0
                          ? 0
                          : homeValueOfVersion(loan, record.todayIndex()).units())
                << "loan " << loan << " version " << record.todayIndex();
            withHomeValue += record.todayIndex() == 0 ? 0 : 1;
        }

        // The next opening's purge, whatever this one got to.
        ASSERT_NO_FATAL_FAILURE(expectTheNextPurgeCleansUp(store, path));
        // No home value or rate schedule without its record, before the next purge or after it,
        // and every record's list keys those its bytes give.
        EXPECT_EQ(rowCount(path, "homevalues"), kHomeValueLoans);
        EXPECT_EQ(rowCount(path, "ratechanges"), kHomeValueLoans);
        {
            sqlite::Connection db;
            ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
            bool match = false;
            ASSERT_TRUE(listKeysMatchRecords(db, match).ok());
            EXPECT_TRUE(match);
        }
        EXPECT_EQ(withHomeValue, superseded == 0 ? kHomeValueLoans : 3 * kHomeValueLoans);
        EXPECT_EQ(databaseSize(path), uninterruptedSize);
    }
    std::cout << "[ purges   ] rate schedules: " << changes
              << " changes to files (the portfolio's from " << uninterrupted.firstWriteToTheDatabase
              << "), " << kills.size() << " kills: " << rolledBack << " purges rolled back, "
              << purged << " complete, " << left << " left their new file behind\n";
    EXPECT_GT(rolledBack, 0);
    EXPECT_GT(purged, 0);
    EXPECT_GT(left, 0);
}

} // namespace
} // namespace quillon
