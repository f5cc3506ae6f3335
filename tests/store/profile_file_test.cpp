// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: where bare names lie, reading with defaults, writing that reaches the disk, and
// values that must come back exactly as written.
#include "fixtures/file_modes_binding.hpp"
#include "fixtures/file_size_limit.hpp"
#include "fixtures/temporary_config_home.hpp"
#include "store/profile_file.hpp"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace quillon {
namespace {

// Opens in text mode, which on POSIX systems changes no bytes, so CRLF line ends reach the
// comparisons intact. A file that cannot be opened gives an empty string, the same as an empty
// file.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the missing parent folders, then replaces the whole file. Binary mode keeps the "\r\n"
// pairs as given, and the temporary stream is closed at the end of its statement, so the text is
// in the file before the caller goes on.
void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, to see that a failed write leaves nothing of its own behind.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    // A directory iterator gives names in no particular order, so they are sorted to compare equal
    // with a fixed list or an earlier snapshot.
    std::sort(names.begin(), names.end());
    return names;
}

// Uses lstat, so a link reports its own mode and not that of the file it leads to. The result
// holds the file type bits too, so callers mask with 07777 for the permissions or ask S_ISREG for
// the type; 0 means nothing is there.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat seen {};
    return ::lstat(path.c_str(), &seen) == 0 ? seen.st_mode : 0;
}

class ProfileFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test starts with the home object
    // of another.
    testing::TemporaryConfigHome home;
};

// Sections of other programs and versions, a comment and CRLF line ends: a file the program
// must not lose a byte of.
const std::string kSharedProfile = "; kept by hand\r\n[CurrentFile]\r\nOrvaleFile=Old.tvq\r\n"
                                   "OtherVersion=\"x\r\r\n\r\n[Elsewhere]\r\nKey = value\r\n";

// A name without a slash is placed in the profile folder with its case kept. A path with a slash,
// relative or absolute, comes back unchanged.
TEST_F(ProfileFileTest, BareNamesLieInTheProgramsConfigurationFolder) {
    EXPECT_EQ(profileFilePath("mortgage.ini"), home.profileFolder() / "mortgage.ini");
    EXPECT_EQ(profileFilePath("tolva10.INI"), home.profileFolder() / "tolva10.INI");
    EXPECT_EQ(profileFilePath("some/where/x.ini"), std::filesystem::path("some/where/x.ini"));
    EXPECT_EQ(profileFilePath("/abs/x.ini"), std::filesystem::path("/abs/x.ini"));
}

TEST_F(ProfileFileTest, WithoutXdgConfigHomeTheFolderIsUnderHome) {
    const char* home_env = std::getenv("HOME");
    // Copied into a string before the environment changes, because setenv may invalidate the
    // pointer getenv gave. The null check is needed because a string cannot be built from a null
    // pointer.
    const std::string savedHome = home_env ? home_env : "";
    ::setenv("HOME", home.folder().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(profileFilePath("mortgage.ini"),
              home.folder() / ".config" / "quillon" / "mortgage.ini");
    // A relative XDG_CONFIG_HOME is not a base folder.
    ::setenv("XDG_CONFIG_HOME", "relative/folder", 1);
    EXPECT_EQ(profileFilePath("mortgage.ini"),
              home.folder() / ".config" / "quillon" / "mortgage.ini");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheDefaultAndCreatesNothing) {
    // With no default given, a missing value reads as an empty string.
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Example.tvq"),
              "Example.tvq");
    // Reading must not make the folder as a side effect; only a write may.
    EXPECT_FALSE(std::filesystem::exists(home.profileFolder()));

    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    // The file now exists, so these two lookups fail at the section and at the key. OrvaleFile is
    // present under CurrentFile, so getting "d" here shows that a key is looked up only within its
    // own section.
    EXPECT_EQ(profileValue("mortgage.ini", "OtherSection", "OrvaleFile", "d"), "d");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OtherKey", "d"), "d");
}

TEST_F(ProfileFileTest, AWriteCreatesFolderFileSectionAndKeyOnDisk) {
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    const auto path = home.profileFolder() / "mortgage.ini";
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    // The exact bytes of a new file: no blank line before the first section, no blanks around '=',
    // and plain LF line ends.
    EXPECT_EQ(fileText(path), "[CurrentFile]\nOrvaleFile=Loans.tvq\n");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Loans.tvq");
}

