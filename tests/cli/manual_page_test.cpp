// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the completion are made from the command line they describe: checked on
// a small tool of the same shape as quillon-cli, and on quillon-cli's own.
#include "cli/completion_script.hpp"
#include "cli/manual_page.hpp"
#include "cli/tool.hpp"

#include <gtest/gtest.h>

namespace quillon::cli {
namespace {

// CLI11 options keep references to the private strings they are bound to, so the object has to
// outlive every use of app. Each test builds its own.
class SmallTool {
public:
    SmallTool() {
        CLI::App* sum = app.add_subcommand("sum", "Add up");
        sum->add_option("--amount", amount, "How much")->type_name("DEC");
        sum->add_option("--output", output, "File to write")->type_name("FILE");
        // The two members of the check are the values the completion test expects after --format;
        // the type name is what the page shows beside the option.
        sum->add_option("--format", format, "text or csv")
            ->check(CLI::IsMember({"text", "csv"}))
            ->type_name("FORMAT");
        CLI::App* show = app.add_subcommand("show", "Show a file");
        // Same option name as in sum but another description, so the page test can tell whose text
        // a shared option gets.
        show->add_option("--amount", amount, "How much, shown")->type_name("DEC");
        // A name without dashes makes this a positional argument: the page lists it as FILE, while
        // the completion keeps it out of the option words and offers file names instead.
        show->add_option("FILE", file, "File to show")->required();
    }
    CLI::App app{"small", "small"};

private:
    std::string amount, output, format, file;
};

constexpr const char* kProse = ".TH SMALL 1\n"
                               ".SH SYNOPSIS\n"
                               ".\\\" generated: synopsis\n"
                               ".SH COMMANDS\n"
                               ".\\\" generated: commands\n"
                               ".SH OPTIONS\n"
                               ".\\\" generated: options\n"
                               ".SH SEE ALSO\n"
                               ".\\\" about command sum\n"
                               "Sums for real.\n"
                               ".\\\" about option --amount\n"
                               "In dollars.\n"
                               ".\\\" about end\n"
                               ".BR big (1)\n";

TEST(ManualPage, ListsEveryCommandAndEachOptionOnceWithItsProse) {
    SmallTool tool;
    // The footer becomes the synopsis. Its second line starts with a dot on purpose: roff would
    // take it for a request, so the page must put \& before it.
    tool.app.footer("small sum [--amount DEC]\n.small show FILE\n");
    const auto page = manualPage(tool.app, kProse);
    ASSERT_TRUE(std::holds_alternative<std::string>(page));
    EXPECT_EQ(std::get<std::string>(page),
              ".TH SMALL 1\n"
              ".SH SYNOPSIS\n"
              ".nf\n"
              "small sum [\\-\\-amount DEC]\n"
              "\\&.small show FILE\n"
              ".fi\n"
              ".SH COMMANDS\n"
              ".TP\n\\fBsum\\fR\nAdd up.\n.IP\nSums for real.\n"
              ".TP\n\\fBshow\\fR\nShow a file.\n"
              ".SH OPTIONS\n"
              // The first command's description of a shared option is the one shown.
              ".TP\n\\fB\\-\\-amount\\fR \\fIDEC\\fR\nHow much.\nTaken by sum, show.\n"
              ".IP\nIn dollars.\n"
              ".TP\n\\fB\\-\\-output\\fR \\fIFILE\\fR\nFile to write.\nTaken by sum.\n"
              ".TP\n\\fB\\-\\-format\\fR \\fIFORMAT\\fR\ntext or csv.\nTaken by sum.\n"
              ".TP\n\\fIFILE\\fR\nFile to show.\nTaken by show.\n"
              ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
              "Print the usage, or after a command that command's options.\n"
              ".SH SEE ALSO\n"
              ".BR big (1)\n");
}

TEST(ManualPage, ProseTheToolCannotHaveIsRefused) {
    SmallTool tool;
    // No command of this tool has --yearly, so its prose has no entry to go under.
    const std::string gone = std::string(kProse) + ".\\\" about option --yearly\nOld.\n";
    const auto page = manualPage(tool.app, gone);
    ASSERT_TRUE(std::holds_alternative<ManualProblem>(page));
    EXPECT_EQ(std::get<ManualProblem>(page).problem,
              "prose about options the tool does not have: --yearly");

    // Only the commands marker is present, without those for synopsis and options. The kind of
    // result is checked, not its wording.
    const auto unmarked = manualPage(tool.app, ".TH SMALL 1\n.\\\" generated: commands\n");
    ASSERT_TRUE(std::holds_alternative<ManualProblem>(unmarked));
}

TEST(ManualPage, QuillonCliPageNamesEveryCommandAndOption) {
    const Tool tool;
    // The input holds markers and no prose, so a name found in the page was generated.
    const auto page =
        manualPage(tool.app(), ".\\\" generated: synopsis\n.\\\" generated: commands\n"
                               ".\\\" generated: options\n");
    ASSERT_TRUE(std::holds_alternative<std::string>(page));
    const std::string& text = std::get<std::string>(page);
    // The empty filter returns every subcommand; without an argument CLI11 returns only those
    // parsed.
    for (const CLI::App* command : tool.app().get_subcommands({})) {
        // Names go through roffText because the page escapes hyphens. The font codes on both sides
        // make the match a whole heading, not a mention in other text.
        EXPECT_NE(text.find("\\fB" + roffText(command->get_name()) + "\\fR\n"), std::string::npos)
            << command->get_name();
        for (const CLI::Option* option : command->get_options()) {
            const std::string name = option->get_name(true);
            EXPECT_NE(text.find(roffText(name) + "\\fR"), std::string::npos) << name;
        }
    }
}

TEST(BashCompletion, OffersCommandsOptionsChoicesAndFiles) {
    SmallTool tool;
    const std::string script = bashCompletion(tool.app);
    EXPECT_NE(script.find("compgen -W \"sum show --help --version\""), std::string::npos);
    // The closing quote and ;; are part of the match, so an extra or reordered word fails too.
    EXPECT_NE(script.find("    sum) words=\"--amount --output --format\" ;;\n"), std::string::npos);
    EXPECT_NE(script.find("    show) words=\"--amount\" ;;\n"), std::string::npos);
    EXPECT_NE(script.find("    --format) words=\"text csv\" ;;\n"), std::string::npos);
    // --output names a file, and so does show's argument.
    EXPECT_NE(script.find("    --output)\n      compopt -o filenames"), std::string::npos);
    EXPECT_NE(script.find("      show)\n        compopt -o filenames"), std::string::npos);
    // The script registers for quillon-cli even though the app passed in is named small.
    EXPECT_NE(script.find("complete -F _quillon_cli quillon-cli\n"), std::string::npos);
}

} // namespace
} // namespace quillon::cli
