// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point: the command line, the platform's start-up, the working folder,
// the services the windows use, and the main procedure.
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/user_text.hpp"
#include "main/program_arguments.hpp"
#include "main/working_folder.hpp"
#include "translation/program_translation.hpp"
#include "ui/desktop_look.hpp"
#include "ui/help_viewer.hpp"
#include "ui/qt_message_box.hpp"
#include "ui/report_printer.hpp"
#include "ui/url_launcher.hpp"
#include "windows/file_dialogs.hpp"
#include "windows/kestrum.hpp"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // The usage and the refusals of the command line are in the user's language already; the
    // windows take the same catalogue once the toolkit runs. The language follows the locale
    // (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); figures and dates keep the program's own pictures.
    quillon::ProgramTranslation translation;
    translation.install();
    // Read before the toolkit starts, which needs a display, and before the program moves into
    // its working folder, which would change what a relative FILE names.
    std::error_code noFolder;
    const quillon::ProgramArguments arguments = quillon::readProgramArguments(
        std::vector<std::string>(argv, argv + argc), std::filesystem::current_path(noFolder));
    // What is printed counts only once it is out: a full disk or a closed pipe fails the run.
    const auto printed = [](const char* what) {
        if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
            return 0;
        }
        std::fprintf(stderr, "quillon: %s\n",
                     quillon::fillText(quillon::userText("ProgramArguments",
                                                         "cannot write %1 to the standard output."),
                                       {quillon::userText("ProgramArguments", what)})
                         .c_str());
        return 1;
    };
    switch (arguments.request) {
    case quillon::ProgramArguments::Request::help:
        std::fputs(quillon::programUsage().c_str(), stdout);
        return printed(quillon::textId("ProgramArguments", "the usage"));
    case quillon::ProgramArguments::Request::version:
        std::puts(quillon::programVersion().c_str());
        return printed(quillon::textId("ProgramArguments", "the version"));
    case quillon::ProgramArguments::Request::refused:
        std::fprintf(stderr, "quillon: %s\n%s", arguments.problem.c_str(),
                     quillon::programUsage().c_str());
        return 2;
    case quillon::ProgramArguments::Request::start:
        break;
    }

    // The toolkit sees its own options only; it keeps a reference to the count.
    std::vector<std::string> toolkitArguments = arguments.toolkitArguments;
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkitArguments) {
        toolkitArgv.push_back(argument.data());
    }
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size());
    QApplication application(toolkitArgc, toolkitArgv.data());
    // The toolkit took the user's locale for the C library too; its number formats would reach
    // any C function that formats or reads a figure. Figures follow the program's own pictures.
    std::setlocale(LC_NUMERIC, "C");
    Q_INIT_RESOURCE(resources);
    translation.install();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.marrowind.quillon"));
    quillon::applyDesktopLook(application);

    const std::string problem = quillon::enterWorkingFolder(
        quillon::workingFolder(),
        quillon::shippedExample(QApplication::applicationDirPath().toStdString()));
    if (!problem.empty()) {
        std::fprintf(stderr, "quillon: %s Working in the current folder instead.\n",
                     problem.c_str());
    }

    quillon::SystemClock clock;
    quillon::QtMessageBox messages;
    quillon::QtFileDialogs fileDialogs;
    quillon::DesktopUrlLauncher browser;
    quillon::HelpViewer help;
    quillon::PrintDialogTarget printer;
    quillon::KestrumOptions options;
    options.portfolio = arguments.portfolio.string();
    quillon::kestrum({clock, messages, fileDialogs, browser, help, printer}, options);
    return 0;
}