TEST_F(ProfileFileTest, RewritingAKeyKeepsTheOtherKeysAndSections) {
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "Maximize", "No"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "Width", "352"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "otherwindow", "Width", "100"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "Width", "400"));
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "Maximize"), "No");
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "Width"), "400");
    EXPECT_EQ(profileValue("tolva10.INI", "otherwindow", "Width"), "100");
    const std::string text = fileText(home.profileFolder() / "tolva10.INI");
    EXPECT_NE(text.find("[amortwindow]"), std::string::npos);
    EXPECT_NE(text.find("Width=400"), std::string::npos);
    // The old line must be gone. If the new value were merely appended, a duplicate key would
    // remain and the value read would depend on which one the reader takes.
    EXPECT_EQ(text.find("Width=352"), std::string::npos);
}

TEST_F(ProfileFileTest, SectionsKeysAndFileNamesKeepTheirCase) {
    ASSERT_TRUE(setProfileValue("tolva10.INI", "AmortWindow", "Width", "1"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "width", "2"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "Width", "3"));
    EXPECT_EQ(profileValue("tolva10.INI", "AmortWindow", "Width"), "1");
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "width"), "2");
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "Width"), "3");
    // This file name differs from the written one only in case, so on a case-sensitive file system
    // it names a file that does not exist, and the default comes back.
    EXPECT_EQ(profileValue("tolva10.ini", "AmortWindow", "Width", "none"), "none");
    const std::string text = fileText(home.profileFolder() / "tolva10.INI");
    EXPECT_NE(text.find("[AmortWindow]"), std::string::npos);
    EXPECT_NE(text.find("width=2"), std::string::npos);
}

// Values that an INI writer has to quote or escape: outer blanks that a reader would trim, '='
// inside the value, ';' which can start a comment, ',' which Qt takes as a list separator, a
// leading '@' which Qt uses to mark typed values, a line break, and the empty string. Both
// round-trip tests below go through this list, so an entry added here must also survive QSettings.
const std::string kOddValues[] = {
    "My Loans.tvq",
    "  leading and trailing blanks  ",
    "a=b=c",
    "/home/zoë/Hypothèques/prêt été.tvq",
    "Ölçü, comma; semicolon # hash",
    "\"quoted\" and 'single'",
    "C:\\Windows\\back\\slashes",
    "@Variant(not really)",
    "true",
    "line one\nline two",
    "",
    "\t tab",
};

TEST_F(ProfileFileTest, OddValuesComeBackExactly) {
    for (const std::string& value : kOddValues) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", value));
        // The default is a text not in the list, so that an empty value that was stored can be
        // told from a key that was not found: the first gives "", the second "<default>".
        EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "<default>"), value);
    }
}

// Earlier versions of the program kept these files through Qt's settings class: what it wrote
// must read the same, and what we write must read the same through it.
TEST_F(ProfileFileTest, FilesOfQtsSettingsClassReadTheSameBothWays) {
    const std::filesystem::path path = profileFilePath("mortgage.ini");
    std::filesystem::create_directories(path.parent_path());
    const QString file = QString::fromStdString(path.string());
    for (const std::string& value : kOddValues) {
        SCOPED_TRACE(value);
        // Each direction starts without a file, so the value read can only come from the writer
        // being tested, not from the previous round.
        std::filesystem::remove(path);
        {
            // The block matters: QSettings holds its changes in memory and writes them out at the
            // latest in its destructor, so it must be gone before our reader opens the file.
            QSettings qt(file, QSettings::IniFormat);
            qt.setValue("CurrentFile/OrvaleFile", QString::fromStdString(value));
            qt.setValue("amortwindow/Width", 400);
        }
        EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "<default>"), value);
        // Qt was given the integer 400; in the file it is plain text, so our reader returns it as
        // the string "400".
        EXPECT_EQ(profileValue("mortgage.ini", "amortwindow", "Width"), "400");

        std::filesystem::remove(path);
        ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", value));
        const QSettings qt(file, QSettings::IniFormat);
        // Qt reads an unquoted comma as a list separator, and a list of several items turns into
        // an empty string here. A value such as "Ölçü, comma; semicolon # hash" therefore comes
        // back only if our writer quoted it.
        EXPECT_EQ(qt.value("CurrentFile/OrvaleFile").toString().toStdString(), value);
    }
}

