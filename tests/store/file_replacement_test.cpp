// SPDX-License-Identifier: GPL-3.0-or-later
// Files written under a temporary name beside their target: the temporary name stays within
// the file system's limit on a name whatever the target is called, and the temporary files of
// a writer that was killed are removed when the folder is next written.
#include "store/file_replacement.hpp"
#include "store/text_file.hpp"
#include "store_fixture.hpp"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

using testing::folderListing;

// The longest name most Linux file systems take.
constexpr std::size_t kLongestName = 255;

// A name of `bytes` bytes ending in `ending`.
std::string nameOf(std::size_t bytes, const std::string& ending, char fill = 'n') {
    return std::string(bytes - ending.size(), fill) + ending;
}

// The id of a process that has ended (and been waited for), so no process has it now.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A child process that runs `work` up to the moment `work` calls its argument, and is killed
// there: what it leaves behind is what a writer killed at that moment leaves.
class KilledWriter {
public:
    explicit KilledWriter(const std::function<void(const std::function<void()>&)>& work) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int report = fds[1];
            work([report] {
                const char ready = 'y';
                [[maybe_unused]] const ssize_t told = ::write(report, &ready, 1);
                for (;;) {
                    ::pause();
                }
            });
            ::_exit(1); // it never got there
        }
        ::close(fds[1]);
        char ready = 'n';
        reached_ = ::read(fds[0], &ready, 1) == 1 && ready == 'y';
        ::close(fds[0]);
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    // Whether the child was killed where it was meant to be.
    bool reached() const { return reached_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reached_ = false;
};

// The names in `folder` that begin with `start`.
std::size_t namesStartingWith(const std::filesystem::path& folder, const std::string& start) {
    std::size_t found = 0;
    for (const std::string& name : folderListing(folder)) {
        if (name.starts_with(start)) {
            ++found;
        }
    }
    return found;
}

class FileReplacementTest : public testing::StoreTest {};

TEST_F(FileReplacementTest, LongNamesAreWritten) {
    std::string twoByteName;
    while (twoByteName.size() + 2 + 4 <= 250) {
        twoByteName += "\xC3\xA9";
    }
    twoByteName += ".txt";
    const struct {
        const char* what;
        std::string name;
    } tables[] = {
        {"a 249-byte name", nameOf(249, ".txt")},
        {"the longest name there may be", nameOf(kLongestName, ".txt")},
        // The temporary name is cut between characters, not inside one.
        {"a long name in two-byte characters", twoByteName},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        const auto path = file(t.name);
        const ErrorState written = writeTextFile(path, {"table"});
        EXPECT_FALSE(written.failed()) << written.systemText;
        EXPECT_EQ(testing::fileBytes(path),
                  (std::vector<std::uint8_t>{'t', 'a', 'b', 'l', 'e', '\r', '\n'}));
        EXPECT_EQ(folderListing(folder()), std::vector<std::string>{t.name});
        std::filesystem::remove(path);
    }

    // A portfolio's temporary file has SQLite's journal beside it, whose name is longer still.
    const auto portfolio = file(nameOf(kLongestName - 8, ".tvq"));
    ASSERT_TRUE(RecordStore::create(portfolio, RecordStore::CreateMode::KeepExisting).ok());
    const auto copy = file(nameOf(244, ".tvq", 'c'));
    ASSERT_TRUE(RecordStore::copyFile(portfolio, copy).ok());
    ASSERT_TRUE(RecordStore::copyFile(portfolio, copy).ok()); // over the earlier copy
    RecordStore store;
    EXPECT_TRUE(store.openReadOnly(copy).ok());
    EXPECT_TRUE(store.close().ok());
    EXPECT_EQ(folderListing(folder()),
              (std::vector<std::string>{copy.filename().string(), portfolio.filename().string()}));
}

// Two long names alike in all their first bytes, written at the same time: each has a
// temporary file of its own.
TEST_F(FileReplacementTest, LongNamesAlikeInTheirStartAreWrittenSideBySide) {
    const auto first = file(nameOf(kLongestName, "1.txt"));
    const auto second = file(nameOf(kLongestName, "2.txt"));
    TextFile one;
    TextFile two;
    ASSERT_TRUE(one.create(first)) << one.error().systemText;
    ASSERT_TRUE(two.create(second)) << two.error().systemText;
    ASSERT_TRUE(one.appendLine("one"));
    ASSERT_TRUE(two.appendLine("two"));
    ASSERT_TRUE(two.close());
    ASSERT_TRUE(one.close());
    EXPECT_EQ(testing::fileBytes(first), (std::vector<std::uint8_t>{'o', 'n', 'e', '\r', '\n'}));
    EXPECT_EQ(testing::fileBytes(second), (std::vector<std::uint8_t>{'t', 'w', 'o', '\r', '\n'}));
    EXPECT_EQ(folderListing(folder()).size(), 2u);
}

