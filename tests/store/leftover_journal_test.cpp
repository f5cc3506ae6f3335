// SPDX-License-Identifier: GPL-3.0-or-later
// A journal beside a portfolio is played back only into the file it belongs to, and only when
// the opening was asked to. The journals here are real ones, left as a crash in the middle of a
// change leaves them (fixtures/unfinished_change.hpp).
#include "fixtures/unfinished_change.hpp"
#include "store/leftover_journal.hpp"
#include "store_fixture.hpp"

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::loanVersion;
using testing::writeFileBytes;

namespace fs = std::filesystem;

constexpr std::int64_t kJournalTime = testing::kUnfinishedChangeTime;

// The changes a crash cuts off: one that frees pages (page 1, which keeps the list of free
// pages, goes into the journal) and one that rewrites records in place (page 1 stays out).
struct Change {
    const char* what;
    const char* sql;
    bool journalHoldsPageOne;
};
const Change kChanges[] = {
    {"deleting loans", "DELETE FROM records WHERE position > 1", true},
    {"rewriting loans", "UPDATE records SET payment = payment + 1", false},
};

// Both files of a portfolio as they are on disk, to show that nothing touched them.
struct OnDisk {
    explicit OnDisk(const fs::path& portfolio)
        : file(fileBytes(portfolio)), journal(fileBytes(journalOf(portfolio))) {}
    bool operator==(const OnDisk&) const = default;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> journal;
};

class LeftoverJournalTest : public testing::StoreTest {
protected:
    void leaveUnfinishedChange(const fs::path& source, const Change& change,
                               const fs::path& target) {
        ASSERT_NO_THROW(testing::leaveUnfinishedChange(
            source, change.sql, file("changing-" + target.filename().string()), target));
    }

    // The loans the tests' portfolios start with: `loans` of them, written and saved over once
    // more for every one of `extraCommits`, so that two files differ in their change counters.
    fs::path portfolioOf(const std::string& name, int loans, int extraCommits) {
        const fs::path path = makePortfolio(name, loans);
        RecordStore store;
        EXPECT_TRUE(store.open(path).ok());
        for (int commit = 0; commit < extraCommits; ++commit) {
            EXPECT_TRUE(store.add(loanVersion(100 + commit, 0)).status.ok());
        }
        EXPECT_TRUE(store.close().ok());
        return path;
    }

    // How many files the backup folder holds.
    std::size_t copiesKept() const {
        if (!fs::exists(dataHome().backups())) {
            return 0;
        }
        return testing::folderListing(dataHome().backups()).size();
    }
};

std::uint32_t changeCounter(const fs::path& path) {
    const auto bytes = fileBytes(path);
    return static_cast<std::uint32_t>(bytes.at(24)) << 24 |
           static_cast<std::uint32_t>(bytes.at(25)) << 16 |
           static_cast<std::uint32_t>(bytes.at(26)) << 8 | bytes.at(27);
}

TEST_F(LeftoverJournalTest, TheJournalsOfTheseTestsAreOnesSQLiteWouldPlay) {
    // What the other tests rest on: SQLite itself takes these journals for interrupted commits,
    // and holds page 1 in them or not as the tests say.
    const fs::path source = portfolioOf("source.tvq", 20, 0);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const fs::path target = file("target.tvq");
        ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, change, target));
        RecordStore reader;
        EXPECT_EQ(reader.openReadOnly(target).error, StoreError::NeedsRecovery);
        const int fd = ::open(journalOf(target).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        JournalContents contents;
        EXPECT_TRUE(
            readJournal(fd, static_cast<std::int64_t>(fs::file_size(journalOf(target))), contents)
                .ok());
        ::close(fd);
        EXPECT_EQ(contents.pageSize, 4096U);
        EXPECT_EQ(contents.holdsPageOne, change.journalHoldsPageOne);
    }
}

