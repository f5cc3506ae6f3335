// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the help viewer: the help document, a contents button and a search field
// whose results open their topic. It is not modal: the user can read it beside the window it
// was opened from. It never reaches past the screen's available area; Escape closes it.
#pragma once

#include "ui/help_topics.hpp"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace quillon {

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    // Shows `document` (HTML), whose topics are `topics`.
    void setDocument(const QString& document, QList<HelpTopic> topics);

    void showContents();
    // Opens the search, with `query` typed into it.
    void showSearch(const QString& query = {});
    // Opens the topic with this context string; false when the document has none.
    bool showTopic(const QString& context);

    // The context string of the topic opened last; empty at the contents.
    QString currentTopic() const { return currentTopic_; }

    // Moves the window, before it is shown, to stand centred over `opener` (the screen's
    // centre without one), inside the available area of the opener's screen.
    void placeOver(const QWidget* opener);

    QTextBrowser& browser() const { return *browser_; }
    QLineEdit& searchField() const { return *search_; }
    QListWidget& results() const { return *results_; }

private:
    void fitOnScreen(const QSize& wanted);
    void search(const QString& query);
    void openResult(int row);

    QTextBrowser* browser_;
    QLineEdit* search_;
    QListWidget* results_;
    QLabel* status_;
    QList<HelpTopic> topics_;
    QString currentTopic_;
};

} // namespace quillon
