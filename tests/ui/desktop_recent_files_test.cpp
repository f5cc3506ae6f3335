// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's recently-used.xbel in a temporary XDG data folder: the portfolio's entry added
// and brought up to date, every other program's entry kept, and a file that is not such a list
// left byte for byte. What the file says is read back by xmllint, a parser of its own.
#include "fixtures/temporary_data_home.hpp"
#include "ui/desktop_recent_files.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool haveXmllint() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

// What xmllint's XPath finds in the file (`expression` uses local names only), or "invalid"
// when it does not parse the file as XML at all.
std::string xpath(const fs::path& file, const std::string& expression) {
    const std::string command = "xmllint --noout '" + file.string() +
                                "' 2>/dev/null && xmllint --xpath \"" + expression + "\" '" +
                                file.string() + "' 2>/dev/null || echo invalid";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            out += buffer.data();
        }
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// An entry of another program as GLib writes them, and a comment of someone's.
const std::string kForeignList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <!-- kept by hand -->
  <bookmark href="file:///home/ana/notes.txt" added="2026-01-02T03:04:05.000000Z" modified="2026-01-02T03:04:05.000000Z" visited="2026-01-02T03:04:05.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-01-02T03:04:05Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

class DesktopRecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXmllint()) {
            GTEST_SKIP() << "xmllint is not installed: the list cannot be read back";
        }
    }
    fs::path list() const { return dataHome.folder() / "recently-used.xbel"; }
    testing::TemporaryDataHome dataHome;
};

TEST_F(DesktopRecentFilesTest, APortfolioJoinsTheListAndOtherEntriesStay) {
    write(list(), kForeignList);
    ASSERT_EQ(addToDesktopRecentFiles("/home/ana/Loans & more.tvq"), "");
    ASSERT_EQ(addToDesktopRecentFiles("/home/ana/caf\xc3\xa9/\xff.tvq"), "");
    ASSERT_EQ(addToDesktopRecentFiles("/home/ana/Loans & more.tvq"), "");
    EXPECT_EQ(xpath(list(), "count(//*[local-name()='bookmark'])"), "3");
    // The other program's entry as it was, its comment too.
    EXPECT_EQ(xpath(list(), "string(//*[local-name()='application'][@name='gedit']/@count)"), "3");
    EXPECT_EQ(xpath(list(), "string(//*[local-name()='application'][@name='gedit']/@exec)"),
              "'gedit %u'");
    EXPECT_EQ(xpath(list(), "string(//*[local-name()='bookmark'][1]/@added)"),
              "2026-01-02T03:04:05.000000Z");
    EXPECT_EQ(xpath(list(), "string(//comment())"), " kept by hand ");
    // Ours: by the bytes of the name, once however often it is opened, the count told.
    const std::string ours = "//*[local-name()='bookmark'][@href='file:///home/ana/"
                             "Loans%20%26%20more.tvq']";
    EXPECT_EQ(xpath(list(), "count(" + ours + ")"), "1");
    EXPECT_EQ(xpath(list(), "string(" + ours + "//*[local-name()='application']/@count)"), "2");
    EXPECT_EQ(xpath(list(), "string(" + ours + "//*[local-name()='application']/@name)"),
              "Quillon");
    EXPECT_EQ(xpath(list(), "string(" + ours + "//*[local-name()='mime-type']/@type)"),
              "application/x-quillon-portfolio");
    EXPECT_EQ(xpath(list(), "count(//*[local-name()='bookmark'][@href='file:///home/ana/"
                            "caf%C3%A9/%FF.tvq'])"),
              "1");
    // The most recently used is the last: the one opened again moved there.
    EXPECT_EQ(xpath(list(), "string(//*[local-name()='bookmark'][3]/@href)"),
              "file:///home/ana/Loans%20%26%20more.tvq");
}

TEST_F(DesktopRecentFilesTest, AListThatIsMissingIsMade) {
    fs::remove_all(dataHome.folder());
    ASSERT_EQ(addToDesktopRecentFiles("/tmp/House.tvq"), "");
    EXPECT_EQ(xpath(list(), "count(//*[local-name()='bookmark'][@href='file:///tmp/House.tvq'])"),
              "1");
    EXPECT_EQ(xpath(list(), "name(/*)"), "xbel");
}

// Someone else's file that is no such list, or cannot be read whole, is not ours to rewrite.
TEST_F(DesktopRecentFilesTest, AFileThatIsNoListIsLeftAsItIs) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not XML", "this is not XML <"},
        {"cut short", kForeignList.substr(0, kForeignList.size() / 2)},
        {"another root", "<?xml version=\"1.0\"?><html><body/></html>"},
        {"two roots", "<xbel version=\"1.0\"/><xbel version=\"1.0\"/>"},
        {"not UTF-8", "<xbel version=\"1.0\"><!-- \xff\xfe --></xbel>"},
        {"an entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE xbel [<!ENTITY a \"aaaa\">]><xbel>&a;</xbel>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(list(), c.bytes);
        EXPECT_NE(addToDesktopRecentFiles("/tmp/House.tvq"), "");
        EXPECT_EQ(bytesOf(list()), c.bytes);
    }
    fs::remove(list());
    ASSERT_EQ(::mkfifo(list().c_str(), 0600), 0);
    EXPECT_EQ(addToDesktopRecentFiles("/tmp/House.tvq"), "not a regular file");
    EXPECT_EQ(fs::status(list()).type(), fs::file_type::fifo);
}

TEST_F(DesktopRecentFilesTest, AListTooLargeIsLeftAsItIs) {
    {
        std::ofstream out(list(), std::ios::binary);
        out << "<xbel version=\"1.0\">";
        out << std::string(static_cast<std::size_t>(kLargestRecentFiles), ' ');
        out << "</xbel>";
    }
    const auto size = fs::file_size(list());
    EXPECT_EQ(addToDesktopRecentFiles("/tmp/House.tvq"), "too large");
    EXPECT_EQ(fs::file_size(list()), size);
}

} // namespace
} // namespace quillon
