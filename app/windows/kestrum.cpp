// The main procedure: start-up, event loop, shut-down.
#include "app/windows/kestrum.hpp"

#include "app/windows/notices.hpp"
#include "platform/help_viewer.hpp"

#include <QEventLoop>

namespace quillon {

// Shows the window before a portfolio is chosen, fills it through the controller, then runs an
// event loop until the window reports that it was closed.
void startUp(MainWindow& window, const MainWindowServices& services,
             const KestrumOptions& options) {
    services.help.setHelpFile(QStringLiteral("tolva.hlp"));
    filmSplash(options.splashTime);
    // The amortization file's name, amort.txt, is the report viewer's kAmortFileName.
    services.work.yearly = 0;
    window.show();
    window.adaptToWidth();
    window.selectListTab();
    PortfolioController& controller = window.controller();
    const bool created = controller.choosePortfolioAtStartup();
    controller.openOrvale();
    window.repaint();
    // The notice waits until the new portfolio is open and painted behind it.
    if (created) {
        newFileOpened(&window);
    }
}

void kestrum(const MainWindowServices& services, const KestrumOptions& options) {
    MainWindow window(services);
    startUp(window, services, options);

    QEventLoop loop;
    QObject::connect(&window, &MainWindow::closed, &loop, &QEventLoop::quit);
    loop.exec();

    // The controller belongs to the window, so the file is closed while the window still exists.
    window.controller().closePortfolio();
}

} // namespace quillon
