// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Restore Backup...: the copies in the backup folder, newest first, each by its
// portfolio's name, the time it was made and its size. The one chosen is opened as a copy of
// its own; the window itself copies and opens nothing.
#pragma once

#include "store/portfolio_backups.hpp"

#include <QDialog>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace quillon {

class RestoreBackupWindow final : public QDialog {
    Q_OBJECT
public:
    RestoreBackupWindow(std::vector<BackupCopy> copies, QWidget* parent = nullptr);

    // The copy chosen once the window was accepted.
    std::optional<BackupCopy> chosen() const;

    // How a copy is listed: "House.tvq   2026-06-15 10:30:00   12 KB".
    static QString entryText(const BackupCopy& copy);

private:
    std::vector<BackupCopy> copies_;
    QListWidget* list_;
    QPushButton* open_;
};

// Shows the window modally: the copy the user chose to open, nothing when cancelled.
std::optional<BackupCopy> chooseBackup(QWidget* parent);

} // namespace quillon