TEST_F(LeftoverJournalTest, AJournalOfAnotherPortfolioIsNeverPlayed) {
    // The journal of a change cut off in one portfolio, copied beside another one (the two
    // copied or renamed together after a crash): played back, it would turn that portfolio into
    // the first one. Every opening refuses it and leaves both files as they are.
    const fs::path other = portfolioOf("other.tvq", 20, 0);
    const fs::path victim = portfolioOf("victim.tvq", 3, 4);
    ASSERT_NE(changeCounter(other), changeCounter(victim));
    const auto victimRecords = [&] {
        RecordStore store;
        EXPECT_TRUE(store.openReadOnly(victim).ok());
        return allRecords(store);
    }();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const fs::path interrupted = file("interrupted.tvq");
        ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(other, change, interrupted));
        fs::copy_file(journalOf(interrupted), journalOf(victim),
                      fs::copy_options::overwrite_existing);
        const OnDisk before(victim);
        const std::size_t copiesBefore = copiesKept();

        RecordStore store;
        EXPECT_EQ(store.open(victim).error, StoreError::JournalNotThisFile);
        bool asked = false;
        EXPECT_EQ(store
                      .open(victim,
                            [&asked](const UnfinishedChange&) {
                                asked = true;
                                return true;
                            })
                      .error,
                  StoreError::JournalNotThisFile);
        EXPECT_FALSE(asked);
        EXPECT_EQ(store.openReadOnly(victim).error, StoreError::JournalNotThisFile);
        EXPECT_FALSE(store.isOpen());
        EXPECT_TRUE(OnDisk(victim) == before);
        EXPECT_EQ(copiesKept(), copiesBefore);

        // Taken away, the journal has done nothing: the file is its own.
        fs::remove(journalOf(victim));
        ASSERT_TRUE(store.open(victim).ok());
        const auto records = allRecords(store);
        ASSERT_EQ(records.size(), victimRecords.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].record.bytes(), victimRecords[i].record.bytes()) << i;
        }
        ASSERT_TRUE(store.close().ok());
    }
}

TEST_F(LeftoverJournalTest, AnUnfinishedChangeIsUndoneOnlyWhenAsked) {
    const fs::path source = portfolioOf("source.tvq", 20, 0);
    const auto sourceRecords = [&] {
        RecordStore store;
        EXPECT_TRUE(store.openReadOnly(source).ok());
        return allRecords(store);
    }();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const fs::path path =
            file(std::string("crashed-") + (change.journalHoldsPageOne ? "1" : "2") + ".tvq");
        ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, change, path));
        const OnDisk before(path);
        const std::size_t copiesBefore = copiesKept();

        // Read-only, and writable without a question: refused, nothing changed, no copy made.
        RecordStore store;
        EXPECT_EQ(store.openReadOnly(path).error, StoreError::NeedsRecovery);
        EXPECT_EQ(store.open(path).error, StoreError::ChangeNotUndone);
        EXPECT_TRUE(OnDisk(path) == before);
        EXPECT_EQ(copiesKept(), copiesBefore);

        // Asked, and the answer is no: refused, nothing changed; the copies stay.
        std::vector<UnfinishedChange> questions;
        const auto answer = [&questions](bool undo) {
            return [&questions, undo](const UnfinishedChange& asked) {
                questions.push_back(asked);
                return undo;
            };
        };
        EXPECT_EQ(store.open(path, answer(false)).error, StoreError::ChangeNotUndone);
        EXPECT_FALSE(store.isOpen());
        ASSERT_EQ(questions.size(), 1U);
        EXPECT_TRUE(OnDisk(path) == before);

        // Asked, and the answer is yes: the copies are there when the question is asked, and
        // afterwards the file is the one the change began from.
        std::optional<OnDisk> copiesWhenAsked;
        ASSERT_TRUE(store
                        .open(path,
                              [&](const UnfinishedChange& asked) {
                                  questions.push_back(asked);
                                  copiesWhenAsked.emplace(asked.portfolioCopy);
                                  return true;
                              })
                        .ok());
        ASSERT_EQ(questions.size(), 2U);
        const UnfinishedChange& asked = questions.back();
        EXPECT_EQ(asked.journal, journalOf(path));
        EXPECT_EQ(asked.journalTime, kJournalTime);
        EXPECT_EQ(asked.portfolioCopy.parent_path(), dataHome().backups());
        EXPECT_EQ(asked.journalCopy, journalOf(asked.portfolioCopy));
        ASSERT_TRUE(copiesWhenAsked.has_value());
        EXPECT_TRUE(*copiesWhenAsked == before);
        // Each question kept a pair of its own.
        EXPECT_NE(questions[0].portfolioCopy, questions[1].portfolioCopy);

        const auto records = allRecords(store);
        ASSERT_EQ(records.size(), sourceRecords.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].position, sourceRecords[i].position);
            EXPECT_EQ(records[i].record.bytes(), sourceRecords[i].record.bytes()) << i;
        }
        ASSERT_TRUE(store.close().ok());
        EXPECT_FALSE(fs::exists(journalOf(path)));
        // The copies are whole still: opened, they ask about the same change.
        EXPECT_TRUE(OnDisk(asked.portfolioCopy) == before);
    }
}

TEST_F(LeftoverJournalTest, OnlyTheJournalTheUserWasAskedAboutIsPlayed) {
    // The journal is replaced while the question is on the screen, by that of another file: the
    // answer was about the first one, and nothing is played.
    const fs::path source = portfolioOf("source.tvq", 20, 0);
    const fs::path other = portfolioOf("other.tvq", 20, 3);
    const fs::path path = file("crashed.tvq");
    const fs::path otherCrashed = file("other-crashed.tvq");
    ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, kChanges[0], path));
    ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(other, kChanges[0], otherCrashed));
    const auto fileBefore = fileBytes(path);
    RecordStore store;
    const StoreStatus opened = store.open(path, [&](const UnfinishedChange&) {
        fs::remove(journalOf(path));
        fs::copy_file(journalOf(otherCrashed), journalOf(path));
        return true;
    });
    EXPECT_EQ(opened.error, StoreError::ChangeNotUndone);
    EXPECT_EQ(fileBytes(path), fileBefore);
    EXPECT_EQ(fileBytes(journalOf(path)), fileBytes(journalOf(otherCrashed)));
}

