// SPDX-License-Identifier: GPL-3.0-or-later
// The program's working folder and its first example portfolio.
#include "main/working_folder.hpp"

#include <QStandardPaths>
#include <cstdlib>

namespace quillon {

namespace fs = std::filesystem;

namespace {

// Settles which folder the program runs in and puts a first example portfolio there. workingFolder
// and shippedExample only find paths; enterWorkingFolder then makes the folder, copies the example
// and, last, changes the current folder of the whole process. Relative paths mean something else
// after that, so any the user typed must be resolved before.
const char* const kExampleName = "Example.tvq";

} // namespace

fs::path workingFolder() {
    if (const char* chosen = std::getenv("QUILLON_WORKDIR"); chosen != nullptr && *chosen != 0) {
        return fs::path(chosen);
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return fs::path(documents.toStdString()) / "Quillon";
}

fs::path shippedExample(const fs::path& programFolder) {
    // The order matters: a file beside the program wins over the installed one.
    for (const fs::path& candidate : {programFolder / kExampleName,
                                      programFolder / ".." / "share" / "quillon" / kExampleName}) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    return {};
}

std::string enterWorkingFolder(const fs::path& folder, const fs::path& example) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return "The folder " + folder.string() + " could not be made: " + error.message() + ".";
    }
    const fs::path copy = folder / kExampleName;
    // With its default options copy_file fails rather than overwrite an existing file.
    if (!example.empty() && !fs::exists(copy, error)) {
        // The copy is the user's to change, whatever the permissions of the shipped file.
        if (fs::copy_file(example, copy, error)) {
            fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        } else {
            // Returns before the folder is entered, so a failed copy leaves the current folder as
            // it was.
            return "The example portfolio could not be copied to " + copy.string() + ": " +
                   error.message() + ".";
        }
    }
    fs::current_path(folder, error);
    if (error) {
        return "The folder " + folder.string() + " could not be entered: " + error.message() + ".";
    }
    return {};
}

} // namespace quillon
