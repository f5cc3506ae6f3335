// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's window.
#include "ui/help_window.hpp"

#include "ui/font_mapping.hpp"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace quillon {

// Builds the help window and keeps its page, result list, status line and current topic in step.
// The whole help is one document in the browser, so opening a topic means scrolling to the anchor
// named by its context string. Typing runs search, which refills the list from topics_ and stores
// each context string in its item; choosing an item passes that string through openResult to
// showTopic. setDocument has to come first, since showTopic accepts only contexts found in
// topics_.
HelpWindow::HelpWindow()
    : browser_(new QTextBrowser), search_(new QLineEdit), results_(new QListWidget),
      status_(new QLabel) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Quillon Help"));
    setWindowIcon(QIcon(QStringLiteral(":/book.ico")));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    search_->setObjectName(QStringLiteral("helpSearch"));
    results_->setObjectName(QStringLiteral("helpResults"));
    browser_->setAccessibleName(tr("Help topic"));
    results_->setAccessibleName(tr("Topics found"));
    search_->setPlaceholderText(tr("Search for a word"));
    search_->setClearButtonEnabled(true);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    // The help file's colours are those of a printed page: its headings, links, tables and
    // notes are drawn for a light paper whatever the desktop's theme, so the page keeps that
    // paper and its text, also under a dark palette.
    QPalette paper = browser_->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x1b, 0x1b, 0x1b));
    browser_->setPalette(paper);

    auto* contents = new QPushButton(tr("&Contents"));
    contents->setObjectName(QStringLiteral("helpContents"));
    auto* searchLabel = new QLabel(tr("&Search:"));
    searchLabel->setBuddy(search_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addSpacing(12);
    bar->addWidget(searchLabel);
    bar->addWidget(search_, 1);

    auto* split = new QSplitter;
    split->addWidget(results_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 3);
    // Hidden until showSearch, so the page has the full width at first.
    results_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    layout->addWidget(status_);
    fitOnScreen(scaledByDesktopFont(QSize(720, 560)));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Closing only hides the window, as Qt::WA_DeleteOnClose is not set; document and search text
    // are still there when it is shown again.
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(search_, &QLineEdit::textChanged, this, &HelpWindow::search);
    connect(search_, &QLineEdit::returnPressed, this, [this] { openResult(0); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openResult(results_->row(item)); });
    // On desktops where a single click also activates an item, both signals arrive; the second
    // merely scrolls to the same anchor again.
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openResult(results_->row(item)); });
    // The browser follows the link itself; this only records where it went. The fragment
    // "Contents" is stored as an empty string, the value showContents leaves.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        currentTopic_ = link.fragment() == QLatin1String("Contents") ? QString() : link.fragment();
    });
}

namespace {

// The frame the window manager adds is not known before the window is shown; a title bar and
// borders take well under this much.
constexpr int kFrameAllowance = 40;

} // namespace

void HelpWindow::fitOnScreen(const QSize& wanted) {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    QSize size = wanted;
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        // Shrinks but never enlarges: 720 by 560 wanted on an available area of 800 by 560 becomes
        // 720 by 520.
        size = size.boundedTo(
            QSize(available.width() - kFrameAllowance, available.height() - kFrameAllowance));
    }
    resize(size);
}

void HelpWindow::placeOver(const QWidget* opener) {
    const QScreen* screen = opener != nullptr && opener->screen() != nullptr
                                ? opener->screen()
                                : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect place(QPoint(0, 0), size());
    place.moveCenter(opener != nullptr ? opener->frameGeometry().center() : available.center());
    // The whole window with its frame stays inside the available area, its title bar first.
    const int right = available.right() - place.width() - kFrameAllowance;
    // QRect::right() and bottom() are the last pixel inside, not one past it. With an available
    // height of 1040 from 0 and a window 560 high, the lowest top edge is 1039 - 560 - 40 = 439.
    const int bottom = available.bottom() - place.height() - kFrameAllowance;
    // std::clamp needs a lower bound no greater than the upper one. A window that fitOnScreen cut
    // to 600 on a 640 wide area gives right = 639 - 600 - 40 = -1, which std::max raises to 0, so
    // the window starts at the left edge.
    place.moveTopLeft(
        QPoint(std::clamp(place.left(), available.left(), std::max(available.left(), right)),
               std::clamp(place.top(), available.top(), std::max(available.top(), bottom))));
    move(place.topLeft());
}

void HelpWindow::setDocument(const QString& document, QList<HelpTopic> topics) {
    browser_->setHtml(document);
    topics_ = std::move(topics);
    // The field's text has not changed, so no signal would refresh the list; without this call it
    // would keep results of the previous document.
    search(search_->text());
}

// The contents are the top of the document. The search text and its results are kept, with the
// list merely hidden.
void HelpWindow::showContents() {
    results_->hide();
    status_->clear();
    browser_->verticalScrollBar()->setValue(0);
    currentTopic_.clear();
}

void HelpWindow::showSearch(const QString& query) {
    results_->show();
    // Cleared before setText, because the search that setText sets off writes its own message
    // here.
    status_->clear();
    // The connected search runs before setText returns, so HelpViewer::showTopic can count the
    // results straight afterwards. An unchanged text emits no signal, but the list then already
    // holds its results.
    search_->setText(query);
    search_->selectAll();
    search_->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::showTopic(const QString& context) {
    const bool known = std::any_of(topics_.begin(), topics_.end(),
                                   [&](const HelpTopic& t) { return t.context == context; });
    if (!known) {
        showContents();
        // Has to follow showContents, which clears the status line.
        status_->setText(tr("There is no help topic \"%1\"; here are the contents.").arg(context));
        return false;
    }
    browser_->scrollToAnchor(context);
    currentTopic_ = context;
    status_->clear();
    return true;
}

void HelpWindow::search(const QString& query) {
    results_->clear();
    const QList<int> found = searchHelpTopics(topics_, query);
    for (int n : found) {
        // Giving the list as parent both appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(topics_[n].heading, results_);
        item->setData(Qt::UserRole, topics_[n].context);
    }
    if (!query.trimmed().isEmpty()) {
        const QString words = query.trimmed();
        // The count is filled in before the typed words, so a percent sign and digit in the query
        // are not taken for a placeholder.
        status_->setText(found.isEmpty() ? tr("No topic holds \"%1\".").arg(words)
                         : found.size() == 1
                             ? tr("One topic holds \"%1\".").arg(words)
                             : tr("%1 topics hold \"%2\".").arg(found.size()).arg(words));
    } else {
        status_->clear();
    }
}

void HelpWindow::openResult(int row) {
    // Enter asks for row 0 even when nothing was found; item() then returns null and nothing
    // happens.
    if (QListWidgetItem* item = results_->item(row)) {
        results_->setCurrentItem(item);
        showTopic(item->data(Qt::UserRole).toString());
    }
}

} // namespace quillon
