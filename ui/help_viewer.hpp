// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: the program's help file, opened at its contents, at its search or at one
// topic. Its window is not modal and stays open beside the program's windows; opened from a
// modal window it stands above that window and takes input while it is open.
#pragma once

#include <QString>
#include <memory>

namespace quillon {

class HelpWindow;

class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Makes `name` the help file (nothing is shown). A bare name is first looked for among
    // the program's resources (":/tolva.hlp"), then as a file. A file that cannot be read
    // shows an empty help window; nothing is reported.
    void setHelpFile(const QString& name);

    void showContents();
    void showSearch();
    // "~Context_String" opens the topic with that context string; any other text is a
    // keyword: its only topic is opened, or the search with the keyword typed in.
    void showTopic(const QString& request);

    // The window, once something was shown; nullptr before.
    HelpWindow* window() const { return window_.get(); }

private:
    HelpWindow& present();

    QString file_;
    bool loaded_ = false;
    std::unique_ptr<HelpWindow> window_;
};

} // namespace quillon
