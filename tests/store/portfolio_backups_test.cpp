// SPDX-License-Identifier: GPL-3.0-or-later
// The backup folder on real files in a temporary XDG data folder: the names copies take, the
// copies themselves, the ten kept of each portfolio, the size limit, and a folder or a name that
// holds something else than our files.
#include "store/portfolio_backups.hpp"
#include "store_fixture.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::folderListing;
using testing::loanVersion;
using testing::writeFileBytes;

const LocalDateTime kWhen{2026, 6, 15, 10, 30, 5, 0};

class PortfolioBackupsTest : public testing::StoreTest {
protected:
    fs::path backups() const { return dataHome().backups(); }
};

TEST(BackupNamesTest, APortfoliosNameIsMadeSafeForTheFolder) {
    const struct {
        const char* portfolio;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"/home/u/House.tvq", "House", ".tvq"},
        {"/home/u/Häuser am See.tvq", "Häuser am See", ".tvq"},
        {"/home/u/.hidden.tvq", "_hidden", ".tvq"},
        {"/home/u/-rf.tvq", "_rf", ".tvq"},
        {"/home/u/line\nbreak\x01.tvq", "line_break_", ".tvq"},
        {"/home/u/back\\slash.tvq", "back_slash", ".tvq"},
        {"/home/u/not\xff\xfeutf8.tvq", "not__utf8", ".tvq"},
        {"/home/u/c1\xc2\x85.tvq", "c1__", ".tvq"},     // U+0085, a control character
        {"/home/u/over\xc0\xaf.tvq", "over__", ".tvq"}, // an overlong '/'
        {"/home/u/loans.db", "loans", ".db"},
        {"/home/u/loans.t$q", "loans", ".tvq"},
        {"/home/u/noextension", "noextension", ".tvq"},
        {"/home/u/\x01.tvq", "_", ".tvq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portfolio);
        EXPECT_EQ(backupStem(c.portfolio), c.stem);
        EXPECT_EQ(backupExtension(c.portfolio), c.extension);
    }
    // Long names are cut at a character, never inside one.
    const std::string longName = "/x/" + std::string(99, 'a') + "ä" + ".tvq";
    EXPECT_EQ(backupStem(longName), std::string(99, 'a'));
    EXPECT_EQ(backupStem("/x/" + std::string(300, 'b') + ".tvq").size(), 100u);
}

TEST(BackupNamesTest, OnlyNamesOfCopiesReadAsCopies) {
    const struct {
        const char* name;
        bool isCopy;
        const char* stem;
        const char* time;
        int serial;
        const char* extension;
    } cases[] = {
        {"House-2026-06-15-103005.tvq", true, "House", "2026-06-15-103005", 1, ".tvq"},
        {"House-2026-06-15-103005-12.tvq", true, "House", "2026-06-15-103005", 12, ".tvq"},
        {"my-loans-2026-06-15-103005.db", true, "my-loans", "2026-06-15-103005", 1, ".db"},
        {"a.b-2026-06-15-103005.tvq", true, "a.b", "2026-06-15-103005", 1, ".tvq"},
        {"House-2026-06-15-103005", true, "House", "2026-06-15-103005", 1, ""},
        {"House-2026-06-15-103005-1.tvq", false, "", "", 0, ""}, // the first has no serial
        {"House-2026-06-15-10300.tvq", false, "", "", 0, ""},
        {"House-2026-6-15-103005.tvq", false, "", "", 0, ""},
        {"-2026-06-15-103005.tvq", false, "", "", 0, ""},
        {"House.tvq", false, "", "", 0, ""},
        {"notes.txt", false, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackupCopy copy;
        ASSERT_EQ(readBackupName(c.name, copy), c.isCopy);
        if (c.isCopy) {
            EXPECT_EQ(copy.stem, c.stem);
            EXPECT_EQ(copy.time, c.time);
            EXPECT_EQ(copy.serial, c.serial);
            EXPECT_EQ(copy.extension, c.extension);
        }
    }
}

TEST_F(PortfolioBackupsTest, ACopyIsTheFileByteForByteUnderItsNameAndTime) {
    const fs::path portfolio = makePortfolio("House.tvq", 3);
    const BackupResult kept = keepBackupOfFile(portfolio, kWhen);
    ASSERT_EQ(kept.kind, BackupResult::Kind::Kept) << kept.status.describe();
    EXPECT_EQ(kept.copy, backups() / "House-2026-06-15-103005.tvq");
    EXPECT_EQ(fileBytes(kept.copy), fileBytes(portfolio));
    struct stat seen {};
    ASSERT_EQ(::stat(kept.copy.c_str(), &seen), 0);
    EXPECT_EQ(seen.st_mode & 0777, 0600u); // the user's loans are no one else's
    ASSERT_EQ(::stat(backups().c_str(), &seen), 0);
    EXPECT_EQ(seen.st_mode & 0777, 0700u);

    // A second copy of the same second takes the next serial; the listing puts it first.
    const BackupResult again = keepBackupOfFile(portfolio, kWhen);
    ASSERT_EQ(again.kind, BackupResult::Kind::Kept);
    EXPECT_EQ(again.copy, backups() / "House-2026-06-15-103005-2.tvq");
    const std::vector<BackupCopy> listed = backupsOf(portfolio);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, again.copy);
    EXPECT_EQ(listed[1].path, kept.copy);
    EXPECT_EQ(listed[0].size, static_cast<std::int64_t>(fileBytes(portfolio).size()));
}

