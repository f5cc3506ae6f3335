// SPDX-License-Identifier: GPL-3.0-or-later
// A browser for tests: it keeps every address it is asked to open.
#pragma once

#include "ui/url_launcher.hpp"

#include <QList>
#include <QUrl>

namespace quillon::testing {

class RecordingUrlLauncher final : public UrlLauncher {
public:
    void open(const QUrl& address) override { opened_.append(address); }
    const QList<QUrl>& opened() const { return opened_; }

private:
    QList<QUrl> opened_;
};

} // namespace quillon::testing
