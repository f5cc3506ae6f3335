// SPDX-License-Identifier: GPL-3.0-or-later
// The recent portfolios in recent.ini of a temporary profile folder: the order they are kept
// in, and a file that holds something else than the program wrote, or is no file at all.
#include "fixtures/temporary_config_home.hpp"
#include "portfolio/recent_portfolios.hpp"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(RecentPortfoliosOrder, TheOneOpenedGoesFirstAndEightAreKept) {
    const struct {
        const char* what;
        Files before;
        const char* opened;
        Files after;
    } cases[] = {
        {"an empty list", {}, "/a.tvq", {"/a.tvq"}},
        {"a new one", {"/a.tvq", "/b.tvq"}, "/c.tvq", {"/c.tvq", "/a.tvq", "/b.tvq"}},
        {"one further down",
         {"/a.tvq", "/b.tvq", "/c.tvq"},
         "/c.tvq",
         {"/c.tvq", "/a.tvq", "/b.tvq"}},
        {"the first again", {"/a.tvq", "/b.tvq"}, "/a.tvq", {"/a.tvq", "/b.tvq"}},
        {"a ninth",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withRecentPortfolio(c.before, c.opened), c.after);
    }
}

class RecentPortfoliosTest : public ::testing::Test {
protected:
    fs::path recentFile() const { return profileFilePath("recent.ini"); }
    void writeRecentFile(const std::string& text) const {
        fs::create_directories(recentFile().parent_path());
        std::ofstream(recentFile(), std::ios::binary) << text;
    }
    testing::TemporaryConfigHome configHome;
};

TEST_F(RecentPortfoliosTest, TheListIsKeptFromOneRunToTheNext) {
    EXPECT_TRUE(readRecentPortfolios().files.empty());
    // A name may hold anything a file name may: blanks, quotes, '=', a line break, bytes that
    // are no text.
    const Files names{"/home/ana/House.tvq", "/home/ana/a \"b\" = c;\n#d.tvq",
                      "/home/ana/\xff\xfe.tvq"};
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        ASSERT_TRUE(rememberRecentPortfolio(*name).ok());
    }
    const RecentPortfolios read = readRecentPortfolios();
    EXPECT_TRUE(read.status.ok());
    EXPECT_EQ(read.files, names);
    ASSERT_TRUE(clearRecentPortfolios().ok());
    EXPECT_TRUE(readRecentPortfolios().files.empty());
    // A relative name (none the program makes) is not taken.
    ASSERT_TRUE(rememberRecentPortfolio("House.tvq").ok());
    EXPECT_TRUE(readRecentPortfolios().files.empty());
}

// A list written by hand or by another program: what is no absolute path, a second entry of
// one file and the keys of others are passed over; nothing of the file is lost when the
// program writes it.
TEST_F(RecentPortfoliosTest, AnEditedListGivesOnlyUsablePaths) {
    const std::string tooLong = "/" + std::string(PATH_MAX, 'x');
    writeRecentFile("[RecentFiles]\r\n"
                    "File1=/home/ana/House.tvq\r\n"
                    "File2=relative.tvq\r\n"
                    "File3=\r\n"
                    "File4=/home/ana/House.tvq\r\n"
                    "File5=" +
                    tooLong +
                    "\r\n"
                    "File6=~/Home.tvq\r\n"
                    "File7=/home/ana/Cabin.tvq\r\n"
                    "File9=/home/ana/Ninth.tvq\r\n"
                    "Other=kept\r\n"
                    "[Another]\r\nkey=value\r\n");
    const RecentPortfolios read = readRecentPortfolios();
    ASSERT_TRUE(read.status.ok());
    EXPECT_EQ(read.files, (Files{"/home/ana/House.tvq", "/home/ana/Cabin.tvq"}));
    ASSERT_TRUE(rememberRecentPortfolio("/home/ana/Boat.tvq").ok());
    EXPECT_EQ(readRecentPortfolios().files,
              (Files{"/home/ana/Boat.tvq", "/home/ana/House.tvq", "/home/ana/Cabin.tvq"}));
    const std::string after = bytesOf(recentFile());
    EXPECT_NE(after.find("Other=kept\r\n"), std::string::npos);
    EXPECT_NE(after.find("[Another]\r\nkey=value\r\n"), std::string::npos);
    EXPECT_NE(after.find("File9=/home/ana/Ninth.tvq\r\n"), std::string::npos);
}

// What stands under the name may be no list at all: it is said why, the list reads empty, and
// the file is never written over.
TEST_F(RecentPortfoliosTest, AFileThatCannotBeAListIsLeftAlone) {
    writeRecentFile(std::string(std::size_t{2} << 20, '['));
    const RecentPortfolios large = readRecentPortfolios();
    EXPECT_FALSE(large.status.ok());
    EXPECT_EQ(large.status.reason, "too large for a profile file");
    EXPECT_TRUE(large.files.empty());
    EXPECT_FALSE(rememberRecentPortfolio("/home/ana/House.tvq").ok());
    EXPECT_FALSE(clearRecentPortfolios().ok());
    EXPECT_EQ(fs::file_size(recentFile()), std::size_t{2} << 20);

    fs::remove(recentFile());
    ASSERT_EQ(::mkfifo(recentFile().c_str(), 0600), 0); // would hold a reader forever
    const RecentPortfolios fifo = readRecentPortfolios();
    EXPECT_EQ(fifo.status.reason, "not a regular file");
    EXPECT_FALSE(rememberRecentPortfolio("/home/ana/House.tvq").ok());
    EXPECT_EQ(fs::status(recentFile()).type(), fs::file_type::fifo);
}

} // namespace
} // namespace quillon
