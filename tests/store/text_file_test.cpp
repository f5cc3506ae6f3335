// SPDX-License-Identifier: GPL-3.0-or-later
// Text files: the exact bytes written, replacing an old file, reading lines back with the bytes
// they took, and failures that carry the file system's code and text.
#include "fixtures/temporary_folder.hpp"
#include "store/text_file.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace quillon {
namespace {

class TextFileTest : public ::testing::Test {
protected:
    std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static unsigned modeOf(const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
    }
    std::vector<std::string> folderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TemporaryFolder scratch{"quillon-text"};
    const std::filesystem::path& folder = scratch.path();
};

TEST_F(TextFileTest, LinesEndInCrLfWithoutTrailingBlanks) {
    const auto path = folder / "amort.txt";
    writeBytes(path, std::string(5000, 'x')); // an old, longer file is replaced entirely
    TextFile file;
    ASSERT_TRUE(file.create(path)) << file.error().systemText;
    EXPECT_TRUE(file.appendLine("Starting Principal =      200,000.00"));
    EXPECT_TRUE(file.appendLine("          "));
    EXPECT_TRUE(file.appendLine("  a b  "));
    EXPECT_TRUE(file.appendLine(""));
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.error().failed());
    EXPECT_EQ(bytesOf(path), "Starting Principal =      200,000.00\r\n\r\n  a b\r\n\r\n");
}

TEST_F(TextFileTest, ManyLinesPassTheBuffer) {
    const auto path = folder / "long.txt";
    std::vector<std::string> lines;
    std::string expected;
    for (int k = 0; k < 5000; ++k) {
        lines.push_back("line " + std::to_string(k) +
                        std::string(static_cast<std::size_t>(k % 70), '.'));
        expected += lines.back() + "\r\n";
    }
    EXPECT_FALSE(writeTextFile(path, lines).failed());
    EXPECT_EQ(bytesOf(path), expected);
}

TEST_F(TextFileTest, ReadsLinesWithTheBytesTheyTook) {
    const auto path = folder / "mixed.txt";
    const std::string content = "first\r\n\r\nplain lf\nlast without end";
    writeBytes(path, content);
    TextFile file;
    ASSERT_TRUE(file.openForReading(path));
    EXPECT_EQ(file.size(), static_cast<std::int64_t>(content.size()));
    struct Expected {
        const char* text;
        std::int64_t bytes;
    };
    const Expected expected[] = {{"first", 7}, {"", 2}, {"plain lf", 9}, {"last without end", 16}};
    std::int64_t total = 0;
    for (const Expected& e : expected) {
        TextLine line;
        ASSERT_EQ(file.readLine(line), ReadStatus::Line);
        EXPECT_EQ(line.text, e.text);
        EXPECT_EQ(line.bytes, e.bytes);
        total += line.bytes;
    }
    EXPECT_EQ(total, file.size());
    TextLine line;
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    EXPECT_TRUE(file.close());
}

TEST_F(TextFileTest, ReadsBackWhatItWrote) {
    const auto path = folder / "round.txt";
    std::vector<std::string> lines;
    for (int k = 0; k < 3000; ++k) {
        lines.push_back(
            std::string(static_cast<std::size_t>(k % 97), 'a' + static_cast<char>(k % 26)));
    }
    ASSERT_FALSE(writeTextFile(path, lines).failed());
    TextFile file;
    ASSERT_TRUE(file.openForReading(path));
    for (const std::string& expected : lines) {
        TextLine line;
        ASSERT_EQ(file.readLine(line), ReadStatus::Line);
        ASSERT_EQ(line.text, expected);
        ASSERT_EQ(line.bytes, static_cast<std::int64_t>(expected.size() + 2));
    }
    TextLine line;
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
}

TEST_F(TextFileTest, FailuresCarryTheFileSystemsCodeAndText) {
    TextFile file;
    EXPECT_FALSE(file.openForReading(folder / "missing.txt"));
    EXPECT_EQ(file.error().code, fileSystemErrorCode);
    EXPECT_EQ(file.error().text, "File System Error");
    EXPECT_EQ(file.error().systemCode, ENOENT);
    EXPECT_EQ(file.error().systemText, std::strerror(ENOENT));

    const ErrorState noFolder = writeTextFile(folder / "no" / "such" / "amort.txt", {"x"});
    EXPECT_EQ(noFolder.code, fileSystemErrorCode);
    EXPECT_EQ(noFolder.systemCode, ENOENT);

    // Writing to a full device fails at the latest when the file is closed.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_TRUE(file.create("/dev/full"));
        EXPECT_TRUE(file.appendLine("x"));
        EXPECT_FALSE(file.close());
        EXPECT_EQ(file.error().systemCode, ENOSPC);
    }

    TextLine line;
    EXPECT_EQ(file.readLine(line), ReadStatus::Failed);
    EXPECT_EQ(file.error().systemCode, EBADF);
    EXPECT_FALSE(file.appendLine("x"));
    EXPECT_EQ(file.size(), -1);
}

