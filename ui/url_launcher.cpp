// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's browser, through Qt's desktop services.
#include "ui/url_launcher.hpp"

#include <QDesktopServices>

namespace quillon {

void DesktopUrlLauncher::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

} // namespace quillon
