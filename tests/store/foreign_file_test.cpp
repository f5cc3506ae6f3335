// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not sound portfolios: each is refused with its own clear code, for writing
// and for reading, and stays exactly as it was, with nothing created next to it.
#include "store/sqlite_handle.hpp"
#include "store_fixture.hpp"

#include <functional>
#include <random>

namespace quillon {
namespace {

using testing::fileBytes;
using testing::folderListing;
using testing::writeFileBytes;

// Each helper starts from a portfolio made by the store itself and reads its bytes; the test then
// writes those bytes, cut or changed, under a second name. Making them leaves sound.tvq in the
// folder, so a test that compares folder listings has to remove it first. An ASSERT that fails
// inside a void helper ends only that helper, and the test goes on with whatever file is there.
class ForeignFileTest : public testing::StoreTest {
protected:
    // A sound portfolio's bytes, to cut or to change.
    std::vector<std::uint8_t> soundBytes() { return fileBytes(makePortfolio("sound.tvq", 4)); }

    // A sound portfolio of version 2: one of its loans has a home value.
    std::vector<std::uint8_t> soundVersionTwoBytes() {
        // The portfolio holds a header and 4 loans; the loan added here is the fifth, so the file
        // ends up with 6 records. The checks are EXPECT because ASSERT cannot be used in a
        // function that returns a value. The bytes are read after the close, when this store no
        // longer has the file open.
        const auto path = makePortfolio("sound.tvq", 4);
        RecordStore store;
        HomeValue homeValue;
        homeValue.setUnits(35'000'000);
        EXPECT_TRUE(store.open(path).ok());
        EXPECT_TRUE(store.add(testing::loanVersion(5, 0), homeValue).status.ok());
        EXPECT_TRUE(store.close().ok());
        return fileBytes(path);
    }

    // A sound portfolio changed by SQL run on it with SQLite directly.
    void changedPortfolio(const std::filesystem::path& path, const char* sql) {
        changed(path, soundBytes(), sql);
    }
    void changedVersionTwo(const std::filesystem::path& path, const char* sql) {
        changed(path, soundVersionTwoBytes(), sql);
    }
    void changed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                 const char* sql) {
        writeFileBytes(path, bytes);
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(db.exec(sql), SQLITE_OK) << sqlite3_errmsg(db.get());
    }

    // The portfolio with its records changed by `sql` behind the back of one of its indexes: the
    // index is taken out of the schema, `sql` run, and the index put back as it was.
    void indexOutOfStep(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                        const char* sql) {
        writeFileBytes(path, bytes);
        std::string restore;
        {
            // This connection has a scope of its own because SQLite keeps the schema it has parsed
            // for the life of a connection: one that had already seen the index would go on
            // updating it after its row was gone.
            sqlite::Connection db;
            ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
            sqlite::Statement row;
            // The root page is where the index's tree begins. Deleting only the schema row leaves
            // that tree in the file untouched, where DROP INDEX would free its pages, so the same
            // number can be put back later.
            ASSERT_EQ(row.prepare(db, "SELECT rootpage, sql FROM sqlite_master"
                                      " WHERE name = 'deletekey'"),
                      SQLITE_OK);
            ASSERT_EQ(row.step(), SQLITE_ROW);
            // The values follow the column order of sqlite_master: type, name, table, root page,
            // SQL text. The SQL text goes between single quotes as it is, so the index's
            // definition must not contain one. The statement turns writable_schema on itself,
            // since that setting does not carry over from one connection to the next.
            restore = "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('index', "
                      "'deletekey', 'records', " +
                      std::to_string(row.columnInteger(0)) + ", '" + row.columnText(1) + "')";
            // Both columns have been copied into `restore` by now; finalizing ends the read of
            // sqlite_master before the same connection deletes from it.
            row.finalize();
            ASSERT_EQ(db.exec("PRAGMA writable_schema = ON;"
                              " DELETE FROM sqlite_master WHERE name = 'deletekey'"),
                      SQLITE_OK);
        }
        // Each step gets a new connection, which reads the schema afresh. The first knows nothing
        // of deletekey, so `sql` changes the rows and leaves the index entries alone; the second
        // puts the schema row back over the old tree.
        for (const std::string& step : {std::string(sql), restore}) {
            sqlite::Connection db;
            ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
            ASSERT_EQ(db.exec(step.c_str()), SQLITE_OK) << sqlite3_errmsg(db.get());
        }
        // What the opening's page check sees: nothing wrong.
        sqlite::Connection db;
        // quick_check does not compare index entries with the rows they point to. The "ok"
        // demanded below shows that the mismatch lies beyond the page check, so a refusal of this
        // file has to come from something more.
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
        sqlite::Statement pages;
        ASSERT_EQ(pages.prepare(db, "PRAGMA quick_check"), SQLITE_OK);
        ASSERT_EQ(pages.step(), SQLITE_ROW);
        ASSERT_EQ(pages.columnText(0), "ok");
    }

