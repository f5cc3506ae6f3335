// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's list of recently used files, which file managers and file dialogs offer: the
// XBEL file of the freedesktop.org desktop-bookmark convention, $XDG_DATA_HOME/recently-used.xbel
// (~/.local/share/recently-used.xbel by default), written here without GTK, which the program
// does not otherwise use.
//
// The file belongs to every program of the desktop. A write keeps every other program's entry
// as it stands and replaces the file as a whole (a new file moved over it), so that no reader
// sees half of it; a file that cannot be read, is larger than kLargestRecentFiles or is no
// XBEL document a parser accepts is left untouched, and the portfolio is then not added.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillon {

// Far more than a desktop's list takes; GLib itself keeps at most a few hundred entries.
inline constexpr std::int64_t kLargestRecentFiles = std::int64_t{16} << 20;

// Where the desktop keeps the list.
std::filesystem::path desktopRecentFilesPath();

// The XBEL text `existing` (empty: a new file) with the file at the URI `href` as the most
// recently used, by the program, at `when`: an entry of its own, or the one there with its
// time and the program's count brought up to date. Empty when `existing` is no XBEL document.
QString withRecentFile(const QString& existing, const QString& href, const QDateTime& when);

// Adds the portfolio at `path` (absolute, bytes) to the desktop's list. Returns the reason
// when the list was left as it was, empty when it was written.
std::string addToDesktopRecentFiles(const std::string& path);

} // namespace quillon
