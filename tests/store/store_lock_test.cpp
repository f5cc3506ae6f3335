// SPDX-License-Identifier: GPL-3.0-or-later
// The write lock between processes: while one program has a portfolio open for writing, a
// second one cannot open it for writing (nor replace it) but can read it, and the first goes
// on working; the lock ends with the program that held it.
#include "store_fixture.hpp"

#include <functional>
#include <numeric>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

using testing::allRecords;
using testing::loanVersion;

// A child process that runs `body` and ends with its result; the two pipes let parent and
// child take turns.
class Child {
public:
    explicit Child(const std::function<int(Child&)>& body) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild_[1]);
            ::close(toParent_[0]);
            ::_exit(body(*this));
        }
        ::close(toChild_[0]);
        ::close(toParent_[1]);
    }
    ~Child() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // In the child: tell the parent, wait for its answer.
    void tellParent() { signal(toParent_[1]); }
    bool awaitParent() { return await(toChild_[0]); }
    // In the parent.
    void tellChild() { signal(toChild_[1]); }
    bool awaitChild() { return await(toParent_[0]); }

    void kill() { ::kill(pid_, SIGKILL); }

    // The child's exit code, or 100 + signal when it was killed.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

private:
    static void signal(int fd) {
        const char token = 'x';
        [[maybe_unused]] const auto written = ::write(fd, &token, 1);
    }
    static bool await(int fd) {
        char token = 0;
        return ::read(fd, &token, 1) == 1;
    }

    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool waited_ = false;
};

using StoreLockTest = testing::StoreTest;

TEST_F(StoreLockTest, ASecondWriterIsRefusedWhileReadersStillRead) {
    const auto path = makePortfolio("shared.tvq", 3);
    RecordStore first;
    ASSERT_TRUE(first.open(path).ok());
    ASSERT_TRUE(first.add(loanVersion(4, 0)).status.ok());

    Child child([&](Child& self) {
        RecordStore writer;
        if (writer.open(path).error != StoreError::Locked || writer.isOpen()) {
            return 1;
        }
        if (RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).error !=
            StoreError::Locked) {
            return 2;
        }
        RecordStore reader;
        if (!reader.openReadOnly(path).ok() || allRecords(reader).size() != 5) {
            return 3;
        }
        self.tellParent();
        if (!self.awaitParent()) {
            return 4;
        }
        // The reader stays open and sees what the writer committed meanwhile.
        const auto records = allRecords(reader);
        if (records.size() != 7 || records[6].record.bytes() != loanVersion(6, 0).bytes()) {
            return 5;
        }
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.awaitChild());
    // The first program goes on working while the other one has the file open for reading.
    ASSERT_TRUE(first.begin().ok());
    ASSERT_TRUE(first.add(loanVersion(5, 0)).status.ok());
    ASSERT_TRUE(first.add(loanVersion(6, 0)).status.ok());
    ASSERT_TRUE(first.commit().ok());
    child.tellChild();
    EXPECT_EQ(child.wait(), 0);

    // Within one process a second store is another program as far as the lock goes.
    RecordStore second;
    EXPECT_EQ(second.open(path).error, StoreError::Locked);
    ASSERT_TRUE(first.close().ok());
    ASSERT_TRUE(second.open(path).ok());
    EXPECT_EQ(allRecords(second).size(), 7u);
}

TEST_F(StoreLockTest, AReadOnlyScanLetsAWriterCommitBetweenItsRuns) {
    constexpr int kLoans = 2 * RecordStore::kScanBatch + 40;
    const auto path = makePortfolio("scanned.tvq", 0);
    RecordStore writer;
    ASSERT_TRUE(writer.open(path).ok());
    ASSERT_TRUE(writer.begin().ok());
    for (int loan = 1; loan <= kLoans; ++loan) {
        ASSERT_TRUE(writer.add(loanVersion(loan, 0)).status.ok());
    }
    ASSERT_TRUE(writer.commit().ok());

    Child child([&](Child& self) {
        RecordStore reader;
        if (!reader.openReadOnly(path).ok()) {
            return 1;
        }
        LoanRecord record;
        std::vector<RecordPosition> seen;
        // One whole run, the header first: its read of the file is over.
        for (int n = 0; n < RecordStore::kScanBatch; ++n) {
            if (!reader.readNext(record).ok()) {
                return 2;
            }
            seen.push_back(reader.currentPosition());
        }
        self.tellParent();
        if (!self.awaitParent()) {
            return 3;
        }
        while (reader.readNext(record).ok()) {
            seen.push_back(reader.currentPosition());
        }
        // Every record once, in order, the one committed meanwhile at the end.
        std::vector<RecordPosition> expected(kLoans + 2);
        std::iota(expected.begin(), expected.end(), RecordPosition{1});
        if (reader.lastStatus().error != StoreError::EndOfFile || seen != expected ||
            record.bytes() != loanVersion(kLoans + 1, 0).bytes()) {
            return 4;
        }
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.awaitChild());
    ASSERT_TRUE(writer.begin().ok());
    ASSERT_TRUE(writer.add(loanVersion(kLoans + 1, 0)).status.ok());
    const StoreStatus committed = writer.commit();
    EXPECT_TRUE(committed.ok()) << committed.describe();
    child.tellChild();
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(StoreLockTest, TheLockEndsWithTheProgramThatHeldIt) {
    const auto path = makePortfolio("held.tvq", 1);
    Child holder([&](Child& self) {
        RecordStore store;
        if (!store.open(path).ok()) {
            return 1;
        }
        self.tellParent();
        self.awaitParent(); // killed while waiting
        return 2;
    });
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(holder.awaitChild());
    RecordStore store;
    EXPECT_EQ(store.open(path).error, StoreError::Locked);
    holder.kill();
    EXPECT_EQ(holder.wait(), 100 + SIGKILL);
    EXPECT_TRUE(store.open(path).ok());
}

} // namespace
} // namespace quillon
