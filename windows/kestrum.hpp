// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main procedure: opens the main window, runs the start-up steps in their order,
// the event loop until the user ends the program, and the shut-down.
#pragma once

#include "windows/main_window.hpp"
#include "windows/splash_window.hpp"

#include <chrono>
#include <string>

namespace quillon {

struct KestrumOptions {
    // How long the splash stays up without a click.
    std::chrono::milliseconds splashTime = kSplashTime;
    // A portfolio named on the command line, by absolute path; empty when none was named.
    std::string portfolio;
};

// Start-up: the main window from its definition, the help file, the splash (the program goes
// on once it has closed), the window placed where it was left and shown with its
// icon, the scaled placement when the window is wider than its design width, the list's tab, the
// choice of the portfolio (the one named on the command line when it opens, else the usual
// choice), its opening with its first loan shown, a redraw and, when the choice created a new
// portfolio, the first-run notice. Then the event loop until "E&xit" or the close box. Shut-down
// closes the portfolio; nothing is saved and nothing is asked. Returns when the program is over.
void kestrum(const MainWindowServices& services, const KestrumOptions& options = {});

// The start-up steps from the help file to the first-run notice, on a window just built from
// `services`. Returns once the first loan is shown and the notice, if any, has been closed.
void startUp(MainWindow& window, const MainWindowServices& services,
             const KestrumOptions& options = {});

} // namespace quillon
