// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line.
#include "main/program_arguments.hpp"

#include "core/user_text.hpp"
#include "program_version.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillon {

namespace {

// The options the toolkit (Qt and its X11 and Wayland platforms) takes out of the command line
// itself, each spelled with one dash; the toolkit accepts two dashes as well.
constexpr std::array kToolkitOptionsWithValue = {
    std::string_view("-platform"),
    std::string_view("-platformpluginpath"),
    std::string_view("-platformtheme"),
    std::string_view("-plugin"),
    std::string_view("-qwindowgeometry"),
    std::string_view("-geometry"),
    std::string_view("-qwindowtitle"),
    std::string_view("-title"),
    std::string_view("-qwindowicon"),
    std::string_view("-icon"),
    std::string_view("-session"),
    std::string_view("-style"),
    std::string_view("-stylesheet"),
    std::string_view("-display"),
    std::string_view("-name"),
    std::string_view("-visual"),
};
// These stand alone. An option that takes a value must go in the list above instead, or its value
// would be read as the portfolio's name.
constexpr std::array kToolkitFlags = {
    std::string_view("-reverse"), std::string_view("-widgetcount"),
    std::string_view("-sync"),    std::string_view("-nograb"),
    std::string_view("-dograb"),  std::string_view("-testability"),
};
// Options the toolkit reads only in the form -option=value.
constexpr std::array kToolkitOptionsWithJoinedValue = {
    std::string_view("-style="),
    std::string_view("-stylesheet="),
    std::string_view("-qmljsdebugger="),
};

// Matches the whole option; the array's length is deduced, so lists of different sizes share it.
template <std::size_t N>
bool isOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

// The prefixes end in "=", so "-style=fusion" matches here while a bare "-style" falls through to
// the options whose value is the next argument.
template <std::size_t N>
bool startsWithOneOf(std::string_view option, const std::array<std::string_view, N>& options) {
    return std::any_of(options.begin(), options.end(),
                       [option](std::string_view prefix) { return option.starts_with(prefix); });
}

// Starts from a fresh result, so a refusal carries no portfolio and no toolkit options gathered
// before the fault was found.
ProgramArguments refused(std::string problem) {
    ProgramArguments result;
    result.request = ProgramArguments::Request::refused;
    result.problem = std::move(problem);
    return result;
}

} // namespace

// One pass sorts the arguments into file names and toolkit options. File names are only counted
// after the loop, so "a.tvq b.tvq --help" still gives the help, and an unknown option is reported
// ahead of a surplus file.
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments,
                                      const std::filesystem::path& startFolder) {
    ProgramArguments result;
    // The toolkit expects a program name in first place, so one is supplied even when the argument
    // list is empty.
    result.toolkitArguments.push_back(arguments.empty() ? std::string("quillon")
                                                        : arguments.front());
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The size test comes before front(), which must not be called on an empty string. It also
        // makes an empty argument or a lone "-" a file name.
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            result.request = ProgramArguments::Request::help;
            return result;
        }
        if (argument == "--version") {
            result.request = ProgramArguments::Request::version;
            return result;
        }
        // Drops one of two dashes for the comparison only: "--style=fusion" is looked up as
        // "-style=fusion", but passed on as typed. The view points into `arguments`, so nothing is
        // copied.
        const std::string_view option =
            argument.starts_with("--") ? std::string_view(argument).substr(1) : argument;
        if (isOneOf(option, kToolkitFlags) ||
            startsWithOneOf(option, kToolkitOptionsWithJoinedValue)) {
            result.toolkitArguments.push_back(argument);
            continue;
        }
        // The next argument is the value whatever it looks like: in "-title --help" the window
        // title is "--help" and no help is printed.
        if (isOneOf(option, kToolkitOptionsWithValue)) {
            if (i + 1 == arguments.size()) {
                return refused(
                    fillText(userText("ProgramArguments", "%1 needs a value."), {argument}));
            }
            result.toolkitArguments.push_back(argument);
            // The increment steps over the value, so the loop does not read it again as a file or
            // an option.
            result.toolkitArguments.push_back(arguments[++i]);
            continue;
        }
        return refused(fillText(userText("ProgramArguments", "unknown option %1."), {argument}));
    }
    if (files.size() > 1) {
        // Names the second file, the first one that is too many.
        return refused(fillText(
            userText("ProgramArguments", "one portfolio at a time: \"%1\" is one too many."),
            {files[1]}));
    }
    if (!files.empty()) {
        const std::filesystem::path given(files.front());
        // Normalising works on the text alone, without touching the disk: "../loans/a.tvq" typed
        // in /home/u/docs becomes /home/u/loans/a.tvq, whether or not that file exists.
        result.portfolio = (given.is_absolute() ? given : startFolder / given).lexically_normal();
    }
    return result;
}

// Ends with its own newline, because main() prints it without adding one.
std::string programUsage() {
    return userText(
        "ProgramArguments",
        "Usage: quillon [OPTION] [FILE]\n"
        "Analyse home mortgages and other amortising loans.\n"
        "\n"
        "FILE is a portfolio (*.tvq) to open; without it Quillon opens the portfolio used\n"
        "last, or the example portfolio at the first start.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "\n"
        "The toolkit's own options (-platform NAME, -style NAME, -reverse, ...) work too.\n");
}

// Not passed through userText, so the line is the same in every language. It has no newline;
// main() prints it with puts, which adds one.
std::string programVersion() {
    return std::string("quillon ") + kShownVersion;
}

} // namespace quillon
