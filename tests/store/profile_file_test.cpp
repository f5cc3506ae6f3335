// Profile files: where bare names lie, reading with defaults, writing that reaches the disk, and
// values that must come back exactly as written.
#include "fixtures/temporary_config_home.hpp"
#include "store/profile_file.hpp"

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace quillon {
namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProfileFileTest : public ::testing::Test {
protected:
    testing::TemporaryConfigHome home;
};

TEST_F(ProfileFileTest, BareNamesLieInTheProgramsConfigurationFolder) {
    EXPECT_EQ(profileFilePath("mortgage.ini"), home.profileFolder() / "mortgage.ini");
    EXPECT_EQ(profileFilePath("tolva10.INI"), home.profileFolder() / "tolva10.INI");
    EXPECT_EQ(profileFilePath("some/where/x.ini"), std::filesystem::path("some/where/x.ini"));
    EXPECT_EQ(profileFilePath("/abs/x.ini"), std::filesystem::path("/abs/x.ini"));
}

TEST_F(ProfileFileTest, WithoutXdgConfigHomeTheFolderIsUnderHome) {
    const char* home_env = std::getenv("HOME");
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
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Example.tvq"),
              "Example.tvq");
    EXPECT_FALSE(std::filesystem::exists(home.profileFolder()));

    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    EXPECT_EQ(profileValue("mortgage.ini", "OtherSection", "OrvaleFile", "d"), "d");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OtherKey", "d"), "d");
}

TEST_F(ProfileFileTest, AWriteCreatesFolderFileSectionAndKeyOnDisk) {
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    const auto path = home.profileFolder() / "mortgage.ini";
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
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
    EXPECT_EQ(text.find("Width=352"), std::string::npos);
}

TEST_F(ProfileFileTest, SectionsKeysAndFileNamesKeepTheirCase) {
    ASSERT_TRUE(setProfileValue("tolva10.INI", "AmortWindow", "Width", "1"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "width", "2"));
    ASSERT_TRUE(setProfileValue("tolva10.INI", "amortwindow", "Width", "3"));
    EXPECT_EQ(profileValue("tolva10.INI", "AmortWindow", "Width"), "1");
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "width"), "2");
    EXPECT_EQ(profileValue("tolva10.INI", "amortwindow", "Width"), "3");
    EXPECT_EQ(profileValue("tolva10.ini", "AmortWindow", "Width", "none"), "none");
    const std::string text = fileText(home.profileFolder() / "tolva10.INI");
    EXPECT_NE(text.find("[AmortWindow]"), std::string::npos);
    EXPECT_NE(text.find("width=2"), std::string::npos);
}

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
        std::filesystem::remove(path);
        {
            QSettings qt(file, QSettings::IniFormat);
            qt.setValue("CurrentFile/OrvaleFile", QString::fromStdString(value));
            qt.setValue("amortwindow/Width", 400);
        }
        EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "<default>"), value);
        EXPECT_EQ(profileValue("mortgage.ini", "amortwindow", "Width"), "400");

        std::filesystem::remove(path);
        ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", value));
        const QSettings qt(file, QSettings::IniFormat);
        EXPECT_EQ(qt.value("CurrentFile/OrvaleFile").toString().toStdString(), value);
    }
}

TEST_F(ProfileFileTest, SeveralKeysAreWrittenInOneGo) {
    ASSERT_TRUE(setProfileValue("tolva10.INI", "otherwindow", "Width", "100"));
    const ProfileEntry first[] = {{"Maximize", "No"}, {"XPosit", "10"}, {"Width", "352"}};
    ASSERT_TRUE(setProfileValues("tolva10.INI", "amortwindow", first));
    const ProfileEntry second[] = {{"Width", "400"}, {"Height", "9"}};
    ASSERT_TRUE(setProfileValues("tolva10.INI", "amortwindow", second));
    EXPECT_EQ(
        fileText(profileFilePath("tolva10.INI")),
        "[otherwindow]\nWidth=100\n\n[amortwindow]\nMaximize=No\nXPosit=10\nWidth=400\nHeight=9\n");
}

TEST_F(ProfileFileTest, AHandWrittenFileIsRead) {
    std::filesystem::create_directories(home.profileFolder());
    std::ofstream(home.profileFolder() / "mortgage.ini")
        << "; written by hand\n[CurrentFile]\nOrvaleFile = My Loans.tvq\nOther=a, b\n";
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "My Loans.tvq");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "Other"), "a, b");
}

TEST_F(ProfileFileTest, AnUnwritableFileReportsFailureAndKeepsNothingBroken) {
    // The profile folder's place is taken by a plain file: nothing can be created under it.
    std::ofstream(home.profileFolder()) << "not a folder";
    EXPECT_FALSE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Loans.tvq"));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "d"), "d");
}

TEST_F(ProfileFileTest, AValueWrittenIsSeenByANewReaderOfTheFile) {
    // Another start of the program reads the file afresh: change it behind our back and the
    // next read must see the change, and the next write must keep it.
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "First.tvq"));
    std::ofstream(home.profileFolder() / "mortgage.ini")
        << "[CurrentFile]\nOrvaleFile=Changed.tvq\nExtra=kept\n";
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Changed.tvq");
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Third.tvq"));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "Extra"), "kept");
}

} // namespace
} // namespace quillon