TEST_F(LeftoverJournalTest, WithoutItsCopiesNoChangeIsUndone) {
    // The backup folder cannot be made (a file stands where it would be): the opening fails,
    // saying why, before anything is asked or undone.
    const fs::path source = portfolioOf("source.tvq", 20, 0);
    const fs::path path = file("crashed.tvq");
    ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, kChanges[0], path));
    const OnDisk before(path);
    writeFileBytes(dataHome().folder() / "quillon", {1, 2, 3});
    RecordStore store;
    bool asked = false;
    const StoreStatus opened = store.open(path, [&asked](const UnfinishedChange&) {
        asked = true;
        return true;
    });
    EXPECT_EQ(opened.error, StoreError::NoBackupCopy);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(OnDisk(path) == before);
}

// A new portfolio, or a copy, made over a name with a journal beside it: the journal belonged
// to the file replaced, and goes with it, so the new file opens as it was written.
TEST_F(LeftoverJournalTest, ReplacingAFileTakesItsJournalAway) {
    const fs::path source = portfolioOf("source.tvq", 3, 0);
    const fs::path target = file("target.tvq");
    ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, kChanges[0], target));
    ASSERT_TRUE(fs::exists(journalOf(target)));
    const StoreStatus made =
        RecordStore::create(target, RecordStore::CreateMode::ReplaceExisting,
                            [](RecordStore& store) { return store.add(loanVersion(1, 0)).status; });
    ASSERT_TRUE(made.ok()) << made.describe();
    EXPECT_FALSE(fs::exists(journalOf(target)));
    RecordStore store;
    const StoreStatus opened = store.open(target);
    ASSERT_TRUE(opened.ok()) << opened.describe();
    EXPECT_EQ(allRecords(store).size(), 1u);
}

TEST_F(LeftoverJournalTest, WhatIsNoJournalOfThisFileIsRefusedUnread) {
    // Beside the file under the journal's name: bytes that are no journal, this file's own
    // journal with another page size, a link to its journal (the playback would follow it) and
    // a FIFO (whose opening would wait forever). Each is refused and left as it is; an empty
    // journal is nothing SQLite would play, and the file opens.
    const fs::path source = portfolioOf("source.tvq", 20, 0);
    const fs::path crashed = file("crashed.tvq");
    ASSERT_NO_FATAL_FAILURE(leaveUnfinishedChange(source, kChanges[0], crashed));
    const auto journal = fileBytes(journalOf(crashed));
    auto otherPageSize = journal;
    otherPageSize.at(26) = 0x20; // 8192 where 4096 was
    struct Case {
        const char* what;
        std::function<void(const fs::path& journal)> make;
    };
    const Case cases[] = {
        {"bytes that are no journal",
         [](const fs::path& at) { writeFileBytes(at, std::vector<std::uint8_t>(2048, 0x5a)); }},
        {"another page size", [&](const fs::path& at) { writeFileBytes(at, otherPageSize); }},
        {"a symbolic link",
         [&](const fs::path& at) { fs::create_symlink(journalOf(crashed), at); }},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = file("beside.tvq");
        fs::copy_file(crashed, path, fs::copy_options::overwrite_existing);
        const fs::path beside = journalOf(path);
        ASSERT_NO_FATAL_FAILURE(c.make(beside));
        const auto fileBefore = fileBytes(path);
        const auto kind = fs::symlink_status(beside).type();
        RecordStore store;
        EXPECT_EQ(store.open(path, [](const UnfinishedChange&) { return true; }).error,
                  StoreError::JournalNotThisFile);
        EXPECT_EQ(store.openReadOnly(path).error, StoreError::JournalNotThisFile);
        EXPECT_EQ(fileBytes(path), fileBefore);
        EXPECT_EQ(fs::symlink_status(beside).type(), kind);
        EXPECT_FALSE(fs::exists(journalOf(crashed)) && fileBytes(journalOf(crashed)) != journal);
        fs::remove(beside);
    }
    const fs::path path = file("empty-journal.tvq");
    fs::copy_file(source, path);
    writeFileBytes(journalOf(path), {});
    RecordStore store;
    EXPECT_TRUE(store.open(path).ok());
    EXPECT_EQ(copiesKept(), 0U);
}

} // namespace
} // namespace quillon