TEST_F(PortfolioBackupsTest, TheTenNewestCopiesOfAPortfolioAreKept) {
    const fs::path house = makePortfolio("House.tvq", 1);
    const fs::path cabin = makePortfolio("Cabin.tvq", 1);
    ASSERT_EQ(keepBackupOfFile(cabin, kWhen).kind, BackupResult::Kind::Kept);
    // Twelve copies over twelve minutes, in an order that is not the order of their times.
    const int minutes[] = {5, 1, 9, 3, 11, 0, 7, 2, 10, 4, 8, 6};
    for (const int minute : minutes) {
        LocalDateTime when = kWhen;
        when.minute = minute;
        ASSERT_EQ(keepBackupOfFile(house, when).kind, BackupResult::Kind::Kept);
    }
    const std::vector<BackupCopy> kept = backupsOf(house);
    ASSERT_EQ(kept.size(), kBackupsKept);
    // Newest first: minutes 11 down to 2; 1 and 0 went as the newer ones came.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2026-06-15-10%02d05", static_cast<int>(11 - i));
        EXPECT_EQ(kept[i].time, time);
    }
    // Another portfolio's copy is not one of them.
    EXPECT_EQ(backupsOf(cabin).size(), 1u);
    EXPECT_EQ(listBackups().size(), kBackupsKept + 1);
}

TEST_F(PortfolioBackupsTest, APrunedCopyTakesItsJournalAlongAndOtherFilesStay) {
    const fs::path house = makePortfolio("House.tvq", 1);
    fs::create_directories(backups());
    // An old copy kept with a journal, and files that are not copies of ours.
    const fs::path oldCopy = backups() / "House-2020-01-01-000000.tvq";
    writeFileBytes(oldCopy, {1, 2, 3});
    writeFileBytes(oldCopy.string() + "-journal", {4, 5, 6});
    writeFileBytes(backups() / "House notes.txt", {7});
    fs::create_directory(backups() / "House-2020-01-01-000001.tvq"); // a folder
    ASSERT_EQ(backupsOf(house).size(), 1u);
    EXPECT_TRUE(backupsOf(house)[0].withJournal);
    for (int minute = 0; minute < 10; ++minute) {
        LocalDateTime when = kWhen;
        when.minute = minute;
        ASSERT_EQ(keepBackupOfFile(house, when).kind, BackupResult::Kind::Kept);
    }
    EXPECT_FALSE(fs::exists(oldCopy));
    EXPECT_FALSE(fs::exists(oldCopy.string() + "-journal"));
    EXPECT_TRUE(fs::exists(backups() / "House notes.txt"));
    EXPECT_TRUE(fs::is_directory(backups() / "House-2020-01-01-000001.tvq"));
    EXPECT_EQ(backupsOf(house).size(), kBackupsKept);
}

TEST_F(PortfolioBackupsTest, AFileLargerThanTheLimitIsNotCopied) {
    const fs::path house = makePortfolio("House.tvq", 2);
    const auto size = static_cast<std::int64_t>(fs::file_size(house));
    const BackupResult over = keepBackupOfFile(house, kWhen, size - 1);
    EXPECT_EQ(over.kind, BackupResult::Kind::TooLarge);
    EXPECT_EQ(over.size, size);
    EXPECT_TRUE(listBackups().empty());
    EXPECT_EQ(keepBackupOfFile(house, kWhen, size).kind, BackupResult::Kind::Kept);
}