TEST_F(ProfileFileTest, SeveralKeysAreWrittenInOneGo) {
    ASSERT_TRUE(setProfileValue("tolva10.INI", "otherwindow", "Width", "100"));
    const ProfileEntry first[] = {{"Maximize", "No"}, {"XPosit", "10"}, {"Width", "352"}};
    ASSERT_TRUE(setProfileValues("tolva10.INI", "amortwindow", first));
    // One key that exists and one that does not: Width changes from 352 to 400 in its old place,
    // after XPosit, and Height is added at the end of the section. Maximize and XPosit are not
    // named in this call and must stay.
    const ProfileEntry second[] = {{"Width", "400"}, {"Height", "9"}};
    ASSERT_TRUE(setProfileValues("tolva10.INI", "amortwindow", second));
    // The whole text is compared, so order counts too: the section written first stays first, and
    // the new one is added after a blank line.
    EXPECT_EQ(
        fileText(profileFilePath("tolva10.INI")),
        "[otherwindow]\nWidth=100\n\n[amortwindow]\nMaximize=No\nXPosit=10\nWidth=400\nHeight=9\n");
}

TEST_F(ProfileFileTest, AHandWrittenFileIsRead) {
    std::filesystem::create_directories(home.profileFolder());
    std::ofstream(home.profileFolder() / "mortgage.ini")
        << "; written by hand\n[CurrentFile]\nOrvaleFile = My Loans.tvq\nOther=a, b\n";
    // The blanks around '=' belong to the layout and are dropped, while the blank inside the name
    // stays.
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "My Loans.tvq");
    // An unquoted comma does not split the value, unlike in Qt's reader; the text comes back
    // whole.
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "Other"), "a, b");
}

TEST_F(ProfileFileTest, AnUnwritableFileReportsFailureAndKeepsNothingBroken) {
    // The profile folder's place is taken by a plain file: nothing can be created under it.
    std::ofstream(home.profileFolder()) << "not a folder";
    EXPECT_FALSE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    // profileValue gives only the default here; readProfileValue is the call that also returns the
    // reason.
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "d"), "d");
}

TEST_F(ProfileFileTest, AValueWrittenIsSeenByANewReaderOfTheFile) {
    // Another start of the program reads the file afresh: change it behind our back and the
    // next read must see the change, and the next write must keep it.
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "First.tvq"));
    // Opening the stream empties the file first, so Extra is known from the disk alone. A write
    // working from contents remembered since the first call would lose it.
    std::ofstream(home.profileFolder() / "mortgage.ini")
        << "[CurrentFile]\nOrvaleFile=Changed.tvq\nExtra=kept\n";
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Changed.tvq");
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Third.tvq"));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "Extra"), "kept");
}

TEST_F(ProfileFileTest, AProfileThatCannotBeReadIsLeftAloneAndSaysWhy) {
    const auto path = home.profileFolder() / "mortgage.ini";
    writeText(path, kSharedProfile);
    // Mode 0200: the file may be written but not read. A write has to read the old contents to
    // keep the other sections, so it must fail here instead of replacing a file it could not see.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    {
        const testing::FileModesBinding modes;
        if (!modes.binding()) {
            // GTEST_SKIP returns from the test body, so none of the checks below run in a process
            // that file modes do not bind.
            GTEST_SKIP() << "this process reads files whatever their mode and cannot give that up";
        }
        const ProfileRead read = readProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "d");
        EXPECT_EQ(read.value, "d");
        EXPECT_FALSE(read.status);
        // The status names the full path although the call gave a bare name, so a message can tell
        // the user which file is meant.
        EXPECT_EQ(read.status.file, path.string());
        EXPECT_EQ(read.status.reason, "Permission denied");

        const ProfileStatus written =
            setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "New.tvq");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.reason, "Permission denied");
    }
    EXPECT_EQ(fileText(path), kSharedProfile);
    EXPECT_EQ(modeOf(path) & 07777, 0200u);
    // No temporary file may be left beside the profile after the refused write.
    EXPECT_EQ(namesIn(home.profileFolder()), std::vector<std::string>{"mortgage.ini"});
}

