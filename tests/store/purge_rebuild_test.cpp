// SPDX-License-Identifier: GPL-3.0-or-later
// The opening's purge writes what stays into a new file and moves it over the portfolio: the
// live loans keep their bytes, positions, home values and rate schedules; positions go on above
// every one handed out; the file keeps its mode, its lock and its name (a symbolic link leads on
// to it); a folder without room for a new file keeps the marked records; and a kept record whose
// bytes no longer give its list keys is refused with nothing moved.
#include "store/opening_checks.hpp"
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

using testing::allRecords;
using testing::fileBytes;
using testing::folderListing;
using testing::loanVersion;
using testing::saveOver;

constexpr int kLoans = 4;

HomeValue homeValueOf(int loan, int version) {
    HomeValue homeValue;
    homeValue.setUnits(40'000'000 + loan * 100 + version);
    return homeValue;
}

RateSchedule scheduleOf(int loan, int version) {
    AnnualRate rate;
    rate.setUnits(2'000 + loan * 10 + version);
    return RateSchedule{.changes = {{.period = 12 * loan, .date = 0, .rate = rate}}, .plan = {}};
}

bool purge(RecordStore& store) {
    bool renumbered = false;
    return store.purgeUnlisted(renumbered, [] { return true; }).ok();
}

class PurgeRebuildTest : public testing::StoreTest {
protected:
    // Loans 1 .. kLoans saved twice more, each version with a home value and a rate schedule of
    // its own (the live one is version 2), then loan kLoans's live version saved without a
    // name: the file holds the header, kLoans - 1 live loans and their superseded versions.
    std::filesystem::path makeSavedPortfolio(const std::string& name) {
        const auto path = makePortfolio(name, kLoans);
        RecordStore store;
        EXPECT_TRUE(store.open(path).ok());
        for (int version = 1; version <= 2; ++version) {
            EXPECT_TRUE(store.begin().ok());
            for (const auto& stored : allRecords(store)) {
                if (stored.position == 1 || stored.record.deleted() != 0) {
                    continue;
                }
                const int loan = std::stoi(stored.record.title().substr(5));
                const HomeValue homeValue = homeValueOf(loan, version);
                const RateSchedule schedule = scheduleOf(loan, version);
                EXPECT_TRUE(saveOver(store, stored.position, loanVersion(loan, version), &homeValue,
                                     &schedule)
                                .status.ok());
            }
            EXPECT_TRUE(store.commit().ok());
        }
        LoanRecord nameless = loanVersion(kLoans, 3);
        nameless.setTitle("");
        EXPECT_TRUE(store.begin().ok());
        EXPECT_TRUE(saveOver(store, allRecords(store).back().position, nameless).status.ok());
        EXPECT_TRUE(store.commit().ok());
        EXPECT_TRUE(store.close().ok());
        return path;
    }

    // The names a purge's new file leaves in the folder.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const std::string& name : folderListing(folder())) {
            if (name.find(".new-") != std::string::npos) {
                found.push_back(name);
            }
        }
        return found;
    }
};

bool isLiveLoan(const LoanRecord& record) {
    return record.deleted() == 0 && record.title().find_first_not_of(' ') != std::string::npos;
}

TEST_F(PurgeRebuildTest, TheLiveLoansKeepTheirBytesPositionsAndRowsBeside) {
    const auto path = makeSavedPortfolio("saved.tvq");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::vector<testing::StoredRecord> live;
    RecordPosition highest = 0;
    {
        RecordStore store;
        ASSERT_TRUE(store.openReadOnly(path).ok());
        for (const auto& stored : allRecords(store)) {
            highest = std::max(highest, stored.position);
            if (stored.position == 1 || isLiveLoan(stored.record)) {
                live.push_back(stored);
            }
        }
    }
    ASSERT_EQ(live.size(), static_cast<std::size_t>(kLoans)); // the header, kLoans - 1 loans

    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(purge(store));
    const auto records = allRecords(store);
    ASSERT_EQ(records.size(), live.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].position, live[i].position);
        EXPECT_EQ(records[i].record.bytes(), live[i].record.bytes());
        if (i == 0) {
            continue;
        }
        const int loan = std::stoi(live[i].record.title().substr(5));
        HomeValue homeValue;
        RateSchedule schedule;
        ASSERT_TRUE(store.readHomeValue(records[i].position, homeValue).ok());
        ASSERT_TRUE(store.readRateSchedule(records[i].position, schedule).ok());
        EXPECT_EQ(homeValue.units(), homeValueOf(loan, 2).units());
        EXPECT_TRUE(schedule == scheduleOf(loan, 2));
    }
    // A position is never given out twice, not even one whose record the purge removed.
    const AddResult added = store.add(loanVersion(9, 0));
    ASSERT_TRUE(added.status.ok());
    EXPECT_GT(added.position, highest);
    ASSERT_TRUE(store.close().ok());

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    // The new file is a sound portfolio: every page, the indexes against their table, the keys
    // against the records; no side row without its record.
    sqlite::Connection db;
    ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    EXPECT_TRUE(checkRecords(db).ok());
    bool match = false;
    ASSERT_TRUE(listKeysMatchRecords(db, match).ok());
    EXPECT_TRUE(match);
    int rc = SQLITE_OK;
    EXPECT_EQ(db.queryInteger("SELECT count(*) FROM homevalues", rc), kLoans - 1);
    EXPECT_EQ(db.queryInteger("SELECT count(*) FROM ratechanges", rc), kLoans - 1);
}