// A file being replaced is not replaced by a second writer meanwhile; the lock is on the
// existing file, and the refusal says what happened in words.
TEST_F(TextFileTest, OneWriterAtATime) {
    const auto path = folder / "amort.txt";
    writeBytes(path, "old\r\n");
    TextFile first;
    ASSERT_TRUE(first.create(path));
    ASSERT_TRUE(first.appendLine("kept"));
    TextFile second;
    EXPECT_FALSE(second.create(path));
    EXPECT_EQ(second.error().code, fileSystemErrorCode);
    EXPECT_EQ(second.error().systemCode, EWOULDBLOCK);
    EXPECT_EQ(second.error().systemText, "another program is writing " + path.string());
    EXPECT_EQ(bytesOf(path), "old\r\n");
    ASSERT_TRUE(first.close());
    EXPECT_EQ(bytesOf(path), "kept\r\n");
    EXPECT_TRUE(second.create(path));
    EXPECT_TRUE(second.close());
    EXPECT_EQ(bytesOf(path), "");
    EXPECT_EQ(folderListing(), std::vector<std::string>{"amort.txt"});
}

// The name is replaced, never followed: a link planted where the table goes keeps its target
// as it was, and a dangling one creates nothing elsewhere.
TEST_F(TextFileTest, ASymbolicLinkIsReplacedNotFollowed) {
    testing::TemporaryFolder outside{"quillon-outside"};
    const auto target = outside.path() / "precious.txt";
    writeBytes(target, "precious\n");
    struct Case {
        const char* what;
        std::filesystem::path pointsTo;
    };
    const Case cases[] = {
        {"a link to a file elsewhere", target},
        {"a dangling link", outside.path() / "created.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto link = folder / "amort.txt";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(c.pointsTo, link);
        EXPECT_FALSE(writeTextFile(link, {"table"}).failed());
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        EXPECT_EQ(bytesOf(link), "table\r\n");
        EXPECT_EQ(bytesOf(target), "precious\n");
        EXPECT_FALSE(std::filesystem::exists(outside.path() / "created.txt"));
    }
}

// A replaced table keeps its mode; a new one, and one in place of a link, follows the umask.
TEST_F(TextFileTest, AReplacedFileKeepsItsModeANewOneFollowsTheUmask) {
    const auto path = folder / "amort.txt";
    writeBytes(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_FALSE(writeTextFile(path, {"new"}).failed());
    EXPECT_EQ(modeOf(path), 0600u);

    const mode_t previous = ::umask(027);
    const ErrorState fresh = writeTextFile(folder / "fresh.txt", {"new"});
    std::filesystem::create_symlink(path, folder / "link.txt");
    const ErrorState overLink = writeTextFile(folder / "link.txt", {"new"});
    ::umask(previous);
    ASSERT_FALSE(fresh.failed());
    ASSERT_FALSE(overLink.failed());
    EXPECT_EQ(modeOf(folder / "fresh.txt"), 0640u);
    EXPECT_EQ(modeOf(folder / "link.txt"), 0640u);
    EXPECT_EQ(modeOf(path), 0600u);
}

// A write that fails part-way (here a file-size limit, as a full disk would) leaves the
// earlier table whole and nothing beside it. The limit is set in a child process of its own.
TEST_F(TextFileTest, AFailedWriteKeepsTheEarlierTableWhole) {
    const auto path = folder / "amort.txt";
    const std::string earlier = "Starting Principal =      200,000.00\r\n";
    writeBytes(path, earlier);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<std::string> lines(2000, std::string(60, '9'));
        const ErrorState written = writeTextFile(path, lines);
        ::_exit(written.failed() && written.systemCode == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EFBIG";
    EXPECT_EQ(bytesOf(path), earlier);
    EXPECT_EQ(folderListing(), std::vector<std::string>{"amort.txt"});
}

// Devices are written where they are and are not locked: another program's lock on
// /dev/null does not stop the table.
TEST_F(TextFileTest, DevicesAreWrittenInPlaceUnlocked) {
    // A terminal of the test's own stands for the device: a lock on /dev/null would be felt by
    // every other program on the machine that locks it.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::filesystem::path terminal = ::ptsname(master);
    const int other = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(other, &raw), 0);
    ::cfmakeraw(&raw); // the bytes as written, without the terminal's own line endings
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &raw), 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    const ErrorState written = writeTextFile(terminal, {"table"});
    EXPECT_FALSE(written.failed()) << written.systemText;
    std::string got(64, '\0');
    const ssize_t n = ::read(master, got.data(), got.size());
    EXPECT_TRUE(std::filesystem::is_character_file(terminal));
    ::close(other);
    ::close(master);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, "table\r\n");
}