    // Builds a database from nothing, without the store. The path must be free: SQLITE_OPEN_CREATE
    // opens a file that already exists, and `sql` would then run on top of it.
    void otherDatabase(const std::filesystem::path& path, const char* sql) {
        sqlite::Connection db;
        ASSERT_EQ(db.open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
        ASSERT_EQ(db.exec(sql), SQLITE_OK) << sqlite3_errmsg(db.get());
    }
};

TEST_F(ForeignFileTest, IsRefusedAndLeftAsItWas) {
    struct Case {
        const char* what;
        StoreError expected;
        // Writes the file under test at the path it is given. It runs inside the loop, so each
        // file is made just before it is tried.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"an empty file", StoreError::NotAPortfolio,
         [](const auto& path) { writeFileBytes(path, {}); }},
        {"random bytes", StoreError::NotAPortfolio,
         [](const auto& path) {
             // The fixed seed gives the same 65536 bytes on every run, so a failure can be
             // repeated.
             std::mt19937 random(11);
             std::vector<std::uint8_t> bytes(std::size_t{64} * 1024);
             for (auto& b : bytes) {
                 b = static_cast<std::uint8_t>(random());
             }
             writeFileBytes(path, bytes);
         }},
        {"a text file", StoreError::NotAPortfolio,
         [](const auto& path) {
             const std::string text = "name,rate,years\nHouse,6.5,30\n";
             writeFileBytes(path, {text.begin(), text.end()});
         }},
        {"a portfolio cut inside its header", StoreError::Damaged,
         [this](const auto& path) {
             auto bytes = soundBytes();
             // Bytes 0 to 59 keep SQLite's signature at the start, but the user version begins at
             // byte 60 and the application id at byte 68, so both marks are cut off. The expected
             // answer is still Damaged, not NotAPortfolio.
             bytes.resize(60);
             writeFileBytes(path, bytes);
         }},
        {"a portfolio cut in half", StoreError::Damaged,
         [this](const auto& path) {
             auto bytes = soundBytes();
             // The header still gives the page count of the whole file, twice what is left.
             bytes.resize(bytes.size() / 2);
             writeFileBytes(path, bytes);
         }},
        {"the records' pages overwritten", StoreError::Damaged,
         [this](const auto& path) {
             auto bytes = soundBytes();
             // The first 8192 bytes stay. They take in the 100-byte header and the start of the
             // schema, so the file still looks like a portfolio until its later pages are read.
             std::fill(bytes.begin() + std::ptrdiff_t{4096} * 2, bytes.end(), std::uint8_t{0xA5});
             writeFileBytes(path, bytes);
         }},
        {"another program's database", StoreError::NotAPortfolio,
         [this](const auto& path) {
             otherDatabase(path, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a')");
         }},
        {"our marks on another schema", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // Both marks are set, but `records` lacks columns that other cases here rely on, such
             // as `deleted` and `payment`. The marks alone must not be enough.
             otherDatabase(path,
                           "PRAGMA application_id = 1363955534; PRAGMA user_version = 1;"
                           "CREATE TABLE records (position INTEGER PRIMARY KEY, record BLOB)");
         }},
        {"a newer format version", StoreError::NewerVersion,
         [this](const auto& path) { changedPortfolio(path, "PRAGMA user_version = 5"); }},
        {"a newer format version with the home-value table", StoreError::NewerVersion,
         [this](const auto& path) { changedVersionTwo(path, "PRAGMA user_version = 5"); }},
        {"version 3 without the rate-schedule tables", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // The list keys and the clean-close table go as well, because a file marked version 3
             // that still has them is refused for that alone, as the next case shows. This leaves
             // the absent rate tables as the reason.
             changedVersionTwo(path, "DROP TABLE ratechanges; DROP TABLE rateplans; DROP TABLE "
                                     "listkeys; DROP TABLE cleanclose; PRAGMA user_version = 3");
         }},
        {"version 3 with the tables of version 4", StoreError::NotAPortfolio,
         [this](const auto& path) { changedVersionTwo(path, "PRAGMA user_version = 3"); }},
        {"version 4 without the rate-schedule tables", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // The user version is not touched, so the file still claims the version it was made
             // with.
             changedPortfolio(path, "DROP TABLE ratechanges; DROP TABLE rateplans");
         }},
        {"a rate-change table without its checks", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // The tables are back under the same names, both STRICT, but with no CHECK clause.
             // Finding tables of the right names is therefore not enough to accept the file.
             changedPortfolio(path, "DROP TABLE ratechanges; DROP TABLE rateplans; CREATE TABLE "
                                    "ratechanges (position INTEGER NOT NULL, place INTEGER NOT "
                                    "NULL, period INTEGER NOT NULL, date INTEGER NOT NULL, rate "
                                    "INTEGER NOT NULL, PRIMARY KEY (position, place)) STRICT, "
                                    "WITHOUT ROWID; CREATE TABLE rateplans (position INTEGER "
                                    "PRIMARY KEY) STRICT");
         }},
        {"format version 0", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "PRAGMA user_version = 0"); }},
        {"version 2 without the home-value table", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "PRAGMA user_version = 2"); }},
        {"the home-value table in a version-1 file", StoreError::NotAPortfolio,
         [this](const auto& path) { changedVersionTwo(path, "PRAGMA user_version = 1"); }},
        {"the home-value table dropped from a version-2 file", StoreError::NotAPortfolio,
         [this](const auto& path) { changedVersionTwo(path, "DROP TABLE homevalues"); }},
        {"a home-value table of another shape", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "DROP TABLE homevalues; CREATE TABLE homevalues ("
                                    "position INTEGER PRIMARY KEY, value REAL NOT NULL)");
         }},
        {"a home-value table that is not strict", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // Column names, types and the range check are all spelled out, and only the word
             // STRICT is left off. Without it SQLite would store text in `value` when the text
             // cannot be turned into a number.
             changedPortfolio(path, "DROP TABLE homevalues; CREATE TABLE homevalues ("
                                    "position INTEGER PRIMARY KEY, value INTEGER NOT NULL CHECK "
                                    "(value BETWEEN 1 AND 999999999999999))");
         }},
        {"version 4 without the list keys", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "DROP TABLE listkeys"); }},
        {"version 4 without the mark of a clean close", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "DROP TABLE cleanclose"); }},
        {"list keys of another shape", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "DROP TABLE listkeys; CREATE TABLE listkeys ("
                                    "position INTEGER PRIMARY KEY, titlekey TEXT) STRICT");
         }},
        {"an index on the list keys", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "CREATE INDEX bytitle ON listkeys (titlekey)");
         }},
        {"a home-value table with an extra column", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedVersionTwo(path, "ALTER TABLE homevalues ADD COLUMN note TEXT");
         }},
        {"an index on the home values", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedVersionTwo(path, "CREATE INDEX byvalue ON homevalues (value)");
         }},
        {"a trigger on the home values", StoreError::NotAPortfolio,
         [this](const auto& path) {
             // If such a file were accepted, the first home value stored would delete every
             // record, so it has to be refused before anything is written.
             changedVersionTwo(path, "CREATE TRIGGER wipe AFTER INSERT ON homevalues "
                                     "BEGIN DELETE FROM records; END");
         }},
        {"a home value of 0", StoreError::Damaged,
         [this](const auto& path) {
             changedVersionTwo(path, "PRAGMA ignore_check_constraints = ON;"
                                     "UPDATE homevalues SET value = 0");
         }},
        {"a negative home value", StoreError::Damaged,
         [this](const auto& path) {
             changedVersionTwo(path, "PRAGMA ignore_check_constraints = ON;"
                                     "UPDATE homevalues SET value = -35000000");
         }},
        {"a home value of 16 digits", StoreError::Damaged,
         [this](const auto& path) {
             // One more than 999999999999999, the highest value allowed.
             changedVersionTwo(path, "PRAGMA ignore_check_constraints = ON;"
                                     "UPDATE homevalues SET value = 1000000000000000");
         }},
        {"an extra trigger", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "CREATE TRIGGER wipe AFTER INSERT ON records "
                                    "BEGIN DELETE FROM records; END");
         }},
        {"an extra view", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "CREATE VIEW loans AS SELECT position FROM records");
         }},
        {"an extra index", StoreError::NotAPortfolio,
         [this](const auto& path) {
             changedPortfolio(path, "CREATE INDEX extra ON records (payment, deleted)");
         }},
        {"an extra table", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "CREATE TABLE notes (text TEXT)"); }},
        {"a declared key's index missing", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "DROP INDEX valuekey"); }},
        {"a record of the wrong size", StoreError::Damaged,
         [this](const auto& path) {
             // The schema is unchanged here too: one row holds a blob of 100 zero bytes that the
             // table's check would have turned away.
             changedPortfolio(path, "PRAGMA ignore_check_constraints = ON;"
                                    "UPDATE records SET record = zeroblob(100) WHERE position = 3");
         }},
        {"a file in WAL mode", StoreError::NotAPortfolio,
         [this](const auto& path) { changedPortfolio(path, "PRAGMA journal_mode = WAL"); }},
        // Scans start above position 0: such records were never listed and never purged.
        {"a record at position 0", StoreError::Damaged,
         [this](const auto& path) {
             changedPortfolio(path, "UPDATE records SET position = 0 WHERE position = 3");
         }},
        {"a record at the lowest position", StoreError::Damaged,
         [this](const auto& path) {
             // The lowest value a signed 64-bit integer can hold. A test for rows above that value
             // would pass over this one, so the limits of the range need a case of their own.
             changedPortfolio(path, "UPDATE records SET position = -9223372036854775808"
                                    " WHERE position = 3");
         }},
        // The pages are sound and every record lists; the first deletion fails.
        {"an index entry with a value its row no longer has", StoreError::Damaged,
         [this](const auto& path) {
             // Row 3 is now marked deleted, while its entry in deletekey still carries the earlier
             // value.
             indexOutOfStep(path, soundBytes(),
                            "UPDATE records SET deleted = 1 WHERE position = 3");
         }},
        {"an index entry for a row that is gone", StoreError::Damaged,
         [this](const auto& path) {
             // Row 3 is gone, but deletekey still has an entry that points to it.
             indexOutOfStep(path, soundBytes(), "DELETE FROM records WHERE position = 3");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = file("foreign.tvq");
        c.make(path);
        // Only some cases create this file; removing one that does not exist is no error. It goes
        // before the listing is taken, so that the listing shows just what the case itself made.
        std::filesystem::remove(file("sound.tvq"));
        const auto before = fileBytes(path);
        const auto listing = folderListing(folder());

        // One store is used for both openings, so a refused open must also leave it closed and
        // ready for another try. The copy has to be refused with the same code as the openings.
        RecordStore store;
        EXPECT_EQ(store.open(path).error, c.expected);
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(store.openReadOnly(path).error, c.expected);
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(RecordStore::copyFile(path, file("copy.tvq")).error, c.expected);

        // Compared once after all three attempts. A changed byte, a journal, a temporary file or a
        // copy.tvq left by any of them shows up here.
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(folderListing(folder()), listing);
        // The next case uses the same name, and otherDatabase would open a leftover file instead
        // of creating a new one.
        std::filesystem::remove(path);
    }
}

