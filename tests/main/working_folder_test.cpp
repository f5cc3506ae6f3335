// SPDX-License-Identifier: GPL-3.0-or-later
// The program's working folder: where it is, its making, and the example a new user finds.
#include "fixtures/temporary_folder.hpp"
#include "main/working_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace quillon {
namespace {

namespace fs = std::filesystem;

// The tests run the working-folder functions on real files below a temporary folder and compare
// the returned paths and messages with what is then on disk. Two pieces of process-wide state are
// shared: QUILLON_WORKDIR, cleared after each test, and the current folder, which restoreFolder_
// puts back. Members are destroyed in reverse order, so the process has left the temporary folder
// before scratch_ goes.
class WorkingFolderTest : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv("QUILLON_WORKDIR"); }

    // Makes the parent folders first, because a stream does not. The unnamed stream closes at the
    // end of its statement, so the bytes can be read on return.
    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The code under test moves the current folder; the scope brings it back.
    testing::TemporaryFolder scratch_{"quillon-workdir"};
    testing::CurrentFolder restoreFolder_{fs::current_path()};
    const fs::path& root_ = scratch_.path();
};

TEST_F(WorkingFolderTest, TheEnvironmentNamesTheFolderElseTheDocumentsHoldIt) {
    ::setenv("QUILLON_WORKDIR", (root_ / "mine").c_str(), 1);
    EXPECT_EQ(workingFolder(), root_ / "mine");
    ::setenv("QUILLON_WORKDIR", "", 1);
    // An empty value counts as no value: the fallback applies, not an empty path.
    EXPECT_EQ(workingFolder().filename(), "Quillon");
    EXPECT_NE(workingFolder().parent_path(), fs::path());
}

TEST_F(WorkingFolderTest, ANewFolderIsMadeWithACopyOfTheExample) {
    const fs::path example = root_ / "share" / "Example.tvq";
    write(example, "sample loans");
    // Takes the owner's write permission away, so that a copy which merely kept its source's mode
    // would fail the last check.
    fs::permissions(example, fs::perms::owner_read | fs::perms::group_read);
    const fs::path folder = root_ / "Documents" / "Quillon";

    EXPECT_EQ(enterWorkingFolder(folder, example), "");
    // Compares the folders themselves, not the spelling of their paths, so a symbolic link on the
    // way does not matter.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
    EXPECT_EQ(read(folder / "Example.tvq"), "sample loans");
    const fs::perms copied = fs::status(folder / "Example.tvq").permissions();
    EXPECT_NE(copied & fs::perms::owner_write, fs::perms::none);
}

TEST_F(WorkingFolderTest, AnExampleThereIsNeverReplaced) {
    const fs::path example = root_ / "Example.tvq";
    write(example, "shipped");
    const fs::path folder = root_ / "work";
    write(folder / "Example.tvq", "the user's own loans");
    EXPECT_EQ(enterWorkingFolder(folder, example), "");
    EXPECT_EQ(read(folder / "Example.tvq"), "the user's own loans");
    // Without a shipped example nothing is copied, and the folder is entered all the same.
    const fs::path other = root_ / "other";
    EXPECT_EQ(enterWorkingFolder(other, {}), "");
    EXPECT_FALSE(fs::exists(other / "Example.tvq"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), other));
}

TEST_F(WorkingFolderTest, AFolderThatCannotBeMadeIsToldAndTheCurrentFolderStays) {
    // A regular file as parent makes the folder impossible whatever the user's permissions.
    write(root_ / "plain-file", "x");
    const fs::path before = fs::current_path();
    const std::string problem = enterWorkingFolder(root_ / "plain-file" / "Quillon", {});
    EXPECT_NE(problem.find("could not be made"), std::string::npos) << problem;
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(WorkingFolderTest, TheShippedExampleIsFoundBesideTheProgramOrInItsInstallation) {
    EXPECT_EQ(shippedExample(root_ / "bin"), fs::path());
    write(root_ / "share" / "quillon" / "Example.tvq", "installed");
    fs::create_directories(root_ / "bin");
    // Path equality goes element by element, so a result spelled "bin/../share" would fail.
    EXPECT_EQ(shippedExample(root_ / "bin"), root_ / "share" / "quillon" / "Example.tvq");
    write(root_ / "bin" / "Example.tvq", "built");
    // With both files present, the one beside the program wins.
    EXPECT_EQ(shippedExample(root_ / "bin"), root_ / "bin" / "Example.tvq");
}

} // namespace
} // namespace quillon
