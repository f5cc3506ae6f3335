// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs of the File menu behind a small interface, so that tests can answer them in
// the user's place. Both kinds offer two filters, "Quillon" (*.tvq) and "ALL" (*.*), and start
// on the name they are given.
#pragma once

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

// The filters both kinds offer, in their order.
inline const QStringList& portfolioFileFilters() {
    static const QStringList filters{QStringLiteral("Quillon (*.tvq)"),
                                     QStringLiteral("ALL (*.*)")};
    return filters;
}

// The filters of the CSV export's dialog.
inline const QStringList& csvFileFilters() {
    static const QStringList filters{QStringLiteral("CSV (*.csv)"), QStringLiteral("ALL (*.*)")};
    return filters;
}

} // namespace quillon