TEST_F(ProfileFileTest, AMissingProfileIsNoFailure) {
    const ProfileRead read = readProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "d");
    EXPECT_EQ(read.value, "d");
    // The status tells a missing file from an unreadable one: both give the default, but only the
    // unreadable one counts as a failure.
    EXPECT_TRUE(read.status);
    EXPECT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "x.tvq"));
}

// A profile kept elsewhere through a link (a dotfiles folder): the write goes to the file the
// link names, the link stays a link, and the file keeps its mode and every other byte.
TEST_F(ProfileFileTest, ALinkedProfileIsWrittenThroughToItsTarget) {
    const auto dotfiles = home.folder() / "dotfiles";
    const auto profile = home.profileFolder() / "mortgage.ini";
    // Each case lists the links to make, the file at the end of the chain, and whether that file
    // exists beforehand, which decides the mode and text expected after the write. A relative
    // target is resolved from the folder of its link, not from the working directory:
    // "versions/v2.ini" in dotfiles/current.ini leads to dotfiles/versions/v2.ini.
    const struct {
        const char* what;
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> links; // from, to
        std::filesystem::path target;
        bool targetExists;
    } cases[] = {
        {"an absolute link",
         {{profile, dotfiles / "mortgage.ini"}},
         dotfiles / "mortgage.ini",
         true},
        {"a relative link",
         {{profile, "../dotfiles/mortgage.ini"}},
         dotfiles / "mortgage.ini",
         true},
        {"a link to a link",
         {{profile, dotfiles / "current.ini"}, {dotfiles / "current.ini", "versions/v2.ini"}},
         dotfiles / "versions" / "v2.ini",
         true},
        {"a link to a file not made yet",
         {{profile, dotfiles / "fresh.ini"}},
         dotfiles / "fresh.ini",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied, since a link left from the case before would make
        // create_symlink throw.
        std::filesystem::remove_all(home.profileFolder());
        std::filesystem::remove_all(dotfiles);
        std::filesystem::create_directories(home.profileFolder());
        std::filesystem::create_directories(dotfiles / "versions");
        if (c.targetExists) {
            writeText(c.target, kSharedProfile);
            // Set to 0600 explicitly, so the result does not depend on the umask and differs from
            // the 0644 expected of a new file. A write that replaced the file without carrying its
            // mode over would show.
            std::filesystem::permissions(c.target, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
        }
        for (const auto& [from, to] : c.links) {
            // The first argument is what the link leads to, the second is where the link is made.
            // The target need not exist, which the last case relies on.
            std::filesystem::create_symlink(to, from);
        }

        ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "New.tvq"));
        for (const auto& link : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(link.first)) << link.first;
        }
        EXPECT_TRUE(S_ISREG(modeOf(c.target)));
        EXPECT_EQ(modeOf(c.target) & 07777, c.targetExists ? 0600u : 0644u);
        // Only the value changes, from Old.tvq to New.tvq. The CRLF ends, the unclosed quote, the
        // stray "\r" and the blanks in "Key = value" must stay as they were; a file made new gets
        // LF ends.
        const std::string expected =
            c.targetExists ? "; kept by hand\r\n[CurrentFile]\r\nOrvaleFile=New.tvq\r\n"
                             "OtherVersion=\"x\r\r\n\r\n[Elsewhere]\r\nKey = value\r\n"
                           : "[CurrentFile]\nOrvaleFile=New.tvq\n";
        EXPECT_EQ(fileText(c.target), expected);
        EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "New.tvq");
        EXPECT_EQ(namesIn(home.profileFolder()), std::vector<std::string>{"mortgage.ini"});
    }
}

