// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog.
#include "charts/save_file_chooser.hpp"

#include <QFileDialog>
#include <QRegularExpression>

namespace quillon {

namespace {

// "PNG image (*.png)" -> "png"
QString suffixOf(const QString& filter) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

std::optional<QString> askForSaveFile(QWidget* parent, const QString& title,
                                      const QString& proposed, const QString& filters) {
    QFileDialog dialog(parent, title, proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added before the dialog checks for a file to replace, so the question
    // covers the name actually written.
    dialog.setDefaultSuffix(suffixOf(filters.section(QStringLiteral(";;"), 0, 0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

} // namespace quillon
