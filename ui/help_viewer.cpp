// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: finding the help file, loading it once and presenting its window.
#include "ui/help_viewer.hpp"

#include "ui/help_topics.hpp"
#include "ui/help_window.hpp"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QWindow>

namespace quillon {
namespace {

QString readDocument(const QString& name) {
    QFile resource(QStringLiteral(":/") + name);
    QFile file(name);
    QFile& source = resource.exists() ? resource : file;
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(source.readAll());
}

} // namespace

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() = default;

void HelpViewer::setHelpFile(const QString& name) {
    file_ = name;
    loaded_ = false;
}

void HelpViewer::showContents() {
    present().showContents();
}

void HelpViewer::showSearch() {
    present().showSearch();
}

void HelpViewer::showTopic(const QString& request) {
    HelpWindow& window = present();
    if (request.startsWith(QLatin1Char('~'))) {
        window.showTopic(request.mid(1));
        return;
    }
    window.showSearch(request);
    if (window.results().count() == 1) {
        window.showTopic(window.results().item(0)->data(Qt::UserRole).toString());
    }
}

HelpWindow& HelpViewer::present() {
    if (!window_) {
        window_ = std::make_unique<HelpWindow>();
    }
    if (!loaded_) {
        const QString document = readDocument(file_);
        window_->setDocument(document, readHelpTopics(document));
        loaded_ = true;
    }
    // A modal window blocks every window that does not stand above it. The help window is
    // made to stand above the modal window it is opened from, and shown again so that the
    // blocking is judged anew.
    const bool shown = window_->isVisible();
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* over = modal != nullptr ? modal->windowHandle() : nullptr;
    window_->winId();
    if (window_->windowHandle()->transientParent() != over) {
        window_->hide();
        window_->windowHandle()->setTransientParent(over);
    }
    if (!shown) {
        window_->placeOver(modal != nullptr ? modal : QApplication::activeWindow());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

} // namespace quillon
