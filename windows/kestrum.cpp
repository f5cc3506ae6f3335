// SPDX-License-Identifier: GPL-3.0-or-later
// The main procedure: start-up, event loop, shut-down.
#include "windows/kestrum.hpp"

#include "ui/help_viewer.hpp"
#include "windows/notices.hpp"

#include <QEventLoop>

namespace quillon {

void startUp(MainWindow& window, const MainWindowServices& services,
             const KestrumOptions& options) {
    services.help.setHelpFile(QStringLiteral("tolva.hlp"));
    filmSplash(options.splashTime);
    // The amortization file's name, amort.txt, is the report viewer's kAmortFileName.
    const ProfileStatus placement = window.restorePlacement();
    window.show();
    // A window manager frames the window only once it has mapped it: then the window is fitted
    // again (MainWindow::moveEvent).
    window.keepOnScreen();
    window.adaptToWidth();
    window.selectListTab();
    PortfolioController& controller = window.controller();
    // Said once the window is there to be seen.
    controller.reportProfileProblem(placement);
    // A named portfolio that cannot be opened has been reported; the start goes on as if none
    // had been named.
    const bool named = !options.portfolio.empty() && window.openNamedPortfolio(options.portfolio);
    const bool created = !named && controller.choosePortfolioAtStartup();
    controller.showStartupPortfolio();
    window.repaint();
    if (created) {
        newFileOpened(&window);
    }
}

void kestrum(const MainWindowServices& services, const KestrumOptions& options) {
    MainWindow window(services);
    // The program ends with the first close of the window, also one during start-up.
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&window, &MainWindow::closed, &loop, [&ended, &loop] {
        ended = true;
        loop.quit();
    });
    startUp(window, services, options);
    if (!ended) {
        loop.exec();
    }
    window.controller().closePortfolio();
}

} // namespace quillon
