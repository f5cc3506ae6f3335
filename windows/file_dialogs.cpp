// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's file dialog for portfolio files.
#include "windows/file_dialogs.hpp"

#include <QFileDialog>
#include <QFileInfo>

namespace quillon {

// Sets up one Qt file dialog for the requested kind, runs it modally and turns its outcome into an
// absolute path or nothing.
std::optional<QString> QtFileDialogs::choose(FileDialogKind kind, const QString& title,
                                             const QString& name, QWidget* parent) {
    QFileDialog dialog(parent, title);
    dialog.setNameFilters(kind == FileDialogKind::saveCsv ? csvFileFilters()
                                                          : portfolioFileFilters());
    if (kind == FileDialogKind::open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added only to a name without a suffix: loans becomes loans.tvq, or loans.csv for the
        // export.
        dialog.setDefaultSuffix(kind == FileDialogKind::saveCsv ? QStringLiteral("csv")
                                                                : QStringLiteral("tvq"));
    }
    const QString start = name.trimmed();
    if (!start.isEmpty()) {
        const QFileInfo file(start);
        // A bare name resolves against the current folder, so the dialog starts there.
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
    }
    // Accepting without a selected file counts as cancelling, which also keeps constFirst below
    // off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

} // namespace quillon