// What writers that were killed leave behind goes at the next write in the same folder: their
// temporary files by the pattern of the name and a process that is no more. Anything else, and
// the temporary files of writers still running, stays.
TEST_F(FileReplacementTest, TheNextWriteRemovesTheTemporaryFilesOfEndedWriters) {
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".amort.txt.new-" + ended + "-0",
        ".Example.tvq.new-" + ended + "-12",
        ".Example.tvq.new-" + ended + "-12-journal",
        ".Other.tvq.new-" + ended + "-3-journal", // its portfolio already gone
        std::string(".").append(200, 'n').append(".new-").append(ended).append("-7"),
    };
    const std::vector<std::string> kept = {
        ".amort.txt.new-" + running + "-0", // a writer still at work
        "amort.txt.new-" + ended + "-0",    // not hidden: not a name of ours
        ".amort.txt.new-" + ended + "-",
        ".amort.txt.new-" + ended + "-x",
        ".amort.txt.new--1",
        ".amort.txt.old-" + ended + "-0",
        ".amort.txt.new-" + ended + "-0-wal",
        ".locked.txt.new-" + ended + "-0", // held by a writer this process cannot see ended
        "notes.txt",
    };
    for (const std::string& name : stale) {
        std::ofstream(file(name)) << "partial";
    }
    for (const std::string& name : kept) {
        std::ofstream(file(name)) << "kept";
    }
    std::filesystem::create_directory(file(".folder.new-" + ended + "-1"));
    std::filesystem::create_symlink("notes.txt", file(".link.new-" + ended + "-2"));
    const int locked =
        ::open(file(".locked.txt.new-" + ended + "-0").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);

    ASSERT_FALSE(writeTextFile(file("amort.txt"), {"table"}).failed());
    ::close(locked);
    std::vector<std::string> expected = kept;
    expected.push_back("amort.txt");
    expected.push_back(".folder.new-" + ended + "-1");
    expected.push_back(".link.new-" + ended + "-2");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderListing(folder()), expected);
}

// Writers killed while they write, a table and a portfolio with its journal: what they leave
// is gone after the next write in the folder, and the files they were replacing are whole.
TEST_F(FileReplacementTest, WhatAKilledWriterLeavesIsRemovedByTheNextWrite) {
    const auto portfolio = makePortfolio("Example.tvq", 2);
    const auto table = file("amort.txt");
    ASSERT_FALSE(writeTextFile(table, {"earlier"}).failed());
    const KilledWriter tableWriter([&table](const std::function<void()>& killHere) {
        TextFile file;
        if (file.create(table) && file.appendLine("cut short")) {
            killHere();
        }
    });
    ASSERT_TRUE(tableWriter.reached());
    const std::string tableLeft = ".amort.txt.new-" + std::to_string(tableWriter.pid()) + "-";
    ASSERT_EQ(folderListing(folder()).size(), 3u);
    ASSERT_EQ(namesStartingWith(folder(), tableLeft), 1u);

    // The next writer, itself killed inside the new file's first transaction with its journal
    // on the disk, has removed what the first one left.
    const KilledWriter portfolioWriter([&portfolio](const std::function<void()>& killHere) {
        (void)RecordStore::create(
            portfolio, RecordStore::CreateMode::ReplaceExisting, [&killHere](RecordStore& store) {
                if (store.begin().ok() && store.add(testing::headerRecord()).status.ok()) {
                    killHere();
                }
                return StoreStatus{StoreError::System};
            });
    });
    ASSERT_TRUE(portfolioWriter.reached());
    const std::string portfolioLeft =
        ".Example.tvq.new-" + std::to_string(portfolioWriter.pid()) + "-";
    EXPECT_EQ(namesStartingWith(folder(), tableLeft), 0u);
    ASSERT_EQ(namesStartingWith(folder(), portfolioLeft), 2u); // the file and its journal
    ASSERT_EQ(folderListing(folder()).size(), 4u);

    ASSERT_TRUE(
        RecordStore::create(file("Newfile.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    EXPECT_EQ(folderListing(folder()),
              (std::vector<std::string>{"Example.tvq", "Newfile.tvq", "amort.txt"}));
    EXPECT_EQ(testing::fileBytes(table),
              (std::vector<std::uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r', '\r', '\n'}));
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(portfolio).ok());
    EXPECT_EQ(testing::allRecords(store).size(), 3u);
}

} // namespace
} // namespace quillon
