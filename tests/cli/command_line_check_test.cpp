// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line checked in its own words, on a small tool of the same shape as
// quillon-cli: a command with value options and a flag, and one that takes a file.
#include "cli/command_line_check.hpp"

#include <gtest/gtest.h>

namespace quillon::cli {
namespace {

class SmallTool {
public:
    SmallTool() {
        CLI::App* sum = app.add_subcommand("sum", "Add up");
        sum->add_option("--amount", amount)->type_name("DEC");
        sum->add_option("--output", output)->type_name("FILE");
        sum->add_flag("--yearly", yearly);
        sum->add_option("--tag", tags)->type_name("TEXT")->allow_extra_args(false);
        CLI::App* show = app.add_subcommand("show", "Show a file");
        show->add_option("FILE", file)->required();
    }
    CLI::App app{"small", "small"};

private:
    std::string amount, output, file;
    std::vector<std::string> tags;
    bool yearly = false;
};

TEST(CommandLineCheck, SoundCommandLinesPass) {
    const std::vector<std::vector<std::string>> sound = {
        {"sum", "--amount", "12.5"},
        {"sum", "--amount=12.5", "--yearly"},
        {"sum", "--amount", "-5"}, // a negative value
        {"sum", "--output", "-"},  // the standard output
        {"sum", "--yearly", "--yearly"},
        {"show", "a.tvq"},
        {"show", "--", "--odd.tvq"},
        {"--help"},
        {"sum", "--tag", "a", "--tag", "b"}, // a list takes one value each time
        {"sum", "--help", "--bogus"},        // help is asked for before the mistake
    };
    SmallTool tool;
    for (const auto& words : sound) {
        SCOPED_TRACE(words.back());
        EXPECT_EQ(checkCommandLine(tool.app, words), std::nullopt);
    }
}

TEST(CommandLineCheck, MistakesAreToldInTheToolsWords) {
    struct Case {
        std::vector<std::string> words;
        const char* problem;
    };
    const Case cases[] = {
        {{}, "no command given; the commands are sum or show."},
        {{"frob"}, "unknown command: frob"},
        {{"--frob"}, "unknown option --frob; a command comes first: sum or show."},
        {{"sum", "--colour", "red"}, "sum has no option --colour."},
        {{"sum", "-x"}, "sum has no option -x."},
        {{"sum", "--amount="}, "--amount: the value (DEC) is missing."},
        {{"sum", "--amount"}, "--amount: the value (DEC) is missing."},
        {{"sum", "--amount", ""}, "--amount: the value (DEC) is missing."},
        {{"sum", "--amount", "--yearly"}, "--amount: the value (DEC) is missing."},
        {{"sum", "--amount", "1", "--amount", "2"}, "--amount is given twice."},
        {{"sum", "--amount", "1", "2"}, "unexpected \"2\": each option of sum takes one value."},
        {{"sum", "--yearly=no"}, "--yearly takes no value."},
        {{"show"}, "show needs FILE."},
        {{"show", "a.tvq", "b.tvq"}, "unexpected \"b.tvq\": show takes one FILE."},
        {{"show", "--yearly"}, "show has no option --yearly."},
    };
    SmallTool tool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(checkCommandLine(tool.app, c.words), std::optional<std::string>(c.problem));
    }
}

} // namespace
} // namespace quillon::cli
