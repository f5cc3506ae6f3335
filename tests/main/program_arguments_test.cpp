// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: the portfolio to open, --help and --version, the
// toolkit's options passed on, and everything else refused.
#include "main/program_arguments.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using Request = ProgramArguments::Request;
using Arguments = std::vector<std::string>;

// An absolute base, so the expected paths can be written out in full. No test here creates this
// folder or the files named in it.
const std::filesystem::path kTypedIn = "/home/ann/loans";

// Puts the program's own path in front, as argv[0] is, so each case lists only what a user types
// after the command. Toolkit arguments are therefore expected to begin with that path.
ProgramArguments read(const Arguments& tail) {
    Arguments all{"/usr/bin/quillon"};
    all.insert(all.end(), tail.begin(), tail.end());
    return readProgramArguments(all, kTypedIn);
}

TEST(ProgramArguments, APortfolioIsTakenFromTheFolderTheCommandWasTypedIn) {
    struct Case {
        Arguments arguments;
        std::filesystem::path portfolio;
    };
    // No argument gives an empty path, not the folder itself. Paths compare element by element, so
    // the dots must be resolved: "../old/House.tvq" typed in /home/ann/loans has to come out as
    // /home/ann/old/House.tvq, and loans/../old would not match.
    const Case cases[] = {
        {{}, {}},
        {{"House.tvq"}, "/home/ann/loans/House.tvq"},
        {{"../old/House.tvq"}, "/home/ann/old/House.tvq"},
        {{"./sub/./House.tvq"}, "/home/ann/loans/sub/House.tvq"},
        {{"/srv/shared/Office.tvq"}, "/srv/shared/Office.tvq"},
        // "-" alone is a name, and "--" makes a name of anything that follows.
        {{"-"}, "/home/ann/loans/-"},
        {{"--", "--help"}, "/home/ann/loans/--help"},
        {{"--", "-odd.tvq"}, "/home/ann/loans/-odd.tvq"},
    };
    for (const Case& c : cases) {
        // back() needs at least one element, so the case without arguments gets a name of its own.
        SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.back());
        const ProgramArguments read_ = read(c.arguments);
        EXPECT_EQ(read_.request, Request::start);
        EXPECT_EQ(read_.portfolio, c.portfolio);
        // Neither the portfolio's name nor "--" may reach the toolkit.
        EXPECT_EQ(read_.toolkitArguments, Arguments{"/usr/bin/quillon"});
    }
}

TEST(ProgramArguments, HelpAndVersionAreTheFirstThatCounts) {
    struct Case {
        Arguments arguments;
        Request request;
    };
    // Arguments count from left to right: "--help" before "--bogus" still answers, while "--bogus"
    // before "--help" is refused. A file name or a toolkit option with its value does not end the
    // search.
    const Case cases[] = {
        {{"--help"}, Request::help},
        {{"-h"}, Request::help},
        {{"--version"}, Request::version},
        {{"House.tvq", "--version"}, Request::version},
        {{"--version", "--help"}, Request::version},
        {{"--help", "--bogus"}, Request::help},
        {{"--bogus", "--help"}, Request::refused},
        {{"-platform", "offscreen", "--help"}, Request::help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " ...");
        EXPECT_EQ(read(c.arguments).request, c.request);
    }
}

TEST(ProgramArguments, TheToolkitsOwnOptionsArePassedOnInTheirOrder) {
    const ProgramArguments read_ =
        read({"-platform", "offscreen", "House.tvq", "--style", "Fusion", "-reverse",
              "-stylesheet=calm.qss", "-qwindowgeometry", "800x600+10+10", "--sync"});
    EXPECT_EQ(read_.request, Request::start);
    EXPECT_EQ(read_.portfolio, kTypedIn / "House.tvq");
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(
        read_.toolkitArguments,
        (Arguments{"/usr/bin/quillon", "-platform", "offscreen", "--style", "Fusion", "-reverse",
                   "-stylesheet=calm.qss", "-qwindowgeometry", "800x600+10+10", "--sync"}));
    // The value of a toolkit option is never taken as the portfolio, whatever it looks like.
    EXPECT_EQ(read({"-title", "My.tvq"}).portfolio, std::filesystem::path());
}

TEST(ProgramArguments, AnythingElseIsRefusedWithItsReason) {
    struct Case {
        Arguments arguments;
        const char* problem;
    };
    // Options must match whole, so "--versions" is not "--version". A value joined by "=" is
    // refused for -platform, though -stylesheet takes one. "--" does not restart the count of
    // portfolios.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus."},
        {{"-x"}, "unknown option -x."},
        {{"--versions"}, "unknown option --versions."},
        {{"--help=yes"}, "unknown option --help=yes."},
        {{"-platform=offscreen"}, "unknown option -platform=offscreen."},
        {{"-odd.tvq"}, "unknown option -odd.tvq."},
        {{"-platform"}, "-platform needs a value."},
        {{"House.tvq", "--style"}, "--style needs a value."},
        {{"a.tvq", "b.tvq"}, "one portfolio at a time: \"b.tvq\" is one too many."},
        {{"a.tvq", "--", "b.tvq"}, "one portfolio at a time: \"b.tvq\" is one too many."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const ProgramArguments read_ = read(c.arguments);
        EXPECT_EQ(read_.request, Request::refused);
        // The reason carries no program name or line end; the program's error output has both
        // around it.
        EXPECT_EQ(read_.problem, c.problem);
    }
}

TEST(ProgramArguments, TheVersionIsTheBuildsAndTheUsageNamesWhatTheProgramTakes) {
    EXPECT_EQ(programVersion(), "quillon 2.1");
    const std::string usage = programUsage();
    // Only the first line is fixed word for word; the options need only appear somewhere.
    EXPECT_TRUE(usage.starts_with("Usage: quillon [OPTION] [FILE]\n"));
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
}

} // namespace
} // namespace quillon
