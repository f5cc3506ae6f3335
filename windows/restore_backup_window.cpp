// SPDX-License-Identifier: GPL-3.0-or-later
// The window that lists the backups.
#include "windows/restore_backup_window.hpp"

#include "ui/dialog_units.hpp"
#include "ui/file_names.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

// "2026-06-15-103000" as "2026-06-15 10:30:00".
QString shownTime(const std::string& stamp) {
    // Cuts at fixed positions: the date is characters 0 to 9, then hours at 11, minutes at 13 and
    // seconds at 15. A shorter stamp does not fail here; its missing digits are just left out.
    const QString text = QString::fromStdString(stamp);
    return text.left(10) + QLatin1Char(' ') + text.mid(11, 2) + QLatin1Char(':') + text.mid(13, 2) +
           QLatin1Char(':') + text.mid(15, 2);
}

// Sizes round up, so a file of 1 byte shows as 1 KB and only an empty one as 0 KB. The unit
// changes at 1,048,576 bytes: one byte less shows 1024 KB, one byte more 2 MB.
QString shownSize(std::int64_t bytes) {
    constexpr std::int64_t kKiB = 1024;
    if (bytes < kKiB * kKiB) {
        return RestoreBackupWindow::tr("%1 KB").arg((bytes + kKiB - 1) / kKiB);
    }
    return RestoreBackupWindow::tr("%1 MB").arg((bytes + kKiB * kKiB - 1) / (kKiB * kKiB));
}

} // namespace

QString RestoreBackupWindow::entryText(const BackupCopy& copy) {
    QString text =
        fileNameText(copy.stem + copy.extension) + QStringLiteral("   ") + shownTime(copy.time);
    // A serial of 1 goes unmentioned; from 2 on it tells apart copies that share a name and a
    // time.
    if (copy.serial > 1) {
        text += QStringLiteral(" (%1)").arg(copy.serial);
    }
    text += QStringLiteral("   ") + shownSize(copy.size);
    if (copy.withJournal) {
        text += QStringLiteral("   ") + tr("with the unfinished change it had");
    }
    return text;
}

RestoreBackupWindow::RestoreBackupWindow(std::vector<BackupCopy> copies, QWidget* parent)
    : QDialog(parent), copies_(std::move(copies)), list_(new QListWidget(this)), open_(nullptr) {
    setWindowTitle(tr("Restore Backup"));
    auto* column = new QVBoxLayout(this);
    auto* where = new QLabel(
        copies_.empty()
            ? tr("No backups have been kept in %1 yet.").arg(fileNameText(backupFolder().string()))
            : tr("Backups kept in %1, the newest first. The one chosen is opened as a copy in "
                 "the documents folder; the backup and its portfolio stay as they are.")
                  .arg(fileNameText(backupFolder().string())),
        this);
    where->setWordWrap(true);
    where->setObjectName(QStringLiteral("?BACKUPFOLDER"));
    column->addWidget(where);
    list_->setObjectName(QStringLiteral("?BACKUPLIST"));
    list_->setAccessibleName(tr("Backups"));
    // Rows go in as copies_ is ordered, and chosen() uses the row number as an index into copies_.
    // Sorting or filtering the list alone would make it return the wrong backup.
    for (const BackupCopy& copy : copies_) {
        auto* item = new QListWidgetItem(entryText(copy), list_);
        item->setToolTip(fileNameText(copy.path.string()));
    }
    column->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(tr("&Open a Copy"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("?OPENCOPY"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("?CANCEL"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });
    // Connected before the first row is selected below, so that selection enables the button. With
    // no backups no row becomes current and the button stays disabled.
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { open_->setEnabled(row >= 0); });
    open_->setEnabled(false);
    if (!copies_.empty()) {
        list_->setCurrentRow(0);
    }
    list_->setFocus();
    // Wide enough for a name, its time and its size on one line.
    const DialogUnits units(font());
    resize(sizeHint().expandedTo(QSize(units.toPixelsX(300), units.toPixelsY(160))));
}

// The result is checked as well as the row, because the first row is selected from the start and
// would otherwise count as a choice after Cancel. The sign test comes before the cast, which would
// turn -1 into a huge index.
std::optional<BackupCopy> RestoreBackupWindow::chosen() const {
    const int row = list_->currentRow();
    if (result() != QDialog::Accepted || row < 0 ||
        static_cast<std::size_t>(row) >= copies_.size()) {
        return std::nullopt;
    }
    return copies_[static_cast<std::size_t>(row)];
}

// The return value of exec() can be ignored since chosen() reads the dialog's result itself. It
// hands back a copy, which outlives the local window.
std::optional<BackupCopy> chooseBackup(QWidget* parent) {
    RestoreBackupWindow window(listBackups(), parent);
    window.exec();
    return window.chosen();
}

} // namespace quillon
