// Text files: the exact bytes written, replacing an old file, reading lines back with the bytes
// they took, and failures that carry the file system's code and text.
#include "fixtures/temporary_folder.hpp"
#include "platform/text_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace quillon {
namespace {

// The tests check TextFile's writing and reading apart from each other: what it writes is read
// back as raw bytes through a binary stream, and what it reads was mostly laid down as raw bytes.
// One round trip then joins the two sides. Operations answer with a bool or a ReadStatus, and
// error() holds the details of a failure. The folder reference is bound to scratch, which
// therefore has to be declared first.
class TextFileTest : public ::testing::Test {
protected:
    // Binary mode keeps each CR LF as it stands in the file. A file that cannot be opened gives an
    // empty string.
    std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    testing::TemporaryFolder scratch{"quillon-text"};
    const std::filesystem::path& folder = scratch.path();
};

TEST_F(TextFileTest, LinesEndInCrLfWithoutTrailingBlanks) {
    const auto path = folder / "amort.txt";
    writeBytes(path, std::string(5000, 'x')); // an old, longer file is replaced entirely
    TextFile file;
    ASSERT_TRUE(file.create(path)) << file.error().systemText;
    EXPECT_TRUE(file.appendLine("Starting Principal =      200,000.00"));
    EXPECT_TRUE(file.appendLine("          "));
    EXPECT_TRUE(file.appendLine("  a b  "));
    EXPECT_TRUE(file.appendLine(""));
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.error().failed());
    // Trailing blanks go and leading ones stay: "  a b  " is stored as five characters and CR LF,
    // while the line of ten blanks becomes a bare CR LF.
    EXPECT_EQ(bytesOf(path), "Starting Principal =      200,000.00\r\n\r\n  a b\r\n\r\n");
}

TEST_F(TextFileTest, ManyLinesPassTheBuffer) {
    const auto path = folder / "long.txt";
    std::vector<std::string> lines;
    std::string expected;
    for (int k = 0; k < 5000; ++k) {
        // The lengths vary so that line ends fall at changing offsets; the whole text comes to
        // 225,790 bytes. Dots are used as filler because trailing blanks would be cut.
        lines.push_back("line " + std::to_string(k) +
                        std::string(static_cast<std::size_t>(k % 70), '.'));
        expected += lines.back() + "\r\n";
    }
    EXPECT_FALSE(writeTextFile(path, lines).failed());
    EXPECT_EQ(bytesOf(path), expected);
}

TEST_F(TextFileTest, ReadsLinesWithTheBytesTheyTook) {
    const auto path = folder / "mixed.txt";
    const std::string content = "first\r\n\r\nplain lf\nlast without end";
    writeBytes(path, content);
    TextFile file;
    ASSERT_TRUE(file.openForReading(path));
    EXPECT_EQ(file.size(), static_cast<std::int64_t>(content.size()));
    struct Expected {
        const char* text;
        std::int64_t bytes;
    };
    // The byte counts include the line's own ending: 5 + 2 for "first", 8 + 1 for "plain lf", and
    // 16 + 0 for the last line, which has none. Together they make the file's 34 bytes.
    const Expected expected[] = {{"first", 7}, {"", 2}, {"plain lf", 9}, {"last without end", 16}};
    std::int64_t total = 0;
    for (const Expected& e : expected) {
        TextLine line;
        ASSERT_EQ(file.readLine(line), ReadStatus::Line);
        EXPECT_EQ(line.text, e.text);
        EXPECT_EQ(line.bytes, e.bytes);
        total += line.bytes;
    }
    EXPECT_EQ(total, file.size());
    TextLine line;
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    // Reading again at the end gives End again, not a failure.
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    EXPECT_TRUE(file.close());
}

TEST_F(TextFileTest, ReadsBackWhatItWrote) {
    const auto path = folder / "round.txt";
    std::vector<std::string> lines;
    for (int k = 0; k < 3000; ++k) {
        // Lengths run from 0 to 96, so every 97th line is empty and must come back as a line, not
        // as the end. Letters alone leave nothing for the trimming to change.
        lines.push_back(
            std::string(static_cast<std::size_t>(k % 97), 'a' + static_cast<char>(k % 26)));
    }
    ASSERT_FALSE(writeTextFile(path, lines).failed());
    TextFile file;
    ASSERT_TRUE(file.openForReading(path));
    for (const std::string& expected : lines) {
        TextLine line;
        ASSERT_EQ(file.readLine(line), ReadStatus::Line);
        ASSERT_EQ(line.text, expected);
        ASSERT_EQ(line.bytes, static_cast<std::int64_t>(expected.size() + 2));
    }
    TextLine line;
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
    EXPECT_EQ(file.readLine(line), ReadStatus::End);
}

TEST_F(TextFileTest, FailuresCarryTheFileSystemsCodeAndText) {
    TextFile file;
    EXPECT_FALSE(file.openForReading(folder / "missing.txt"));
    EXPECT_EQ(file.error().code, fileSystemErrorCode);
    EXPECT_EQ(file.error().text, "File System Error");
    EXPECT_EQ(file.error().systemCode, ENOENT);
    EXPECT_EQ(file.error().systemText, std::strerror(ENOENT));

    // Missing parent folders are not made by the writer; they are reported as ENOENT.
    const ErrorState noFolder = writeTextFile(folder / "no" / "such" / "amort.txt", {"x"});
    EXPECT_EQ(noFolder.code, fileSystemErrorCode);
    EXPECT_EQ(noFolder.systemCode, ENOENT);

    // Writing to a full device fails at the latest when the file is closed.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_TRUE(file.create("/dev/full"));
        // The line is accepted although the device takes no bytes: the write error shows up at
        // close, so a caller must check close() as well.
        EXPECT_TRUE(file.appendLine("x"));
        EXPECT_FALSE(file.close());
        EXPECT_EQ(file.error().systemCode, ENOSPC);
    }

    TextLine line;
    // The file is not open here, whether the failed close came before or /dev/full does not exist.
    // Reading then gives Failed, not End, and size() gives -1, which no empty file can have.
    EXPECT_EQ(file.readLine(line), ReadStatus::Failed);
    EXPECT_EQ(file.error().systemCode, EBADF);
    EXPECT_FALSE(file.appendLine("x"));
    EXPECT_EQ(file.size(), -1);
}

// A file open for writing is not replaced by a second writer meanwhile.
TEST_F(TextFileTest, OneWriterAtATime) {
    const auto path = folder / "amort.txt";
    TextFile first;
    ASSERT_TRUE(first.create(path));
    ASSERT_TRUE(first.appendLine("kept"));
    TextFile second;
    EXPECT_FALSE(second.create(path));
    // The second writer is refused at once instead of waiting for the first.
    EXPECT_EQ(second.error().systemCode, EWOULDBLOCK);
    ASSERT_TRUE(first.close());
    EXPECT_EQ(bytesOf(path), "kept\r\n");
    // The object that was refused can be used again once the first writer has closed. Creating
    // alone empties the old file, as the last check shows.
    EXPECT_TRUE(second.create(path));
    EXPECT_TRUE(second.close());
    EXPECT_EQ(bytesOf(path), "");
}

} // namespace
} // namespace quillon
