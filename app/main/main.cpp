// The program's entry point: the platform's start-up, the working folder, the services the
// windows use, and the main procedure. The program takes no command-line arguments.
#include "app/windows/file_dialogs.hpp"
#include "app/windows/kestrum.hpp"
#include "app/working_folder.hpp"
#include "core/clock.hpp"
#include "core/loan_record.hpp"
#include "core/working_storage.hpp"
#include "platform/help_viewer.hpp"
#include "platform/qt_message_box.hpp"
#include "platform/report_printer.hpp"
#include "platform/url_launcher.hpp"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(resources);
    QGuiApplication::setDesktopFileName(QStringLiteral("quillon"));

    // Qt has taken its own options (-platform, -style ...); anything left is not ours.
    const QStringList extra = QApplication::arguments().mid(1);
    if (!extra.isEmpty()) {
        std::fprintf(stderr, "quillon takes no command-line arguments; ignoring: %s\n",
                     qPrintable(extra.join(QLatin1Char(' '))));
    }

    const std::string problem = quillon::enterWorkingFolder(
        quillon::workingFolder(),
        quillon::shippedExample(QApplication::applicationDirPath().toStdString()));
    if (!problem.empty()) {
        std::fprintf(stderr, "quillon: %s Working in the current folder instead.\n",
                     problem.c_str());
    }

    quillon::LoanRecord mov;
    auto work = std::make_unique<quillon::WorkingStorage>();
    quillon::SystemClock clock;
    quillon::QtMessageBox messages;
    quillon::QtFileDialogs fileDialogs;
    quillon::DesktopUrlLauncher browser;
    quillon::HelpViewer help;
    quillon::PrintDialogTarget printer;
    quillon::kestrum({mov, *work, clock, messages, fileDialogs, browser, help, printer});
    return 0;
}