// A FIFO nobody reads is refused at once; one with a reader gets the lines.
TEST_F(TextFileTest, AFifoIsWrittenOnlyWhileSomeoneReadsIt) {
    const auto fifo = folder / "amort.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ErrorState unread = writeTextFile(fifo, {"table"});
    EXPECT_EQ(unread.systemCode, ENXIO);
    EXPECT_EQ(unread.systemText, "nothing is reading " + fifo.string());

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const ErrorState read = writeTextFile(fifo, {"table", "end"});
    EXPECT_FALSE(read.failed()) << read.systemText;
    std::string got(64, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, "table\r\nend\r\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A reader that goes away makes the write fail; it does not end the program.
    const int leaving = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(leaving, 0);
    TextFile file;
    ASSERT_TRUE(file.create(fifo));
    ::close(leaving);
    EXPECT_TRUE(file.appendLine("table"));
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.error().systemCode, EPIPE);
}

// What a symbolic link is written through to is decided by where the link ends, never by the
// folder it sits in: a link planted in /dev/shm (or anywhere under /dev) that points at a file
// of the user's is replaced like any other; a link whose chain ends at a device or a FIFO is
// written through, as is the kernel's own link for a file the program holds open
// (/proc/self/fd/N, which /dev/stdout names).
TEST_F(TextFileTest, ALinkIsWrittenThroughOnlyToADeviceOrAFifo) {
    // A device of the test's own: the far end of a pseudo-terminal, read back at the master.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::filesystem::path terminal = ::ptsname(master);
    const int other = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(other, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &raw), 0);
    // What was written is there at once; nothing written reads as nothing, not as a wait.
    ASSERT_EQ(::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK), 0);
    const auto readTerminal = [master] {
        std::string got(64, '\0');
        const ssize_t n = ::read(master, got.data(), got.size());
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return got;
    };

    // A link to a link to the device.
    std::filesystem::create_symlink(terminal, folder / "device");
    std::filesystem::create_symlink("device", folder / "to-device.txt");
    EXPECT_FALSE(writeTextFile(folder / "to-device.txt", {"device"}).failed());
    EXPECT_EQ(readTerminal(), "device\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "to-device.txt"));

    // A link to a FIFO that is being read.
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, folder / "to-fifo.txt");
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(writeTextFile(folder / "to-fifo.txt", {"fifo"}).failed());
    std::string got(64, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(got, "fifo\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "to-fifo.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // The kernel's link for an open file: the file gets the lines after what it held, as a
    // shell's redirection of the standard output would have them.
    const auto redirected = folder / "redirected.txt";
    writeBytes(redirected, "before\n");
    const int open = ::open(redirected.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(open, 0);
    const ErrorState throughProc =
        writeTextFile("/proc/self/fd/" + std::to_string(open), {"appended"});
    ::close(open);
    EXPECT_FALSE(throughProc.failed()) << throughProc.systemText;
    EXPECT_EQ(bytesOf(redirected), "before\nappended\r\n");

    // The same kernel's link for a descriptor of another process (one of the user's, holding a
    // file of theirs open) is not this program's to write: a link to it is replaced.
    const auto othersFile = folder / "others.txt";
    writeBytes(othersFile, "others\n");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int held = ::open(othersFile.c_str(), O_WRONLY | O_APPEND);
        [[maybe_unused]] const ssize_t told = ::write(report[1], &held, sizeof held);
        for (;;) {
            ::pause();
        }
    }
    int held = -1;
    const bool heard = ::read(report[0], &held, sizeof held) == sizeof held;
    ::close(report[0]);
    ::close(report[1]);
    const auto toOthers = folder / "to-others.txt";
    std::filesystem::create_symlink(
        "/proc/" + std::to_string(holder) + "/fd/" + std::to_string(held), toOthers);
    const ErrorState overOthers = writeTextFile(toOthers, {"table"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(heard && held >= 0);
    EXPECT_FALSE(overOthers.failed()) << overOthers.systemText;
    EXPECT_EQ(bytesOf(othersFile), "others\n");
    EXPECT_FALSE(std::filesystem::is_symlink(toOthers));
    EXPECT_EQ(bytesOf(toOthers), "table\r\n");

    ::close(other);
    ::close(master);

    // A link planted in /dev/shm that points at a file elsewhere: the link is replaced, the
    // file it pointed to keeps every byte.
    const std::filesystem::path shm = "/dev/shm";
    if (::access(shm.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no writable /dev/shm here";
    }
    const auto victim = folder / "victim.txt";
    writeBytes(victim, "victim\n");
    const auto planted = shm / ("quillon-planted-" + std::to_string(::getpid()));
    std::filesystem::remove(planted);
    std::filesystem::create_symlink(victim, planted);
    const ErrorState overPlanted = writeTextFile(planted, {"table"});
    const bool stillALink = std::filesystem::is_symlink(planted);
    const std::string written = bytesOf(planted);
    std::filesystem::remove(planted);
    EXPECT_FALSE(overPlanted.failed()) << overPlanted.systemText;
    EXPECT_EQ(bytesOf(victim), "victim\n");
    EXPECT_FALSE(stillALink);
    EXPECT_EQ(written, "table\r\n");
}

} // namespace
} // namespace quillon
