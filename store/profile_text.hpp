// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a profile file, apart from the file: its lines, the value of a key, and the text
// with keys set. Setting a key rewrites only that key's lines; every other byte of the text,
// the keys of other programs and versions and the line ends (LF or CRLF) included, stays as it
// was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};

// One line of a profile text: what it says and how it ends. `end` is "\n" or "\r\n"; the last
// line of a text without a final line feed ends in "" or, when its last byte is a carriage
// return, "\r", which a line feed added after it completes into "\r\n" (so the line says the
// same before and after).
struct ProfileLine {
    std::string_view content;
    std::string_view end;
    // The section the line lies in, by the nearest [section] line above it or the line itself;
    // nothing above the first one.
    std::optional<std::string_view> section;
    bool isSectionHeader;
    // The key of a key=value line, blanks around it trimmed.
    std::optional<std::string_view> key;
};

// The text cut into lines, each with its section and key. The lines' contents and ends,
// joined, are the text again.
std::vector<ProfileLine> profileLines(std::string_view text);

// The value of `key` in `section` (the first such line of any part of the section), quotes and
// escapes taken off; nothing when there is none. Sections and keys match exactly, case included.
std::optional<std::string> profileTextValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// The text with each entry's key in `section` set to its value: the key's lines in the section
// rewritten in place, keys it lacks added after the last key line of the section's last part,
// or the section added at the end. Every value reads back exactly as given (of a key given
// twice, the later value). Sections and keys are names without line breaks, '=', blanks at
// either end, or a leading '[', ';' or '#'.
std::string withProfileValues(std::string_view text, std::string_view section,
                              std::span<const ProfileEntry> entries);

} // namespace quillon
