// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs of the File menu behind a small interface, so that tests can answer them in
// the user's place. Both kinds offer two filters, "Quillon" (*.tvq) and "ALL" (*.*), and start
// on the name they are given.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quillon {

enum class FileDialogKind {
    open,    // an existing file
    save,    // a new name, or an existing file the user agrees to replace
    saveCsv, // as save, for a schedule exported as CSV (*.csv)
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Asks for a file; returns its full path, or nothing when the user cancelled.
    virtual std::optional<QString> choose(FileDialogKind kind, const QString& title,
                                          const QString& name, QWidget* parent) = 0;
};

// The desktop's file dialog. The save kind asks before an existing file is replaced and adds
// ".tvq" to a name typed without an extension.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> choose(FileDialogKind kind, const QString& title, const QString& name,
                                  QWidget* parent) override;
};

// The filters both kinds offer, in their order, in the user's language.
inline QStringList portfolioFileFilters() {
    return {QStringLiteral("Quillon (*.tvq)"),
            QCoreApplication::translate("FileDialogs", "ALL (*.*)")};
}

// The filters of the CSV export's dialog.
inline QStringList csvFileFilters() {
    return {QStringLiteral("CSV (*.csv)"), QCoreApplication::translate("FileDialogs", "ALL (*.*)")};
}

} // namespace quillon
