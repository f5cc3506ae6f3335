// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli list on a portfolio that another program cuts short in place while the tool opens
// and reads it. Whenever the cut comes, the tool either lists every loan (the cut came after its
// reading) or says that the file is damaged; it never dies by a signal and never lists part of
// the loans as if they were all.
#include "cli_runner.hpp"
#include "store/record_store.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillon {
namespace {

using testing::CliFolder;
using testing::readBytes;

// Large enough that listing it takes a while to cut into, small enough to copy for every round.
constexpr int kLoans = 1'000;
constexpr int kRounds = 30;

void writeLoans(const std::filesystem::path& path) {
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    auto mov = std::make_unique<LoanRecord>();
    ASSERT_TRUE(store.add(*mov).status.ok()); // header
    for (int loan = 1; loan <= kLoans; ++loan) {
        mov->setTitle("Loan " + std::to_string(loan));
        mov->setTitleKey("Loan " + std::to_string(loan) + " (6.5)");
        ASSERT_TRUE(store.add(*mov).status.ok());
    }
    ASSERT_TRUE(store.commit().ok());
    ASSERT_TRUE(store.close().ok());
}

struct CutRun {
    bool signalled = false;
    int signal = 0;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts `quillon-cli list PORTFOLIO` in `folder`, cuts the portfolio to `keptBytes` after
// `delay`, and waits for the tool to end.
CutRun listWhileCutting(const std::filesystem::path& folder, const std::filesystem::path& portfolio,
                        std::chrono::microseconds delay, off_t keptBytes) {
    const auto outPath = folder / "stdout";
    const auto errPath = folder / "stderr";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "cannot start quillon-cli";
        return {};
    }
    if (pid == 0) {
        if (!std::freopen(outPath.c_str(), "wb", stdout) ||
            !std::freopen(errPath.c_str(), "wb", stderr)) {
            ::_exit(127);
        }
        ::execl(QUILLON_CLI_PATH, QUILLON_CLI_PATH, "list", portfolio.c_str(), nullptr);
        ::_exit(127);
    }
    // The delay is the experiment's variable, not a wait for a condition: it only spreads the
    // cut over the listing. No outcome depends on when the cut lands (every run must list all
    // loans or say the file is damaged, and none may die by a signal), so a loaded machine
    // changes which answer each round gives, never whether the test passes. The listing reads
    // the file through a mapping, which leaves no progress to wait on.
    std::this_thread::sleep_for(delay);
    EXPECT_EQ(::truncate(portfolio.c_str(), keptBytes), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    CutRun run;
    run.signalled = WIFSIGNALED(status);
    run.signal = run.signalled ? WTERMSIG(status) : 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    return run;
}

TEST(CliCutShort, AListingCutShortListsEveryLoanOrSaysTheFileIsDamaged) {
    CliFolder folder;
    const auto original = folder.work() / "original.tvq";
    writeLoans(original);
    const auto portfolio = folder.work() / "cut.tvq";
    const auto size = static_cast<off_t>(std::filesystem::file_size(original));

    // The whole listing, and how long it takes: the cuts are spread over that time and a
    // little past it. When a cut lands decides only which of the two answers is right.
    const auto started = std::chrono::steady_clock::now();
    const auto whole = folder.run({"list", original.string()});
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), kLoans);

    int damaged = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::copy_file(original, portfolio,
                                   std::filesystem::copy_options::overwrite_existing);
        const auto delay = duration * 3 / 2 * round / kRounds;
        // A quarter, a half or three quarters of the file are left.
        const off_t kept = size / 4 * (1 + round % 3);
        const CutRun run = listWhileCutting(folder.work(), portfolio, delay, kept);
        ASSERT_FALSE(run.signalled)
            << "died by signal " << run.signal << " (" << ::strsignal(run.signal) << ")";
        if (run.exitCode == 0) {
            EXPECT_EQ(run.out, whole.out);
        } else {
            ++damaged;
            EXPECT_NE(run.err.find("File is damaged"), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    RecordProperty("damaged", damaged);
}

} // namespace
} // namespace quillon
