// Profile files kept through QSettings in its INI format, which gives sections in brackets,
// key=value lines, case-preserving keys and a write that replaces the file in one step.
#include "platform/profile_file.hpp"

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdlib>

namespace quillon {
namespace {

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString qt(const std::filesystem::path& path) {
    return qt(std::string_view(path.native()));
}

std::filesystem::path configurationFolder() {
    // The base-directory rules ignore a relative XDG_CONFIG_HOME.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome != '\0' && *configHome == '/') {
        return std::filesystem::path(configHome) / "quillon";
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeFolder =
        home != nullptr && *home != '\0' ? std::filesystem::path(home)
                                         : std::filesystem::path(QDir::homePath().toStdString());
    return homeFolder / ".config" / "quillon";
}

// A section is a QSettings group. (A section named "General" appears in the file as [%General],
// QSettings' escape for it; reading and writing here agree on it.)
QString settingsKey(std::string_view section, std::string_view key) {
    return qt(section) + QLatin1Char('/') + qt(key);
}

} // namespace

std::filesystem::path profileFilePath(std::string_view fileName) {
    const std::filesystem::path name(fileName);
    if (!name.has_parent_path()) {
        return configurationFolder() / name;
    }
    return name;
}

std::string profileValue(std::string_view fileName, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
    const std::filesystem::path path = profileFilePath(fileName);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return std::string(defaultValue);
    }
    const QSettings settings(qt(path), QSettings::IniFormat);
    const QVariant value = settings.value(settingsKey(section, key));
    if (!value.isValid()) {
        return std::string(defaultValue);
    }
    // A hand-written value with an unquoted comma comes back as a list of its parts.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    return value.toString().toStdString();
}

bool setProfileValue(std::string_view fileName, std::string_view section, std::string_view key,
                     std::string_view value) {
    const ProfileEntry entry{key, value};
    return setProfileValues(fileName, section, std::span(&entry, 1));
}

bool setProfileValues(std::string_view fileName, std::string_view section,
                      std::span<const ProfileEntry> entries) {
    const std::filesystem::path path = profileFilePath(fileName);
    std::error_code failed;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), failed);
        if (failed) {
            return false;
        }
    }
    QSettings settings(qt(path), QSettings::IniFormat);
    for (const ProfileEntry& entry : entries) {
        settings.setValue(settingsKey(section, entry.key), qt(entry.value));
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace quillon
