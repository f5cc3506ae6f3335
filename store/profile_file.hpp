// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: small INI files of sections and key=value lines that keep the program's few
// settings from one run to the next (the last portfolio opened, window placements).
//
// A profile file is the user's as much as ours: other programs and versions keep keys in it,
// it may be a link into a folder of the user's choosing, and what stands under its name may
// be no file at all. Only a regular file is read or written, without ever waiting on what
// opens under the name (a FIFO); a write goes through a link to the file it names; a file that
// cannot be read is never written, so that nothing in it is lost; and a write changes the
// lines of its own keys only.
#pragma once

#include "store/profile_text.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quillon {

// How a read or write of a profile file went. A missing file reads as empty: no failure.
struct ProfileStatus {
    // The profile file, as profileFilePath gives it.
    std::string file;
    // Why the file could not be used, as a message can say it ("Permission denied", "not a
    // regular file"); empty when it went through.
    std::string reason;

    bool ok() const { return reason.empty(); }
    explicit operator bool() const { return ok(); }
};

// Where a profile file lies. A bare name ("mortgage.ini") lies in the user's configuration
// folder, $XDG_CONFIG_HOME/quillon/ or else ~/.config/quillon/; a name with a folder in it is
// taken as it stands (relative to the current folder).
std::filesystem::path profileFilePath(std::string_view fileName);

struct ProfileRead {
    std::string value;
    ProfileStatus status;
};

// The value of `key` in `section` of the profile file, or `defaultValue` when the file, the
// section or the key is missing, or when the file cannot be read (the status then says why).
// Sections and keys are matched exactly, case included.
ProfileRead readProfileValue(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue = {});

// readProfileValue's value alone, for callers that go on with the default either way.
std::string profileValue(std::string_view fileName, std::string_view section, std::string_view key,
                         std::string_view defaultValue = {});

// Sets `key` in `section` to `value`, creating the folder, the file, the section and the key as
// needed, and returns once the file is on disk. A failure (a file that cannot be read or is not
// a regular file, a full disk) leaves the file exactly as it was. Values are plain text, read
// back exactly as written; sections and keys are names as withProfileValues takes them, and
// contain no '/' or '\'.
ProfileStatus setProfileValue(std::string_view fileName, std::string_view section,
                              std::string_view key, std::string_view value);

// Sets several keys of one section with one write of the file: the file then holds all of them
// or, when it could not be written, none.
ProfileStatus setProfileValues(std::string_view fileName, std::string_view section,
                               std::span<const ProfileEntry> entries);

} // namespace quillon
