// SPDX-License-Identifier: GPL-3.0-or-later
// Asking for the name of a file to write, behind a function so that tests can answer in the
// user's place.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quillon {

// Given the window, its title, the proposed path and the filters; returns the chosen path, or
// nothing when the user cancelled. The dialog asks before an existing file is replaced.
using SaveFileChooser = std::function<std::optional<QString>(
    QWidget* parent, const QString& title, const QString& proposed, const QString& filters)>;

// The desktop's save dialog. A name typed without an extension gets the chosen filter's.
std::optional<QString> askForSaveFile(QWidget* parent, const QString& title,
                                      const QString& proposed, const QString& filters);

} // namespace quillon
