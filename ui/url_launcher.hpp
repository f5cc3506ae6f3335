// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a web address to the desktop's browser. The address goes to the desktop as an
// address, never inside a command line, so no address can act as a command.
#pragma once

#include <QUrl>

namespace quillon {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    // Opens the address in the desktop's browser without waiting for it. A browser that
    // fails to start is not reported: the desktop may show its own message.
    virtual void open(const QUrl& address) = 0;
};

class DesktopUrlLauncher final : public UrlLauncher {
public:
    void open(const QUrl& address) override;
};

} // namespace quillon
