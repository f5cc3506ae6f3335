// SPDX-License-Identifier: GPL-3.0-or-later
// The two notices around an empty portfolio: the first-run notice, shown once when a first
// start has created Newfile.tvq, and the add hint, shown when the user goes into a loan field
// while the portfolio holds no loan. Both are modal and close with their "&OK" button (?OK).
#pragma once

#include <QDialog>

namespace quillon {

class WindowForm;

enum class Notice { newFileOpened, pressAdd };

class NoticeWindow final : public QDialog {
    Q_OBJECT
public:
    NoticeWindow(Notice notice, QWidget* parent);

    WindowForm& form() const { return *form_; }

private:
    WindowForm* form_;
};

// "New File Opened": tells a first-time user about Newfile.tvq. Returns when it is closed.
void newFileOpened(QWidget* parent);

// "How to Add Book Entries". Returns when it is closed.
void pressAdd(QWidget* parent);

} // namespace quillon