// The header is looked at before SQLite reads anything, but the same marks are checked
// again through SQLite; a sound portfolio of either version passes both.
TEST_F(ForeignFileTest, ASoundPortfolioOpensBothWays) {
    for (const bool versionTwo : {false, true}) {
        SCOPED_TRACE(versionTwo ? "version 2" : "version 1");
        const auto path = file("opened.tvq");
        writeFileBytes(path, versionTwo ? soundVersionTwoBytes() : soundBytes());
        const auto before = fileBytes(path);
        // The header and 4 loans make 5; the loan with the home value makes 6.
        const std::size_t records = versionTwo ? 6 : 5;
        RecordStore store;
        ASSERT_TRUE(store.openReadOnly(path).ok());
        EXPECT_EQ(testing::allRecords(store).size(), records);
        ASSERT_TRUE(store.close().ok());
        // The bytes are compared after the read-only opening, before the store is opened for
        // writing.
        EXPECT_EQ(fileBytes(path), before);
        ASSERT_TRUE(store.open(path).ok());
        EXPECT_EQ(testing::allRecords(store).size(), records);
        ASSERT_TRUE(store.close().ok());
        std::filesystem::remove(file("sound.tvq"));
    }
}

// The example portfolio with one byte of a row id changed (0x05 to 0x03): the header, the
// schema and the size are sound, but a scan in position order went 1, 3, 4, 3, 4, ... for ever.
const std::filesystem::path kDamagedRowId =
    std::filesystem::path(__FILE__).parent_path() / "data" / "damaged-rowid.tvq";
