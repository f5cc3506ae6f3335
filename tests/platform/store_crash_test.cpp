// A program killed at any moment while it saves loans loses no committed save and leaves no
// half-written record. A child process saves in a loop the way the program does (mark the
// stored version, add the new one, commit) and tells the parent after each commit; the parent
// kills it at random moments and checks the file after each kill.
#include "store_fixture.hpp"

#include <chrono>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillon {
namespace {

using testing::allRecords;
using testing::headerRecord;
using testing::loanVersion;

constexpr int kLoans = 8;
constexpr int kKills = 60;

struct CommitReport {
    std::int32_t loan;
    std::int32_t version;
};

int loanNumber(const LoanRecord& record) {
    return std::stoi(record.title().substr(5));
}

// The child: saves loan after loan until it is killed. Exits with a code only on failure.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& path, int reports) {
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
            version[static_cast<std::size_t>(loan)] = stored.record.isbn();
        }
    }
    for (std::size_t i = 0;; ++i) {
        const std::size_t loan = 1 + i % kLoans;
        LoanRecord stored;
        if (!store.begin().ok()) {
            ::_exit(11);
        }
        if (!store.read(live[loan], stored).ok()) {
            ::_exit(12);
        }
        stored.setDeleted(1);
        if (!store.rewrite(stored).ok()) {
            ::_exit(13);
        }
        const AddResult added = store.add(loanVersion(static_cast<int>(loan), version[loan] + 1));
        if (!added.status.ok()) {
            ::_exit(14);
        }
        if (!store.commit().ok()) {
            ::_exit(15);
        }
        live[loan] = added.position;
        ++version[loan];
        const CommitReport report{static_cast<std::int32_t>(loan), version[loan]};
        if (::write(reports, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            ::_exit(16);
        }
    }
}

using StoreCrashTest = testing::StoreTest;

TEST_F(StoreCrashTest, AKilledSaveLosesNoCommittedVersion) {
    const auto path = makePortfolio("crash.tvq", kLoans);
    const auto journal = std::filesystem::path(path.string() + "-journal");
    std::vector<int> committed(kLoans + 1, 0); // last version each loan is known to have
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayMs(1, 40);
    int commits = 0;
    int interrupted = 0;  // kills that left a journal: a transaction was under way
    int needRecovery = 0; // kills that left the file half written, to be rolled back
    int unreported = 0;   // commits made just before the kill, before their report

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child stopped by itself with " << WEXITSTATUS(status);
        CommitReport report{};
        while (::read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
            committed[static_cast<std::size_t>(report.loan)] = report.version;
            ++commits;
        }
        ::close(fds[0]);
        interrupted += std::filesystem::exists(journal) ? 1 : 0;

        // A reader changes nothing, not even to undo the cut-off commit.
        {
            const auto before = testing::fileBytes(path);
            RecordStore reader;
            const StoreStatus read = reader.openReadOnly(path);
            if (read.error == StoreError::NeedsRecovery) {
                ++needRecovery;
            } else {
                EXPECT_TRUE(read.ok()) << read.describe();
            }
            ASSERT_TRUE(reader.close().ok());
            EXPECT_EQ(testing::fileBytes(path), before);
        }

        RecordStore store;
        const StoreStatus opened = store.open(path);
        ASSERT_TRUE(opened.ok()) << opened.describe();
        const auto records = allRecords(store);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].record.bytes(), headerRecord().bytes());
        std::vector<int> liveCount(kLoans + 1, 0);
        for (std::size_t i = 1; i < records.size(); ++i) {
            const LoanRecord& record = records[i].record;
            const int loan = loanNumber(record);
            ASSERT_TRUE(loan >= 1 && loan <= kLoans) << record.title();
            const bool superseded = record.deleted() != 0;
            // Every byte as written: no record is half old, half new.
            ASSERT_EQ(record.bytes(), loanVersion(loan, record.isbn(), superseded).bytes())
                << "loan " << loan << " version " << record.isbn();
            if (superseded) {
                continue;
            }
            const auto slot = static_cast<std::size_t>(loan);
            ++liveCount[slot];
            // The last reported commit, or the one the kill came right after.
            if (record.isbn() == committed[slot] + 1) {
                ++unreported;
                committed[slot] = record.isbn();
            }
            EXPECT_EQ(record.isbn(), committed[slot]) << "loan " << loan;
        }
        for (int loan = 1; loan <= kLoans; ++loan) {
            EXPECT_EQ(liveCount[static_cast<std::size_t>(loan)], 1) << "loan " << loan;
        }

        // The purge of the next opening, so the file stays small from round to round.
        ASSERT_TRUE(store.begin().ok());
        LoanRecord record;
        store.rewind();
        ASSERT_TRUE(store.readNext(record).ok());
        bool purged = false;
        while (store.readNext(record).ok()) {
            if (record.deleted() != 0) {
                ASSERT_TRUE(store.deleteCurrent().ok());
                purged = true;
            }
        }
        ASSERT_TRUE(store.commit().ok());
        ASSERT_TRUE(store.close().ok());
        // A journal whose transaction never reached the file is harmless and goes with the
        // next commit that writes.
        if (purged) {
            EXPECT_FALSE(std::filesystem::exists(journal));
        }
    }
    std::cout << "[ crashes  ] " << kKills << " kills, " << commits << " reported commits, "
              << unreported << " commits before their report, " << interrupted
              << " kills inside a transaction, " << needRecovery
              << " of them in the middle of a commit\n";
    EXPECT_GT(commits, kKills);
}

} // namespace
} // namespace quillon