TEST_F(ProfileFileTest, ALinkThatLeadsNowhereIsNotWrittenAtAll) {
    const auto profile = home.profileFolder() / "mortgage.ini";
    const struct {
        const char* what;
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> links;
        // The system's own error text, for ENOENT in the first case and ELOOP in the second.
        const char* reason;
    } cases[] = {
        {"into a folder that is not there",
         {{profile, home.folder() / "gone" / "m.ini"}},
         "No such file or directory"},
        {"round in a circle",
         {{profile, home.profileFolder() / "b.ini"}, {home.profileFolder() / "b.ini", profile}},
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home.profileFolder());
        std::filesystem::create_directories(home.profileFolder());
        for (const auto& [from, to] : c.links) {
            std::filesystem::create_symlink(to, from);
        }
        // Taken after the links are made, because the cases differ: the first has only
        // mortgage.ini, the circle has b.ini as well.
        const std::vector<std::string> before = namesIn(home.profileFolder());
        const ProfileStatus written = setProfileValue("mortgage.ini", "CurrentFile", "K", "v");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.reason, c.reason);
        EXPECT_EQ(namesIn(home.profileFolder()), before);
        // A write makes the profile folder when it is missing, but not a folder that a link points
        // into.
        EXPECT_FALSE(std::filesystem::exists(home.folder() / "gone"));
        EXPECT_TRUE(std::filesystem::is_symlink(profile));
    }
}

// A FIFO under the profile's name would hold a plain open() until a writer came, and a write
// would put a regular file in its place: neither happens to anything that is not a regular
// file, also at the end of a link.
TEST_F(ProfileFileTest, WhatIsNotARegularFileIsNeitherReadNorWritten) {
    const auto profile = home.profileFolder() / "tolva10.INI";
    // Kept outside the profile folder, so that folder holds a single name in each case and any
    // leftover of a write would show in the listing.
    const auto elsewhere = home.folder() / "pipe";
    const struct {
        const char* what;
        // A std::function, because these lambdas capture the local paths; the checks below capture
        // nothing and fit a plain function pointer. ASSERT_EQ needs a function returning void, and
        // on failure it leaves only the lambda.
        std::function<void()> make;
        bool (*stillThere)(const std::filesystem::path&);
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(profile.c_str(), 0644), 0); },
         [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(elsewhere.c_str(), 0644), 0);
             std::filesystem::create_symlink(elsewhere, profile);
         },
         [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        {"a folder", [&] { std::filesystem::create_directory(profile); },
         [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home.profileFolder());
        // The pipe lies outside the folder just cleared and must be removed separately, or mkfifo
        // would fail on an existing name. Removing a path that is not there is no error.
        std::filesystem::remove(elsewhere);
        std::filesystem::create_directories(home.profileFolder());
        c.make();
        // If the reader opened the FIFO in the plain blocking way, the test would hang here
        // instead of failing.
        const ProfileRead read = readProfileValue("tolva10.INI", "amortwindow", "XPosit", "d");
        EXPECT_EQ(read.value, "d");
        EXPECT_EQ(read.status.reason, "not a regular file");
        const ProfileStatus written = setProfileValue("tolva10.INI", "amortwindow", "XPosit", "5");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.reason, "not a regular file");
        // is_fifo and is_directory follow links, so in the linked case this looks at the pipe
        // itself.
        EXPECT_TRUE(c.stillThere(profile));
        EXPECT_EQ(namesIn(home.profileFolder()), std::vector<std::string>{"tolva10.INI"});
    }
}

// A disk that fills up while the new file is being written (here a file-size limit, which
// fails the write the same way): the old file stays whole, the new one goes, and the write says
// it failed.
TEST_F(ProfileFileTest, AWriteThatCannotFinishKeepsTheOldFileWhole) {
    const auto path = home.profileFolder() / "mortgage.ini";
    writeText(path, kSharedProfile);
    const std::string longName(4096, 'n');
    ProfileStatus written;
    {
        // Room for the old contents and 16 bytes more. The new text trades the 7 characters of
        // "Old.tvq" for 4096, so it passes the limit by at least 4073 bytes. The limit lasts only
        // for this block, so the later write has room.
        const testing::FileSizeLimit limit(kSharedProfile.size() + 16);
        written = setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", longName);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "File too large");
    EXPECT_EQ(fileText(path), kSharedProfile);
    EXPECT_EQ(namesIn(home.profileFolder()), std::vector<std::string>{"mortgage.ini"});
    // The old value is still readable through the normal call, so the failed write cost the user
    // nothing.
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Old.tvq");

    // With room again the same write goes through.
    EXPECT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", longName));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), longName);
}

} // namespace
} // namespace quillon
