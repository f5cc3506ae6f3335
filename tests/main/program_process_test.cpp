// SPDX-License-Identifier: GPL-3.0-or-later
// The window program run as a user runs it from a terminal: --help and --version answer
// without a display, any other option is refused, and a portfolio named by a relative path is
// the one in the folder the command was typed in.
#include "fixtures/temporary_folder.hpp"
#include "main/program_arguments.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the program in `folder` with `args` and an environment without any display, changed
// by `environment` (an empty value removes the variable). Returns its process id.
pid_t start(const fs::path& folder, const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment, const fs::path& output = {}) {
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        ::unsetenv(display);
    }
    for (const auto& [name, value] : environment) {
        value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::string> argv = {QUILLON_PROGRAM_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    const fs::path out = output.empty() ? folder / ".out" : output;
    if (::chdir(folder.c_str()) != 0 || !std::freopen(out.c_str(), "wb", stdout) ||
        !std::freopen((folder / ".err").c_str(), "wb", stderr)) {
        ::_exit(127);
    }
    ::execv(QUILLON_PROGRAM_PATH, pointers.data());
    ::_exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramRun run(const fs::path& folder, const std::vector<std::string>& args) {
    ProgramRun result;
    result.exitCode = waitFor(start(folder, args, {}));
    result.out = readBytes(folder / ".out");
    result.err = readBytes(folder / ".err");
    return result;
}

TEST(ProgramProcess, HelpAndVersionAnswerWithoutADisplayAndOpenNoWindow) {
    testing::TemporaryFolder folder("quillon-program");
    const ProgramRun version = run(folder.path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "quillon 2.1\n");
    EXPECT_EQ(version.err, "");
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ProgramRun shown = run(folder.path(), {help});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(shown.out, programUsage());
        EXPECT_EQ(shown.err, "");
    }
}

// A standard output that takes nothing (a full disk) fails the run, and says so.
TEST(ProgramProcess, HelpAndVersionThatCannotBeWrittenExitOne) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "this machine has no /dev/full";
    }
    testing::TemporaryFolder folder("quillon-program");
    const struct {
        const char* option;
        const char* problem;
    } cases[] = {
        {"--version", "quillon: cannot write the version to the standard output.\n"},
        {"--help", "quillon: cannot write the usage to the standard output.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(waitFor(start(folder.path(), {c.option}, {}, "/dev/full")), 1);
        EXPECT_EQ(readBytes(folder.path() / ".err"), c.problem);
    }
}

TEST(ProgramProcess, OtherOptionsAreRefusedWithTheUsageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    const Case cases[] = {
        {{"--open", "House.tvq"}, "quillon: unknown option --open.\n"},
        {{"a.tvq", "b.tvq"}, "quillon: one portfolio at a time: \"b.tvq\" is one too many.\n"},
        {{"-platform"}, "quillon: -platform needs a value.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        testing::TemporaryFolder folder("quillon-program");
        const ProgramRun refused = run(folder.path(), c.args);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.problem + programUsage());
    }
}

// The program never ends by itself once its window is up: the test waits until it has
// remembered the portfolio it opened, then ends it.
TEST(ProgramProcess, ARelativePortfolioIsTakenFromTheFolderTheCommandWasTypedIn) {
    testing::TemporaryFolder root("quillon-program");
    const fs::path typedIn = root.path() / "typed-in";
    const fs::path work = root.path() / "work";
    const fs::path config = root.path() / "config";
    fs::create_directories(typedIn / "loans");
    fs::copy_file(QUILLON_EXAMPLE_PATH, typedIn / "loans" / "Mine.tvq");

    const fs::path profile = config / "quillon" / "mortgage.ini";
    const std::string expected = "OrvaleFile=" + (typedIn / "loans" / "Mine.tvq").string();
    // The test wakes when a file in the profile's folder is written or moved into place, or
    // when the program ends: no polling.
    fs::create_directories(profile.parent_path());
    const int changes = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(changes, 0);
    ASSERT_GE(
        ::inotify_add_watch(changes, profile.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO),
        0);

    const pid_t pid =
        start(typedIn, {"-platform", "offscreen", "loans/Mine.tvq"},
              {{"QUILLON_WORKDIR", work.string()}, {"XDG_CONFIG_HOME", config.string()}});
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended < 0) {
        ::kill(pid, SIGTERM);
        waitFor(pid);
        FAIL() << "pidfd_open: " << std::strerror(errno);
    }
    // A deadline only so that a broken start fails instead of hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool exited = false;
    while (!exited && readBytes(profile).find(expected) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd waits[] = {{changes, POLLIN, 0}, {ended, POLLIN, 0}};
        ::poll(waits, 2, static_cast<int>(left.count()));
        exited = (waits[1].revents & POLLIN) != 0;
        if ((waits[0].revents & POLLIN) != 0) {
            char events[4096];
            // Only the wake-up matters, not what the events say.
            [[maybe_unused]] const ssize_t drained = ::read(changes, events, sizeof events);
        }
    }
    ::close(ended);
    ::close(changes);
    if (!exited) {
        ::kill(pid, SIGTERM);
    }
    waitFor(pid);
    EXPECT_FALSE(exited) << readBytes(typedIn / ".err");
    EXPECT_NE(readBytes(profile).find(expected), std::string::npos) << readBytes(profile);
    // The working folder was still made and given the example, before the named file opened.
    EXPECT_TRUE(fs::exists(work / "Example.tvq"));
    EXPECT_EQ(readBytes(typedIn / ".err").find("quillon:"), std::string::npos)
        << readBytes(typedIn / ".err");
}

} // namespace
} // namespace quillon
