// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's results are the same bytes in every language: its figures, amort.txt, the CSV and
// JSON rows, the comparison and the portfolio it writes, under a German locale and under C. The
// German runs are German indeed: the help they print is. A German locale of the C library is
// built for the test into a folder of its own (LOCPATH) when the system has the locale sources;
// without them the C library stays in C while the language still follows LANG and LANGUAGE.
#include "cli/cli_runner.hpp"
#include "fixtures/temporary_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using quillon::testing::CliFolder;
using quillon::testing::CliRun;
using quillon::testing::readBytes;
using quillon::testing::TemporaryFolder;

namespace {

// A German locale of the C library, built once for all the tests; empty when it cannot be.
class GermanLocale {
public:
    GermanLocale() : folder_("quillon-locale") {
        const fs::path built = folder_.path() / "de_DE.UTF-8";
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + built.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0 && fs::is_directory(built)) {
            path_ = folder_.path().string();
        }
    }
    const std::string& path() const { return path_; }

private:
    TemporaryFolder folder_;
    std::string path_;
};

const GermanLocale& germanLocale() {
    static const GermanLocale locale;
    return locale;
}

// The environment of a user of the language: `german`, or the plain C locale.
bool speak(bool german) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE", "LOCPATH"}) {
        ::unsetenv(name);
    }
    if (!german) {
        return ::setenv("LANG", "C", 1) == 0;
    }
    if (!germanLocale().path().empty() &&
        ::setenv("LOCPATH", germanLocale().path().c_str(), 1) != 0) {
        return false;
    }
    return ::setenv("LANG", "de_DE.UTF-8", 1) == 0 && ::setenv("LC_ALL", "de_DE.UTF-8", 1) == 0 &&
           ::setenv("LANGUAGE", "de", 1) == 0;
}

struct Outcome {
    CliRun run;
    std::vector<std::string> files; // the bytes of the files the command wrote
};

Outcome runIn(bool german, const std::vector<std::string>& args,
              const std::vector<std::string>& written) {
    CliFolder folder;
    Outcome outcome;
    const CliRun example = folder.run({"example", "Example.tvq", "--today", "2026-06-15"},
                                      [german] { return speak(german); });
    EXPECT_EQ(example.exitCode, 0) << example.err;
    outcome.run = folder.run(args, [german] { return speak(german); });
    for (const std::string& name : written) {
        outcome.files.push_back(readBytes(folder.work() / name));
    }
    return outcome;
}

} // namespace

TEST(CliLocale, TheResultsAreTheSameBytesInGermanAndInC) {
    if (germanLocale().path().empty()) {
        std::cerr << "note: no German locale could be built (localedef or the locale sources "
                     "are missing); the C library runs in C, the language follows LANGUAGE\n";
    }
    const std::vector<std::string> loan{
        "--amount", "250000",     "--rate", "6.5",  "--term",  "30",      "--extra", "100",
        "--first",  "2024-01-01", "--pmi",  "80.5", "--taxes", "3600.25", "--today", "2026-06-15"};
    const auto with = [&loan](std::vector<std::string> command) {
        command.insert(command.end(), loan.begin(), loan.end());
        return command;
    };
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> written;
    } cases[] = {
        {with({"calc"}), {}},
        {with({"amortize"}), {"amort.txt"}},
        {with({"amortize", "--yearly"}), {"amort.txt"}},
        {with({"amortize", "--format", "csv"}), {}},
        {with({"amortize", "--format", "json"}), {}},
        {with({"amortize", "--by", "calendar-year", "--format", "csv"}), {}},
        {{"compare", "--portfolio", "Example.tvq", "--loan-at", "1", "--loan-at", "2", "--today",
          "2026-06-15"},
         {}},
        {{"list", "Example.tvq", "--numbered"}, {}},
        {{"calc", "--portfolio", "Example.tvq", "--loan-at", "3", "--today", "2026-06-15"}, {}},
        {{"example", "Written.tvq", "--today", "2026-06-15"}, {"Written.tvq", "Example.tvq"}},
        // A refusal is for scripts too: its words stay as they are.
        {{"calc", "--amount", "-5", "--rate", "6", "--term", "30"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const Outcome plain = runIn(false, c.args, c.written);
        const Outcome german = runIn(true, c.args, c.written);
        EXPECT_EQ(german.run.exitCode, plain.run.exitCode);
        EXPECT_EQ(german.run.out, plain.run.out);
        EXPECT_EQ(german.run.err, plain.run.err);
        EXPECT_EQ(german.files, plain.files);
        EXPECT_FALSE(plain.run.out.empty() && plain.run.err.empty() && c.written.empty());
    }
}

TEST(CliLocale, TheUsageAndTheMistakesOfTheCommandLineAreGerman) {
    const Outcome plain = runIn(false, {"--help"}, {});
    const Outcome german = runIn(true, {"--help"}, {});
    ASSERT_EQ(german.run.exitCode, 0);
    EXPECT_NE(plain.run.out.find("Usage: quillon-cli"), std::string::npos);
    EXPECT_NE(german.run.out.find("Aufruf: quillon-cli"), std::string::npos) << german.run.out;
    EXPECT_NE(german.run.out.find("Rückgabewert: 0 erledigt"), std::string::npos);

    const Outcome mistake = runIn(true, {"calc", "--rate"}, {});
    EXPECT_EQ(mistake.run.exitCode, 2);
    EXPECT_EQ(mistake.run.err, "quillon-cli: --rate: der Wert (DEC) fehlt.\n");
}
