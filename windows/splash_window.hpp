// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window shown once at start-up, before the main window: the program's picture,
// gone after five seconds or at once on a click.
#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>

namespace quillon {

class WindowForm;

inline constexpr std::chrono::milliseconds kSplashTime{5000};

class SplashWindow final : public QDialog {
    Q_OBJECT
public:
    // The window closes `shownFor` after it is shown, or on a left click, a left
    // double-click or a right click.
    explicit SplashWindow(std::chrono::milliseconds shownFor = kSplashTime,
                          QWidget* parent = nullptr);

    WindowForm& form() const { return *form_; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    WindowForm* form_;
    QTimer timer_;
};

// Shows the splash window modally and returns when it has closed.
void filmSplash(std::chrono::milliseconds shownFor = kSplashTime);

} // namespace quillon
