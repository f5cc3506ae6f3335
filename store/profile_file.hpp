// Profile files: small INI files of sections and key=value lines that keep the program's few
// settings from one run to the next (the last portfolio opened, window placements).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quillon {

// Where a profile file lies. A bare name ("mortgage.ini") lies in the user's configuration
// folder, $XDG_CONFIG_HOME/quillon/ or else ~/.config/quillon/; a name with a folder in it is
// taken as it stands (relative to the current folder).
std::filesystem::path profileFilePath(std::string_view fileName);

// The value of `key` in `section` of the profile file, or `defaultValue` when the file, the
// section or the key is missing or the file cannot be read. Sections and keys are matched
// exactly, case included.
std::string profileValue(std::string_view fileName, std::string_view section, std::string_view key,
                         std::string_view defaultValue = {});

// Sets `key` in `section` to `value`, creating the folder, the file, the section and the key as
// needed, and returns once the file is on disk. Returns false when it could not be written; the
// file then keeps its previous content. Values are plain text, read back exactly as written;
// sections and keys must not contain '/' or '\'.
bool setProfileValue(std::string_view fileName, std::string_view section, std::string_view key,
                     std::string_view value);

struct ProfileEntry {
    std::string_view key;
    std::string_view value;
};

// Sets several keys of one section with one write of the file: the file then holds all of them
// or, when it could not be written, none.
bool setProfileValues(std::string_view fileName, std::string_view section,
                      std::span<const ProfileEntry> entries);

} // namespace quillon
