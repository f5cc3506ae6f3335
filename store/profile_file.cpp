// Profile files in the INI form that desktop settings libraries read and write: [section] lines
// and key=value lines. A value that needs it is written in double quotes with backslash escapes,
// so blanks, commas, quotes and line breaks come back exactly; files written by hand (or by
// earlier versions of the program, through Qt's settings class) read the same way.
#include "store/profile_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

std::filesystem::path configurationFolder() {
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory convention says.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome == '/') {
        return std::filesystem::path(configHome) / "quillon";
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeFolder = home != nullptr && *home != '\0' ? home : "/";
    return homeFolder / ".config" / "quillon";
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "[name]" gives name; any other line gives nothing.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    return line.substr(1, line.size() - 2);
}

bool isComment(std::string_view line) {
    line = trimmed(line);
    return line.empty() || line.front() == ';' || line.front() == '#';
}

char unescaped(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return c; // \" \' \\ \? and anything unknown stand for themselves
    }
}

// The text of a value as written after '=': quoted parts and backslash escapes taken off,
// unquoted blanks around it trimmed, and a list of comma-separated parts joined with ", "
// (a hand-written "a, b" reads as it looks). A leading "@@" stands for a literal '@'.
std::string decodedValue(std::string_view written) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    std::size_t unquotedEnd = 0; // length of the current part up to its last quoted or non-blank
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        std::string& part = parts.back();
        if (c == '"') {
            quoted = !quoted;
            unquotedEnd = part.size();
        } else if (c == '\\' && i + 1 < written.size()) {
            part += unescaped(written[++i]);
            unquotedEnd = part.size();
        } else if (c == ',' && !quoted) {
            part.resize(unquotedEnd);
            parts.emplace_back();
            unquotedEnd = 0;
        } else {
            if (!quoted && part.empty() && (c == ' ' || c == '\t')) {
                continue;
            }
            part += c;
            if (quoted || (c != ' ' && c != '\t')) {
                unquotedEnd = part.size();
            }
        }
    }
    parts.back().resize(quoted ? parts.back().size() : unquotedEnd);
    std::string value = parts.front();
    for (std::size_t k = 1; k < parts.size(); ++k) {
        value += ", " + parts[k];
    }
    if (value.rfind("@@", 0) == 0) {
        value.erase(0, 1);
    }
    return value;
}

// The value as it is written after '=': plain where plain text reads back the same, else in
// quotes with the characters that would end or change it escaped.
std::string encodedValue(std::string_view value) {
    std::string text(value);
    if (!text.empty() && text.front() == '@') {
        text.insert(0, 1, '@');
    }
    const bool plain = text.find_first_of(",\";#=\\\n\r\t") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The key of a key=value line, blanks trimmed; nothing for other lines.
std::optional<std::string_view> keyOf(std::string_view line) {
    if (isComment(line) || sectionName(line)) {
        return std::nullopt;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(0, equals));
}

// Writes `text` as the whole new content of `path` and returns once it is on disk: a new file
// beside it, synced, renamed over the old one, and the folder synced. On failure the old file
// stays as it was.
bool replaceFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".XXXXXX";
    std::string name = temporary.native();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    // A profile file replaced keeps its mode; a new one is readable by all, as settings are.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(name.c_str(), path.c_str()) != 0) {
        ::unlink(name.c_str());
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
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
    bool inSection = false;
    for (const std::string& line : fileLines(path)) {
        if (const auto name = sectionName(line)) {
            inSection = *name == section;
        } else if (inSection && keyOf(line) == key) {
            return decodedValue(std::string_view(line).substr(line.find('=') + 1));
        }
    }
    return std::string(defaultValue);
}

bool setProfileValues(std::string_view fileName, std::string_view section,
                      std::span<const ProfileEntry> values) {
    const std::filesystem::path path = profileFilePath(fileName);
    std::error_code failed;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), failed);
        if (failed) {
            return false;
        }
    }
    std::vector<std::string> lines = fileLines(path);
    std::vector<bool> stored(values.size(), false);
    std::optional<std::size_t> sectionEnd; // one past the last key line of `section`
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            inSection = *name == section;
            if (inSection) {
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto lineKey = keyOf(lines[i])) {
            sectionEnd = i + 1;
            for (std::size_t v = 0; v < values.size(); ++v) {
                if (*lineKey == values[v].key) {
                    lines[i] = std::string(values[v].key) + '=' + encodedValue(values[v].value);
                    stored[v] = true;
                }
            }
        }
    }
    std::vector<std::string> added;
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (!stored[v]) {
            added.push_back(std::string(values[v].key) + '=' + encodedValue(values[v].value));
        }
    }
    if (!sectionEnd) {
        if (!lines.empty() && !lines.back().empty()) {
            lines.emplace_back();
        }
        lines.push_back('[' + std::string(section) + ']');
        sectionEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), added.begin(),
                 added.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return replaceFile(path, text);
}

bool setProfileValue(std::string_view fileName, std::string_view section, std::string_view key,
                     std::string_view value) {
    const ProfileEntry entry{key, value};
    return setProfileValues(fileName, section, std::span(&entry, 1));
}

} // namespace quillon