// Counted from the start of the file. It fits this one data file only and has to change together
// with it.
constexpr std::size_t kDamagedRowIdOffset = 178'672;
// SQLite's change counter takes the four bytes from here, highest byte first, so its lowest byte
// is at offset 27.
constexpr std::size_t kChangeCounterOffset = 24;

TEST_F(ForeignFileTest, AWrongRowIdIsRefusedAtOpening) {
    const auto path = file("damaged.tvq");
    // The test works on a copy because it also opens the file for writing, and the data file
    // belongs to the source tree.
    std::filesystem::copy_file(kDamagedRowId, path);
    const auto before = fileBytes(path);
    // Makes sure the data file still has the changed byte where the offset says; `at` throws if
    // the file is too short to reach it.
    ASSERT_EQ(before.at(kDamagedRowIdOffset), 0x03);
    const auto listing = folderListing(folder());

    RecordStore store;
    EXPECT_EQ(store.open(path).error, StoreError::Damaged);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.openReadOnly(path).error, StoreError::Damaged);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(RecordStore::copyFile(path, file("copy.tvq")).error, StoreError::Damaged);

    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(folderListing(folder()), listing);
}

// The same damage done to the file after it was opened: the scan stops with Damaged at the
// position that does not increase instead of going round.
TEST_F(ForeignFileTest, AScanRefusesAPositionThatDoesNotIncrease) {
    const auto path = file("damaged-later.tvq");
    auto bytes = fileBytes(kDamagedRowId);
    bytes.at(kDamagedRowIdOffset) = 0x05; // the sound example
    writeFileBytes(path, bytes);

    RecordStore store;
    // The opening has to succeed, so the file is whole at this point; the damage is written while
    // the store has it open.
    ASSERT_TRUE(store.openReadOnly(path).ok());
    // One byte of a row id changed, and the change counter moved on so that SQLite reads the
    // pages again rather than trust its cache.
    bytes.at(kDamagedRowIdOffset) = 0x03;
    // Raises the lowest byte of the counter by one. From 0xFF the cast wraps it to 0x00, which
    // serves as well, since SQLite looks only for a difference from the value it remembers.
    bytes.at(kChangeCounterOffset + 3) =
        static_cast<std::uint8_t>(bytes[kChangeCounterOffset + 3] + 1);
    writeFileBytes(path, bytes);

    std::vector<RecordPosition> positions;
    LoanRecord record;
    StoreStatus status;
    // The failing read is meant to end the loop. The limit of 100 keeps a scan that goes round
    // from hanging the test; the status is then still ok, and the check for Damaged fails.
    while ((status = store.readNext(record)).ok() && positions.size() < 100) {
        positions.push_back(store.currentPosition());
    }
    EXPECT_EQ(status.error, StoreError::Damaged);
    // The row that should follow 4 now calls itself 3. As 3 is not greater than 4, the scan stops
    // there and the row is never handed out.
    EXPECT_EQ(positions, (std::vector<RecordPosition>{1, 2, 3, 4})); // then 3 again
    // The failed read leaves no record current, not even the last good one at position 4.
    EXPECT_EQ(store.currentPosition(), 0);
    EXPECT_EQ(fileBytes(path), bytes);
}

} // namespace
} // namespace quillon
