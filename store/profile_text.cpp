// SPDX-License-Identifier: GPL-3.0-or-later
// Profile texts in the INI form that desktop settings libraries read and write: [section] lines
// and key=value lines. A value that needs it is written in double quotes with backslash escapes,
// so blanks, commas, quotes and line breaks come back exactly; files written by hand (or by
// earlier versions of the program, through Qt's settings class) read the same way.
#include "store/profile_text.hpp"

namespace quillon {
namespace {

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

// A line of the text being rewritten.
struct EditedLine {
    std::string content;
    std::string end;
};

} // namespace

std::vector<ProfileLine> profileLines(std::string_view text) {
    std::vector<ProfileLine> lines;
    std::optional<std::string_view> section;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view whole =
            feed == std::string_view::npos ? text : text.substr(0, feed + 1);
        text.remove_prefix(whole.size());
        std::size_t endLength = 0;
        if (whole.back() == '\n') {
            endLength = whole.size() >= 2 && whole[whole.size() - 2] == '\r' ? 2 : 1;
        } else if (whole.back() == '\r') {
            endLength = 1;
        }
        ProfileLine line{whole.substr(0, whole.size() - endLength),
                         whole.substr(whole.size() - endLength), section, false, std::nullopt};
        if (const auto name = sectionName(line.content)) {
            section = *name;
            line.section = section;
            line.isSectionHeader = true;
        } else {
            line.key = keyOf(line.content);
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> profileTextValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    for (const ProfileLine& line : profileLines(text)) {
        if (line.key == key && line.section == section) {
            return decodedValue(line.content.substr(line.content.find('=') + 1));
        }
    }
    return std::nullopt;
}

std::string withProfileValues(std::string_view text, std::string_view section,
                              std::span<const ProfileEntry> entries) {
    const std::vector<ProfileLine> parsed = profileLines(text);
    // Lines added end as the text's first line does: a CRLF file stays CRLF.
    std::string lineEnd = "\n";
    for (const ProfileLine& line : parsed) {
        if (!line.end.empty() && line.end.back() == '\n') {
            lineEnd = line.end;
            break;
        }
    }
    std::vector<EditedLine> lines;
    lines.reserve(parsed.size() + entries.size() + 2);
    std::vector<bool> stored(entries.size(), false);
    std::optional<std::size_t> sectionEnd; // one past the last key line of `section`
    for (const ProfileLine& line : parsed) {
        lines.push_back({std::string(line.content), std::string(line.end)});
        if (line.section != section) {
            continue;
        }
        if (line.isSectionHeader || line.key) {
            sectionEnd = lines.size();
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (line.key == entries[e].key) {
                lines.back().content =
                    std::string(entries[e].key) + '=' + encodedValue(entries[e].value);
                stored[e] = true;
            }
        }
    }
    // The last line of a text without a final line feed gets one before a line goes after it.
    const auto endBefore = [&](std::size_t at) {
        if (at > 0 && (lines[at - 1].end.empty() || lines[at - 1].end.back() != '\n')) {
            lines[at - 1].end = lines[at - 1].end == "\r" ? "\r\n" : lineEnd;
        }
    };
    // A key given twice is set to its later value, as the lines rewritten above are.
    const auto givenAgain = [&](std::size_t e) {
        for (std::size_t later = e + 1; later < entries.size(); ++later) {
            if (entries[later].key == entries[e].key) {
                return true;
            }
        }
        return false;
    };
    std::vector<EditedLine> added;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!stored[e] && !givenAgain(e)) {
            added.push_back(
                {std::string(entries[e].key) + '=' + encodedValue(entries[e].value), lineEnd});
        }
    }
    if (!sectionEnd) {
        endBefore(lines.size());
        if (!lines.empty() && !lines.back().content.empty()) {
            lines.push_back({std::string(), lineEnd});
        }
        lines.push_back({'[' + std::string(section) + ']', lineEnd});
        sectionEnd = lines.size();
    }
    if (!added.empty()) {
        endBefore(*sectionEnd);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), added.begin(),
                     added.end());
    }
    std::string result;
    result.reserve(text.size() + 64 * entries.size() + section.size());
    for (const EditedLine& line : lines) {
        result += line.content;
        result += line.end;
    }
    return result;
}

} // namespace quillon