// What stands under the name is copied only when it is a file of its own: a link is replaced by
// Save As, never followed, so what it leads to is not the file replaced; a FIFO would hold the
// program forever.
TEST_F(PortfolioBackupsTest, OnlyARegularFileUnderTheNameIsCopied) {
    const fs::path house = makePortfolio("House.tvq", 1);
    fs::create_symlink(house, file("link.tvq"));
    ASSERT_EQ(::mkfifo(file("fifo.tvq").c_str(), 0600), 0);
    fs::create_directory(file("folder.tvq"));
    for (const char* name : {"link.tvq", "fifo.tvq", "folder.tvq", "missing.tvq"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(keepBackupOfFile(file(name), kWhen).kind, BackupResult::Kind::NoFile);
    }
    EXPECT_TRUE(listBackups().empty());
}

// A link planted in the folder under the name the next copy would take is never written
// through: the copy takes the name after it, and the file the link leads to stays as it was.
TEST_F(PortfolioBackupsTest, ALinkInTheFolderIsNotFollowed) {
    const fs::path house = makePortfolio("House.tvq", 1);
    const fs::path victim = file("victim.txt");
    writeFileBytes(victim, {'k', 'e', 'e', 'p'});
    fs::create_directories(backups());
    fs::create_symlink(victim, backups() / "House-2026-06-15-103005.tvq");
    const BackupResult kept = keepBackupOfFile(house, kWhen);
    ASSERT_EQ(kept.kind, BackupResult::Kind::Kept);
    EXPECT_EQ(kept.copy, backups() / "House-2026-06-15-103005-2.tvq");
    EXPECT_EQ(fileBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // The link is no copy: neither listed nor restored from.
    ASSERT_EQ(backupsOf(house).size(), 1u);
    EXPECT_EQ(backupsOf(house)[0].path, kept.copy);
}

TEST_F(PortfolioBackupsTest, AFolderThatCannotBeMadeIsAFailureThatLeavesNothing) {
    const fs::path house = makePortfolio("House.tvq", 1);
    fs::create_directories(backups().parent_path());
    writeFileBytes(backups(), {0}); // a file where the folder should be
    const BackupResult kept = keepBackupOfFile(house, kWhen);
    EXPECT_EQ(kept.kind, BackupResult::Kind::Failed);
    EXPECT_FALSE(kept.status.ok());
    EXPECT_TRUE(kept.copy.empty());
}

TEST_F(PortfolioBackupsTest, ARestoredCopyNeverReplacesAFileAndTakesItsJournal) {
    const fs::path house = makePortfolio("House.tvq", 2);
    ASSERT_EQ(keepBackupOfFile(house, kWhen).kind, BackupResult::Kind::Kept);
    BackupCopy copy = backupsOf(house).at(0);
    // An existing file keeps its bytes.
    writeFileBytes(file("taken.tvq"), {9});
    EXPECT_EQ(restoreBackup(copy, file("taken.tvq")).error, StoreError::FileExists);
    EXPECT_EQ(fileBytes(file("taken.tvq")), std::vector<std::uint8_t>{9});
    ASSERT_TRUE(restoreBackup(copy, file("restored.tvq")).ok());
    EXPECT_EQ(fileBytes(file("restored.tvq")), fileBytes(house));

    writeFileBytes(copy.path.string() + "-journal", {1, 2});
    copy = backupsOf(house).at(0);
    ASSERT_TRUE(copy.withJournal);
    ASSERT_TRUE(restoreBackup(copy, file("paired.tvq")).ok());
    EXPECT_EQ(fileBytes(file("paired.tvq-journal")), (std::vector<std::uint8_t>{1, 2}));
}

// The copy the opening keeps is the file as committed: once the transaction has changed
// something, part of it may be on disk already, and the store refuses.
TEST_F(PortfolioBackupsTest, TheStoreCopiesOnlyWhatIsCommitted) {
    const fs::path house = makePortfolio("House.tvq", 3);
    const std::vector<std::uint8_t> before = fileBytes(house);
    RecordStore store;
    ASSERT_TRUE(store.open(house).ok());
    ASSERT_TRUE(store.begin().ok());
    LoanRecord record;
    ASSERT_TRUE(store.readNext(record).ok());
    ASSERT_TRUE(store.readNext(record).ok());
    const BackupResult kept = store.keepBackup(house, kWhen);
    ASSERT_EQ(kept.kind, BackupResult::Kind::Kept) << kept.status.describe();
    EXPECT_EQ(fileBytes(kept.copy), before);
    // The reading goes on where it was.
    ASSERT_TRUE(store.readNext(record).ok());
    EXPECT_EQ(record.title(), loanVersion(2, 0).title());
    ASSERT_TRUE(store.deleteCurrent().ok());
    const BackupResult late = store.keepBackup(house, kWhen);
    EXPECT_EQ(late.kind, BackupResult::Kind::Failed);
    EXPECT_EQ(late.status.error, StoreError::TransactionActive);
    ASSERT_TRUE(store.commit().ok());
    EXPECT_EQ(store.keepBackup(house, kWhen).kind, BackupResult::Kind::Kept);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(backupsOf(house).size(), 2u);
}

} // namespace
} // namespace quillon