// The store goes on with the new file under the name it opened, holding its lock; through a
// symbolic link the file behind it is replaced and the link stays.
TEST_F(PurgeRebuildTest, TheStoreGoesOnWithTheNewFileLockedUnderItsName) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a symbolic link" : "by its name");
        const auto path = makeSavedPortfolio(throughLink ? "behind.tvq" : "named.tvq");
        const auto opened = throughLink ? file("link.tvq") : path;
        if (throughLink) {
            std::filesystem::create_symlink(path.filename(), opened);
        }
        RecordStore store;
        ASSERT_TRUE(store.open(opened).ok());
        ASSERT_TRUE(purge(store));
        RecordStore other;
        EXPECT_EQ(other.open(opened).error, StoreError::Locked);
        const AddResult added = store.add(loanVersion(8, 0));
        ASSERT_TRUE(added.status.ok());
        ASSERT_TRUE(store.close().ok());

        EXPECT_EQ(std::filesystem::is_symlink(opened), throughLink);
        ASSERT_TRUE(store.openReadOnly(path).ok());
        const auto records = allRecords(store);
        ASSERT_TRUE(store.close().ok());
        ASSERT_EQ(records.size(), 1u + kLoans); // the header, kLoans - 1 loans, the one added
        EXPECT_EQ(records.back().position, added.position);
        EXPECT_EQ(records.back().record.bytes(), loanVersion(8, 0).bytes());
        if (throughLink) {
            std::filesystem::remove(opened);
        }
    }
}

TEST_F(PurgeRebuildTest, AFolderWithoutRoomForANewFileKeepsTheMarkedRecords) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into any folder";
    }
    const auto path = makeSavedPortfolio("kept.tvq");
    const auto bytes = fileBytes(path);
    ASSERT_EQ(::chmod(folder().c_str(), 0500), 0);
    RecordStore store;
    const bool opened = store.open(path).ok();
    const bool purged = opened && purge(store);
    const std::size_t records = allRecords(store).size();
    (void)store.close();
    ASSERT_EQ(::chmod(folder().c_str(), 0700), 0);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(purged);
    EXPECT_EQ(records, 1u + 3u * kLoans + 1u);
    EXPECT_EQ(fileBytes(path), bytes);
}

// A kept record changed after a clean close by anything but SQLite: the purge refuses the file
// as the check before a first write does, moves nothing and leaves nothing beside it.
TEST_F(PurgeRebuildTest, AKeptRecordOutOfStepWithItsKeysIsRefusedAndNothingMoves) {
    const auto path = makeSavedPortfolio("edited.tvq");
    auto bytes = fileBytes(path);
    // Every version of loan 2 without its name: the live one is no longer what its keys list.
    const std::string title = "Loan 2" + std::string(144, ' ');
    int blanked = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), title.begin(), title.end());
         at != bytes.end(); at = std::search(at, bytes.end(), title.begin(), title.end())) {
        std::fill_n(at, 6, ' ');
        ++blanked;
    }
    ASSERT_GT(blanked, 0);
    testing::writeFileBytes(path, bytes);

    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    bool renumbered = false;
    EXPECT_EQ(store.purgeUnlisted(renumbered, [] { return true; }).error, StoreError::Damaged);
    EXPECT_EQ(store.begin().error, StoreError::Damaged);
    ASSERT_TRUE(store.close().ok());
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

} // namespace
} // namespace quillon
