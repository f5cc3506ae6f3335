// SPDX-License-Identifier: GPL-3.0-or-later
// Profile texts of any bytes, with keys of ours set in them. What must hold for every input:
// each value set reads back exactly; every other key reads as it did; every line that is not
// one of the keys set stays byte for byte, line end included (a last line without a line feed
// only gets one); a CRLF text stays CRLF; and a second write of the same values changes
// nothing.
#include "fuzz/fuzz_targets.hpp"
#include "store/profile_text.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::fuzz::profiles {

namespace {

constexpr std::array<std::string_view, 4> kSections = {"CurrentFile", "amortwindow", "kestrum",
                                                       "s"};
constexpr std::array<std::string_view, 6> kKeys = {"OrvaleFile", "Maximize", "XPosit",
                                                   "Width",      "k",        "Other"};

// The first byte picks the section, the second how many keys (1 to 3) are set; each key is a
// byte that picks its name and a length byte, then its value. The rest is the profile's text.
struct Input {
    std::string_view section;
    std::vector<ProfileEntry> entries;
    std::string_view text;
};

Input split(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto take = [&bytes]() -> unsigned {
        if (bytes.empty()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
        return byte;
    };
    Input input{kSections[take() % kSections.size()], {}, {}};
    const unsigned count = take() % 3 + 1;
    for (unsigned n = 0; n < count; ++n) {
        const std::string_view key = kKeys[take() % kKeys.size()];
        const std::size_t length = std::min<std::size_t>(take(), bytes.size());
        input.entries.push_back({key, bytes.substr(0, length)});
        bytes.remove_prefix(length);
    }
    input.text = bytes;
    return input;
}

std::string joined(const std::vector<ProfileLine>& lines) {
    std::string text;
    for (const ProfileLine& line : lines) {
        text += line.content;
        text += line.end;
    }
    return text;
}

bool allCrLf(const std::vector<ProfileLine>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const ProfileLine& line) {
        return line.end.empty() || line.end.back() != '\n' || line.end == "\r\n";
    });
}

} // namespace

void fuzzOne(const std::uint8_t* data, std::size_t size) {
    const Input input = split(data, size);
    const std::string written = withProfileValues(input.text, input.section, input.entries);
    const std::vector<ProfileLine> before = profileLines(input.text);
    const std::vector<ProfileLine> after = profileLines(written);
    fuzzCheck(joined(before) == input.text && joined(after) == written,
              "the lines joined are the text again");

    const auto owned = [&](const ProfileLine& line) {
        return line.section == input.section &&
               std::any_of(input.entries.begin(), input.entries.end(),
                           [&](const ProfileEntry& entry) { return line.key == entry.key; });
    };
    for (std::size_t e = 0; e < input.entries.size(); ++e) {
        const bool givenAgain = std::any_of(
            input.entries.begin() + static_cast<std::ptrdiff_t>(e) + 1, input.entries.end(),
            [&](const ProfileEntry& later) { return later.key == input.entries[e].key; });
        if (!givenAgain) {
            fuzzCheck(profileTextValue(written, input.section, input.entries[e].key) ==
                          std::string(input.entries[e].value),
                      "a value set reads back exactly");
        }
    }

    // The lines of the text that are not the keys set come again in the written text, in their
    // order, as they were.
    std::size_t next = 0;
    for (const ProfileLine& line : before) {
        if (line.key && !owned(line)) {
            fuzzCheck(profileTextValue(written, *line.section, *line.key) ==
                          profileTextValue(input.text, *line.section, *line.key),
                      "every other key reads as it did");
        }
        if (owned(line)) {
            continue;
        }
        const bool unended = line.end.empty() || line.end == "\r";
        while (next < after.size() &&
               !(after[next].content == line.content &&
                 (after[next].end == line.end ||
                  (unended && after[next].end.size() > line.end.size() &&
                   after[next].end.substr(0, line.end.size()) == line.end)))) {
            ++next;
        }
        fuzzCheck(next < after.size(), "a line not set stays byte for byte");
        ++next;
    }

    if (std::any_of(before.begin(), before.end(),
                    [](const ProfileLine& line) { return line.end == "\r\n"; }) &&
        allCrLf(before)) {
        fuzzCheck(allCrLf(after), "a CRLF text stays CRLF");
    }
    fuzzCheck(withProfileValues(written, input.section, input.entries) == written,
              "a second write of the same values changes nothing");
}

} // namespace quillon::fuzz::profiles
