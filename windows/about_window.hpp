// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: the product and its version, its maker, and a button that opens the
// maker's home page each time it is pressed.
#pragma once

#include <QDialog>

namespace quillon {

class UrlLauncher;
class WindowForm;

class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    AboutWindow(UrlLauncher& browser, QWidget* parent = nullptr);

    WindowForm& form() const { return *form_; }

private:
    WindowForm* form_;
};

// Shows the About window modally and returns when the user has closed it.
void aboutOrvale(UrlLauncher& browser, QWidget* parent = nullptr);

} // namespace quillon
