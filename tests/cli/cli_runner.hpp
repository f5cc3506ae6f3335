// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quillon-cli as a process in a folder of the test's own and collects its exit status,
// standard output and standard error.
#pragma once

#include "fixtures/temporary_folder.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CliFolder {
public:
    CliFolder() : folder_("quillon-cli") { std::filesystem::create_directory(work()); }
    CliFolder(const CliFolder&) = delete;
    CliFolder& operator=(const CliFolder&) = delete;

    // The folder the tool runs in.
    std::filesystem::path work() const { return folder_.path() / "work"; }

    // The exit status of a run whose `prepare` (see run) failed.
    static constexpr int kNotPrepared = 125;

    // Runs the tool; `prepare`, when given, runs in the child first (to set a limit, to mount a
    // file system of its own) and returns whether it managed.
    CliRun run(const std::vector<std::string>& args,
               const std::function<bool()>& prepare = {}) const {
        const auto outPath = folder_.path() / "stdout";
        const auto errPath = folder_.path() / "stderr";
        const pid_t pid = ::fork();
        if (pid < 0) {
            throw std::runtime_error("cannot start quillon-cli");
        }
        if (pid == 0) {
            std::vector<std::string> argv = {QUILLON_CLI_PATH};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> pointers;
            for (std::string& arg : argv) {
                pointers.push_back(arg.data());
            }
            pointers.push_back(nullptr);
            if (::chdir(work().c_str()) != 0 || !std::freopen(outPath.c_str(), "wb", stdout) ||
                !std::freopen(errPath.c_str(), "wb", stderr)) {
                ::_exit(127);
            }
            if (prepare && !prepare()) {
                ::_exit(kNotPrepared);
            }
            ::execv(QUILLON_CLI_PATH, pointers.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        CliRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readBytes(outPath);
        result.err = readBytes(errPath);
        return result;
    }

private:
    TemporaryFolder folder_;
};

} // namespace quillon::testing
