// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio behind the main window, driven as the window drives it, on real portfolio
// files in a temporary folder: start-up choice, opening and purging, the list, and the loan
// commands with their pending adds, versioned saves and failures.
#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "doubles/recording_message_box.hpp"
#include "fixtures/file_modes_binding.hpp"
#include "fixtures/file_size_limit.hpp"
#include "fixtures/read_only_mount.hpp"
#include "fixtures/temporary_config_home.hpp"
#include "fixtures/temporary_data_home.hpp"
#include "fixtures/temporary_folder.hpp"
#include "portfolio/portfolio_controller.hpp"
#include "portfolio/recent_portfolios.hpp"
#include "store/portfolio_backups.hpp"
#include "store/profile_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Records what the controller tells its window.
class RecordingView final : public PortfolioView {
public:
    void listChanged() override { ++listChanges; }
    void choiceChanged(int n) override { choices.push_back(n); }
    void setReadOnly(bool on) override { readOnly = on; }
    void setAddCopyEnabled(bool on) override { addCopyEnabled = on; }
    void setSaveEnabled(bool on) override { saveEnabled = on; }
    void setLoanCommandsEnabled(bool on) override { loanCommandsEnabled = on; }
    void focusList() override { focused.push_back("list"); }
    void focusTitle() override { focused.push_back("title"); }
    void redrawLoanFields() override { ++redraws; }
    void showResults() override { ++resultShows; }
    void setCaption(const std::string& text) override { caption = text; }
    void placeControls() override { ++placements; }
    void showAddHint() override { ++addHints; }

    int listChanges = 0;
    std::vector<int> choices;
    bool readOnly = false;
    bool addCopyEnabled = false;
    bool saveEnabled = false;
    bool loanCommandsEnabled = false;
    std::vector<std::string> focused;
    int redraws = 0;
    int resultShows = 0;
    std::string caption;
    int placements = 0;
    int addHints = 0;
};

Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

void writeJunk(const fs::path& path) {
    std::ofstream junk(path, std::ios::binary);
    junk << "not a portfolio at all";
}

// Every record of a portfolio file, in physical order, read without changing it.
std::vector<LoanRecord> recordsIn(const fs::path& path) {
    RecordStore store;
    EXPECT_TRUE(store.openReadOnly(path).ok()) << path;
    std::vector<LoanRecord> records;
    LoanRecord record;
    while (store.readNext(record).ok()) {
        records.push_back(record);
    }
    return records;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Another program holds a write transaction on the portfolio while this lives.
class WriteLockedByAnotherProgram {
public:
    explicit WriteLockedByAnotherProgram(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("cannot lock " + path.string());
        }
    }
    ~WriteLockedByAnotherProgram() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLockedByAnotherProgram(const WriteLockedByAnotherProgram&) = delete;
    WriteLockedByAnotherProgram& operator=(const WriteLockedByAnotherProgram&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// The commands that work on the loan shown, buttons and menu items.
const char* const kReadOnlySentence =
    "This portfolio is opened read-only: changes cannot be saved.";

std::size_t liveLoans(const fs::path& path) {
    std::size_t live = 0;
    const auto records = recordsIn(path);
    for (std::size_t i = 1; i < records.size(); ++i) {
        live += records[i].deleted() == 0 && !isBlank(records[i].title()) ? 1u : 0u;
    }
    return live;
}

class PortfolioControllerTest : public ::testing::Test {
protected:
    // A fresh program run on the same folder and profile.
    void restart() {
        controller_.reset();
        view = RecordingView();
        controller_ = std::make_unique<PortfolioController>(clock, messages, view);
    }
    bool startUp() {
        restart();
        const bool created = controller().choosePortfolioAtStartup();
        controller().showStartupPortfolio();
        return created;
    }
    PortfolioController& controller() { return *controller_; }
    // The loan shown: typed into as the window's fields do, read as they show it.
    LoanSession& loan() { return controller_->session(); }
    const LoanRecord& mov() const { return controller_->session().record(); }
    const WorkingStorage& work() const { return controller_->session().work(); }
    const PortfolioState& state() const { return controller_->state(); }

    // The user adds a loan, types its fields and chooses Calculate.
    void addLoan(const std::string& name, const char* amount, const char* rate, int term) {
        controller().addCommand();
        loan().setTitle(name);
        ASSERT_TRUE(loan().setAmount(dec(amount)));
        ASSERT_TRUE(loan().setAnnualRate(dec(rate)));
        loan().setTermYears(static_cast<std::int16_t>(term));
        loan().setFirstPaymentDate(date(1, 1, 2020, 2026));
        controller().saveCommand();
    }
    std::vector<std::string> listedKeys() const {
        std::vector<std::string> keys;
        for (const auto& entry : controller_->state().loans.entries()) {
            keys.emplace_back(trimmedRight(entry.titleKey));
        }
        return keys;
    }
    fs::path file(const std::string& name) const { return folder_.path() / name; }

    testing::TemporaryConfigHome configHome;
    testing::TemporaryDataHome dataHome;
    FixedClock clock{{2026, 12, 20, 10, 30, 0, 0}};
    testing::RecordingMessageBox messages;
    RecordingView view;

private:
    testing::TemporaryFolder folder_{"quillon-portfolio"};
    testing::CurrentFolder inFolder_{folder_.path()};
    std::unique_ptr<PortfolioController> controller_ =
        std::make_unique<PortfolioController>(clock, messages, view);
};

TEST_F(PortfolioControllerTest, FirstStartCreatesNewfileAndTheNextReopensIt) {
    EXPECT_TRUE(startUp());
    EXPECT_TRUE(fs::exists(file("Newfile.tvq")));
    EXPECT_EQ(view.caption, padded("Quillon", 50) + " (" + file("Newfile.tvq").string() + ")");
    EXPECT_TRUE(state().loans.empty());
    // Only the header, stamped with the creation time.
    const auto records = recordsIn(file("Newfile.tvq"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].createdDate(), date(12, 20, 2026, 2026));
    EXPECT_EQ(records[0].changed(), records[0].created());
    EXPECT_TRUE(isBlank(records[0].title()));

    addLoan("House", "200000", "6.5", 30);
    EXPECT_FALSE(startUp());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PortfolioControllerTest, ExistingNewfileIsOpenedNeverReplaced) {
    startUp();
    addLoan("Cabin", "90000", "7", 15);
    // The remembered name is gone, the loans are not.
    setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "");
    EXPECT_FALSE(startUp());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"Cabin (7)"});
}

TEST_F(PortfolioControllerTest, ExampleIsChosenWhenNothingIsRemembered) {
    ASSERT_TRUE(
        RecordStore::create(file("Example.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    EXPECT_FALSE(startUp());
    EXPECT_EQ(state().portfolioFile, file("Example.tvq").string());
    EXPECT_FALSE(fs::exists(file("Newfile.tvq")));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Example.tvq");
}

TEST_F(PortfolioControllerTest, SavesAreVersionsUntilTheNextOpening) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().saveCommand();
    // Header, two superseded versions and the live one.
    auto records = recordsIn(file("Newfile.tvq"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].deleted(), 1); // the add, pending until the first save
    EXPECT_EQ(records[2].deleted(), 1);
    EXPECT_EQ(records[3].deleted(), 0);
    EXPECT_EQ(trimmedRight(records[3].titleKey()), "House (6.5)");
    EXPECT_EQ(trimmedRight(records[3].rateKey()), "6.5 (House)");
    // Every version keeps the loan's creation stamp.
    EXPECT_EQ(records[3].created(), records[1].created());

    startUp();
    records = recordsIn(file("Newfile.tvq"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(isBlank(records[0].title()));
    EXPECT_EQ(trimmedRight(records[1].title()), "House");
    // The loan shown is computed.
    EXPECT_EQ(work().payment.value(), dec("1264.14"));
}

TEST_F(PortfolioControllerTest, PendingAddWithoutANameIsDiscarded) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().addCommand();
    EXPECT_EQ(state().loans.size(), 2);
    EXPECT_NE(state().pendingAdd, 0);
    EXPECT_FALSE(view.addCopyEnabled);
    EXPECT_FALSE(view.addCopyEnabled);
    // The name entry got the focus, which marks the loan as changed.
    EXPECT_EQ(view.focused.back(), "title");
    EXPECT_TRUE(state().recordChanged);

    controller().saveCommand();
    EXPECT_EQ(state().pendingAdd, 0);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_TRUE(view.addCopyEnabled);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 3u); // header, House's two records

    // Choosing another loan while the pending one has no name discards it silently too.
    controller().addCommand();
    controller().selectionChanged(1);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    EXPECT_TRUE(messages.shown().empty());
}

// The loan shown was discarded: choosing another loan shows it, and nothing is saved or said.
TEST_F(PortfolioControllerTest, ChoosingALoanAfterDeletingAPendingOne) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    controller().addCommand();
    loan().setTitle("Pending");
    controller().deleteCommand(); // Enter takes the default, Cancel: nothing is deleted
    ASSERT_NE(state().pendingAdd, 0);
    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_EQ(state().pendingAdd, 0);
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    // As after deleting a stored loan, the loan now at the choice is shown; a Save then stores
    // that loan, not the discarded one ("Can't Get Element" before).
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    EXPECT_EQ(state().choice, 2);
    const std::size_t shown = messages.shown().size();
    controller().saveCommand();
    EXPECT_EQ(messages.shown().size(), shown);
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    const auto records = recordsIn(file("Newfile.tvq")).size();
    controller().selectionChanged(2);
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    EXPECT_EQ(state().choice, 2);
    EXPECT_EQ(messages.shown().size(), shown);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), records);
}

TEST_F(PortfolioControllerTest, NamedPendingLoanIsSavedWhenAnotherIsChosen) {
    startUp();
    addLoan("Zebra", "100000", "5", 10);
    controller().addCommand();
    loan().setTitle("Apple");
    ASSERT_TRUE(loan().setAmount(dec("50000")));
    loan().setTermYears(5);
    controller().selectionChanged(1); // Zebra
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Apple (0)", "Zebra (5)"}));
    EXPECT_EQ(trimmedRight(mov().title()), "Zebra");
    EXPECT_EQ(state().choice, 2);
}

TEST_F(PortfolioControllerTest, DuplicateKeepsEveryFieldWithANewCreationStamp) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    ASSERT_TRUE(loan().setPmi(dec("85.5"))); // an unsaved edit travels with the copy
    const LoanRecord original = mov();
    clock.set({2026, 12, 21, 9, 0, 0, 0});
    controller().duplicateCommand();
    EXPECT_EQ(mov().pmi(), dec("85.5"));
    EXPECT_EQ(mov().title(), original.title());
    EXPECT_EQ(mov().pmtArrayUnits(360), original.pmtArrayUnits(360));
    EXPECT_EQ(mov().createdDate(), date(12, 21, 2026, 2026));
    EXPECT_NE(mov().created(), original.created());
    // While the copy is pending no second add can start.
    EXPECT_FALSE(view.addCopyEnabled);

    // Saved under its original's name with a new term, the copy is the loan shown.
    loan().setTermYears(20);
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"House (6.5)", "House (6.5)"}));
    EXPECT_EQ(state().choice, 2);
    EXPECT_EQ(mov().termYears(), 20);
    EXPECT_EQ(mov().createdDate(), date(12, 21, 2026, 2026));
    EXPECT_TRUE(view.addCopyEnabled);
    // Choosing the original shows it unchanged, and choosing the copy again shows the copy.
    controller().selectionChanged(1);
    EXPECT_EQ(mov().termYears(), 30);
    controller().fieldEntered();
    controller().selectionChanged(2);
    EXPECT_EQ(mov().termYears(), 20);
}

// A loan's rate schedule is an input like the others: a change of it alone is a change to save,
// it is stored with the loan and read back with it, Duplicate takes it along, ADD and a loan
// added from another (a refinance) start without one, and Revert Loan brings back the stored one.
TEST_F(PortfolioControllerTest, TheRateScheduleTravelsWithItsLoan) {
    startUp();
    addLoan("Reset", "300000", "6", 30);
    AnnualRate eight;
    eight.setUnits(8'000);
    const RateSchedule schedule{.changes = {{.period = 61, .date = 0, .rate = eight}}, .plan = {}};
    loan().setRateSchedule(schedule);
    controller().markChanged();
    EXPECT_TRUE(controller().hasUnsavedChanges());
    controller().saveCommand();
    EXPECT_FALSE(controller().hasUnsavedChanges());
    controller().selectionChanged(1);
    EXPECT_EQ(loan().rateSchedule(), schedule);
    // 300 payments at 8 % of the 279,163.18 owed after payment 60 at 6 %: 2,154.63.
    EXPECT_EQ(mov().pmtArrayUnits(61), 215'463);

    loan().setRateSchedule({});
    controller().markChanged();
    EXPECT_TRUE(controller().hasUnsavedChanges());
    controller().revertCommand();
    EXPECT_EQ(loan().rateSchedule(), schedule);

    controller().duplicateCommand();
    EXPECT_EQ(loan().rateSchedule(), schedule);
    loan().setTitle("Reset copy");
    controller().saveCommand();
    EXPECT_EQ(loan().rateSchedule(), schedule);

    const LoanRecord shown = mov();
    LoanRecord other = shown;
    other.setTitle("Fixed");
    controller().addLoanCommand(other, HomeValue{});
    EXPECT_TRUE(sameText(mov().title(), "Fixed"));
    EXPECT_TRUE(loan().rateSchedule().empty());
    controller().addCommand();
    EXPECT_TRUE(loan().rateSchedule().empty());
}

TEST_F(PortfolioControllerTest, KeysForRateZeroAndLongNames) {
    startUp();
    addLoan("Gift from Grandma", "10000", "0", 5);
    EXPECT_EQ(trimmedRight(mov().titleKey()), "Gift from Grandma (0)");
    EXPECT_TRUE(isBlank(mov().rateKey()));
    const std::string longName(60, 'L');
    addLoan(longName + "1", "10000", "5", 5);
    addLoan(longName + "2", "20000", "5", 5);
    // Cut to 50 characters the two keys are equal; the loan just saved is the one shown.
    EXPECT_EQ(mov().titleKey(), std::string(50, 'L'));
    EXPECT_EQ(state().choice, 3);
    EXPECT_EQ(trimmedRight(mov().title()), longName + "2");
}

TEST_F(PortfolioControllerTest, NamelessAndMarkedRecordsLeaveAtReopening) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    // The name emptied and saved: still listed until the portfolio is reopened.
    loan().setTitle("");
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{" (7)", "House (6.5)"}));
    controller().addCommand(); // left pending at exit
    startUp();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 2u);
}

// Another program moved a loan to the last record position there is: no loan could be added
// any more ("Disk full" was all the program said). The opening gives the positions back.
TEST_F(PortfolioControllerTest, APortfolioOutOfPositionsGetsThemBackAtItsOpening) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    controller().closePortfolio();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file("Newfile.tvq").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "UPDATE records SET position = 9223372036854775807"
                               " WHERE position = (SELECT max(position) FROM records)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    startUp();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    addLoan("Barn", "50000", "4", 10);
    EXPECT_TRUE(messages.shown().empty()) << messages.last().title << ": " << messages.last().text;
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Barn (4)", "Cabin (7)", "House (6.5)"}));
    const auto records = recordsIn(file("Newfile.tvq"));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(trimmedRight(records.back().title()), "Barn");
}

// The opening's purge takes the home values of the records it removes, and those another
// program left without their record; the live loan keeps its own.
TEST_F(PortfolioControllerTest, HomeValuesLeaveWithTheirRecordsAtReopening) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    restart(); // the portfolio is closed
    const fs::path path = file("Newfile.tvq");
    HomeValue homeValue;
    homeValue.setUnits(25'000'000);
    RecordPosition kept = 0;
    RecordPosition stray = 0;
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        LoanRecord record;
        RecordPosition house = 0;
        while (store.readNext(record).ok()) {
            if (record.deleted() == 0 && trimmedRight(record.title()) == "House") {
                house = store.currentPosition();
            }
        }
        ASSERT_NE(house, 0);
        ASSERT_TRUE(store.read(house, record).ok());
        // Saved with a home value, and once more as a pending add left at exit.
        ASSERT_TRUE(store.begin().ok());
        record.setDeleted(1);
        ASSERT_TRUE(store.rewrite(record).ok());
        ASSERT_TRUE(store.add(record, homeValue).status.ok());
        record.setDeleted(0);
        const AddResult live = store.add(record, homeValue);
        ASSERT_TRUE(live.status.ok());
        ASSERT_TRUE(store.commit().ok());
        kept = live.position;
        stray = kept + 10;
        ASSERT_TRUE(store.close().ok());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string insert =
            "INSERT INTO homevalues VALUES (" + std::to_string(stray) + ", 12345)";
        EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    startUp();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    EXPECT_EQ(recordsIn(path).size(), 3u);
    RecordStore store;
    ASSERT_TRUE(store.openReadOnly(path).ok());
    HomeValue read;
    ASSERT_TRUE(store.readHomeValue(kept, read).ok());
    EXPECT_EQ(read.units(), 25'000'000);
    ASSERT_TRUE(store.close().ok());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT position FROM homevalues", -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<RecordPosition> positions;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        positions.push_back(sqlite3_column_int64(rows, 0));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(positions, std::vector<RecordPosition>{kept});
}

TEST_F(PortfolioControllerTest, CalculateOnAnEmptyPortfolioSaysCantGetElement) {
    startUp();
    const auto before = fs::file_size(file("Newfile.tvq"));
    controller().saveCommand();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, "Can't Get Element");
    EXPECT_EQ(messages.last().text.substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(fs::file_size(file("Newfile.tvq")), before);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 1u);
}

TEST_F(PortfolioControllerTest, FieldsOfAnEmptyPortfolioShowTheAddHint) {
    startUp();
    controller().fieldEntered();
    controller().payCycleTouched();
    EXPECT_EQ(view.addHints, 2);
    EXPECT_FALSE(state().recordChanged);
}

TEST_F(PortfolioControllerTest, DeleteAsksFirst) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    messages.answer({button::cancel});
    controller().deleteCommand();
    EXPECT_EQ(messages.last().title, "Confirm Delete");
    EXPECT_EQ(messages.last().defaultButton, button::cancel);
    EXPECT_EQ(state().loans.size(), 2);

    // Cabin is shown (first in order); deleting it shows the loan now at the choice.
    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    EXPECT_EQ(view.focused.back(), "list");

    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_TRUE(state().loans.empty());
    // Nothing of the deleted loan stays on screen.
    EXPECT_TRUE(isBlank(mov().title()));
    EXPECT_TRUE(work().payment.value().isZero());
    startUp();
    EXPECT_TRUE(state().loans.empty());
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 1u);
}

// Edited payments of a loan survive showing another loan with an earlier payoff period.
TEST_F(PortfolioControllerTest, OldPayoffBelongsToTheLoanShown) {
    startUp();
    addLoan("Short", "50000", "6", 10);   // payoff period 120
    addLoan("Long", "200000", "6.5", 30); // shown: payoff 360
    // A payment editor keeps 100.00 in period 200.
    LoanRecord edited = mov();
    ASSERT_TRUE(edited.setPmtArray(200, dec("100")));
    loan().keepEditedPayments(editedPaymentsOf(edited));
    controller().saveEditedPayments();
    ASSERT_EQ(mov().pmtArray(200), dec("100"));
    controller().selectionChanged(2); // Short
    ASSERT_EQ(trimmedRight(mov().title()), "Short");
    controller().selectionChanged(1); // Long again
    ASSERT_EQ(trimmedRight(mov().title()), "Long");
    EXPECT_EQ(mov().pmtArray(200), dec("100"));
    EXPECT_EQ(mov().paymentChanged(), 1);
}

TEST_F(PortfolioControllerTest, TouchedLoanIsSavedBeforeAnotherIsShown) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    const auto before = recordsIn(file("Newfile.tvq")).size();
    controller().fieldEntered(); // tabbing into the name, typing nothing
    controller().selectionChanged(2);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), before + 1);
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    // A PMI typed without touching a loan field is lost when another loan is chosen.
    ASSERT_TRUE(loan().setPmi(dec("80")));
    controller().selectionChanged(1);
    controller().selectionChanged(2);
    EXPECT_TRUE(mov().pmi().isZero());
    // With Calculate it is kept.
    ASSERT_TRUE(loan().setPmi(dec("80")));
    controller().saveCommand();
    controller().selectionChanged(1);
    controller().selectionChanged(2);
    EXPECT_EQ(mov().pmi(), dec("80"));
}

// The store's damaged example. __FILE__ may be relative to the build folder, which a test
// leaves for a folder of its own: the path is made absolute before any test runs.
const fs::path kDamagedRowId = fs::absolute(fs::path(__FILE__).parent_path().parent_path() /
                                            "store" / "data" / "damaged-rowid.tvq");

// Opening a file that is not a portfolio, a damaged one, one locked by another program or
// one that is missing reports it; the portfolio that was open stays open, shown and
// remembered, its pending add included.
TEST_F(PortfolioControllerTest, AFailedOpenKeepsThePortfolioThatWasOpen) {
    writeJunk(file("junk.tvq"));
    fs::copy_file(kDamagedRowId, file("damaged.tvq"));
    const std::string damaged = bytesOf(file("damaged.tvq"));
    ASSERT_TRUE(RecordStore::create(file("held.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    RecordStore otherProgram;
    ASSERT_TRUE(otherProgram.open(file("held.tvq")).ok());
    const auto junkBefore = fs::file_size(file("junk.tvq"));
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().addCommand();
    loan().setTitle("Pending");
    const std::string caption = view.caption;
    const RecordPosition pending = state().pendingAdd;

    for (const char* name : {"junk.tvq", "damaged.tvq", "held.tvq", "missing.tvq"}) {
        SCOPED_TRACE(name);
        const std::size_t shown = messages.shown().size();
        controller().openPortfolio(name);
        ASSERT_EQ(messages.shown().size(), shown + 1);
        EXPECT_EQ(messages.last().title, "Can't Open Quillon File");
        EXPECT_NE(messages.last().text.find(file(name).string()), std::string::npos);
        EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
        EXPECT_EQ(view.caption, caption);
        EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Newfile.tvq");
        EXPECT_EQ(listedKeys(), (std::vector<std::string>{"House (6.5)", ""}));
        EXPECT_EQ(state().pendingAdd, pending);
        EXPECT_EQ(trimmedRight(mov().title()), "Pending");
    }
    EXPECT_EQ(fs::file_size(file("junk.tvq")), junkBefore);
    EXPECT_EQ(bytesOf(file("damaged.tvq")), damaged);
    EXPECT_FALSE(fs::exists(file("missing.tvq")));
    // The portfolio still works: the pending loan is saved into it.
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"House (6.5)", "Pending (0)"}));
    EXPECT_EQ(liveLoans(file("Newfile.tvq")), 2u);
}

TEST_F(PortfolioControllerTest, SaveAsSwitchesToTheCopy) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    fs::create_directory(file("sub"));
    controller().savePortfolioAs("sub/copy.tvq");
    EXPECT_EQ(state().portfolioFile, file("sub/copy.tvq").string());
    EXPECT_NE(view.caption.find(file("sub/copy.tvq").string()), std::string::npos);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    // The open portfolio is held by its absolute path: a change of folder does not matter.
    fs::current_path(file("sub"));
    startUp();
    EXPECT_EQ(state().portfolioFile, file("sub/copy.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
}

TEST_F(PortfolioControllerTest, FailedSaveAsKeepsThePortfolioOpen) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().savePortfolioAs("no/such/folder/copy.tvq");
    EXPECT_EQ(messages.last().title, "Can't Copy Quillon");
    EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_TRUE(controller().store().isOpen());
}

TEST_F(PortfolioControllerTest, NewAndSaveAsNeverReplaceAnOpenPortfolio) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().newPortfolio("Newfile.tvq");
    EXPECT_NE(messages.last().text.find("is the portfolio that is open"), std::string::npos);
    controller().savePortfolioAs(file("Newfile.tvq").string());
    EXPECT_NE(messages.last().text.find("is the portfolio that is open"), std::string::npos);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});

    ASSERT_TRUE(RecordStore::create(file("other.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    RecordStore otherProgram;
    ASSERT_TRUE(otherProgram.open(file("other.tvq")).ok());
    controller().newPortfolio("other.tvq");
    EXPECT_NE(messages.last().text.find("open in another program"), std::string::npos);
    controller().savePortfolioAs("other.tvq");
    EXPECT_NE(messages.last().text.find("open in another program"), std::string::npos);
    EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
}

TEST_F(PortfolioControllerTest, NewPortfolioStartsEmpty) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().newPortfolio("second.tvq");
    EXPECT_EQ(state().portfolioFile, file("second.tvq").string());
    EXPECT_TRUE(state().loans.empty());
    EXPECT_TRUE(isBlank(mov().title()));
    EXPECT_TRUE(work().payment.value().isZero());
    EXPECT_EQ(recordsIn(file("second.tvq")).size(), 1u);
}

// A disk that fills between making the file and adding its header record leaves no portfolio
// without a header: the name stays free, and the open portfolio stays open.
TEST_F(PortfolioControllerTest, NewPortfolioAppearsWithItsHeaderOrNotAtAll) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    ASSERT_TRUE(
        RecordStore::create(file("schema.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    const auto schemaOnly = fs::file_size(file("schema.tvq"));
    {
        // Room for the schema, not for the header's 13,769 bytes.
        const testing::FileSizeLimit limit(schemaOnly + 4096);
        controller().newPortfolio("second.tvq");
    }
    EXPECT_EQ(messages.last().title, "Can't Add First Record");
    EXPECT_FALSE(fs::exists(file("second.tvq")));
    EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});

    controller().newPortfolio("second.tvq");
    EXPECT_EQ(recordsIn(file("second.tvq")).size(), 1u);
}

TEST_F(PortfolioControllerTest, FailedSaveKeepsTheEditsAndTheListEntry) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    loan().setTitle("Renamed");
    {
        // Another program's write lock on the database makes the save's transaction fail.
        WriteLockedByAnotherProgram otherProgram(file("Newfile.tvq"));
        controller().saveCommand();
    }
    EXPECT_EQ(messages.last().title, "Can't Save Quillon File");
    EXPECT_EQ(trimmedRight(mov().title()), "Renamed");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    // Once the file is free again the same save goes through.
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"Renamed (6.5)"});
}

// A full disk refuses a save at its commit, after the stored version was marked and the new
// one added: the commit's rollback takes both back. The edits and the list stay as they were,
// and once there is room the next save stores them (the store must not be left on the new
// version that the rollback took back, or that save finds no record to mark).
TEST_F(PortfolioControllerTest, ASaveWhoseCommitFailsKeepsTheEditsAndTheNextSaveStoresThem) {
    startUp();
    for (const char* name : {"Boat", "Cabin", "House"}) {
        addLoan(name, "200000", "6.5", 30);
    }
    ASSERT_EQ(trimmedRight(mov().title()), "House");
    const fs::path portfolio = file("Newfile.tvq");
    const std::vector<std::string> listed = {"Boat (6.5)", "Cabin (6.5)", "House (6.5)"};

    // By the Save command, and by choosing another loan, which saves the loan shown first.
    const std::function<void()> saves[] = {[this] { controller().saveCommand(); },
                                           [this] { controller().selectionChanged(1); }};
    for (const auto& save : saves) {
        const std::string before = bytesOf(portfolio);
        const int choice = state().choice;
        loan().setTitle("Renamed");
        controller().markChanged();
        {
            // Room for the journal of the save, none for the file to grow by the new version.
            const testing::FileSizeLimit full(fs::file_size(portfolio));
            save();
        }
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().title, "Can't Save Quillon File");
        EXPECT_EQ(trimmedRight(mov().title()), "Renamed");
        EXPECT_TRUE(state().recordChanged);
        EXPECT_EQ(listedKeys(), listed);
        EXPECT_EQ(state().choice, choice);
        EXPECT_EQ(bytesOf(portfolio), before);

        const std::size_t messagesBefore = messages.shown().size();
        save();
        EXPECT_EQ(messages.shown().size(), messagesBefore);
        EXPECT_EQ(listedKeys(),
                  (std::vector<std::string>{"Boat (6.5)", "Cabin (6.5)", "Renamed (6.5)"}));
        EXPECT_EQ(liveLoans(portfolio), 3u);
        // Back to the loan as it was, for the next way of saving.
        controller().selectionChanged(3);
        loan().setTitle("House");
        controller().saveCommand();
        ASSERT_EQ(listedKeys(), listed);
    }
    startUp();
    EXPECT_EQ(listedKeys(), listed);
    EXPECT_EQ(recordsIn(portfolio).size(), 4u);
}

// The other commands that write, each refused by a full disk where it writes: the new loan and
// the copy at their add, the deletion at its mark, Save As in its copy. Each says so, and the
// list, the loan shown and the open portfolio stay as they were; once there is room the same
// command goes through.
TEST_F(PortfolioControllerTest, ACommandWhoseWriteFailsChangesNothingAndWorksOnceThereIsRoom) {
    struct Case {
        const char* what;
        // The file may not grow (its size), or not be written past the start of the last loan
        // stored, whose version the deletion marks and which the copy must write.
        bool limitAtLastLoan;
        std::function<void()> command;
        const char* title;
        // What the command did once there was room.
        std::function<void()> expectDone;
    };
    const Case cases[] = {
        {"Add", false, [this] { controller().addCommand(); }, "Can't Add Quillon Record",
         [this] {
             EXPECT_NE(state().pendingAdd, 0);
             EXPECT_EQ(state().loans.size(), 4);
             EXPECT_TRUE(isBlank(mov().title()));
         }},
        {"Duplicate", false, [this] { controller().duplicateCommand(); },
         "Can't Add Quillon Record",
         [this] {
             EXPECT_NE(state().pendingAdd, 0);
             EXPECT_EQ(state().loans.size(), 4);
             EXPECT_EQ(trimmedRight(mov().title()), "House");
         }},
        {"Delete", true,
         [this] {
             messages.answer({button::ok});
             controller().deleteCommand();
         },
         "Can't Delete Saved Record",
         [this] {
             EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Boat (6.5)", "Cabin (6.5)"}));
         }},
        {"Save As", true, [this] { controller().savePortfolioAs("copy.tvq"); },
         "Can't Copy Quillon",
         [this] {
             EXPECT_EQ(state().portfolioFile, file("copy.tvq").string());
             EXPECT_EQ(liveLoans(file("copy.tvq")), 3u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".tvq";
        controller().newPortfolio(name);
        ASSERT_EQ(state().portfolioFile, file(name).string());
        addLoan("Boat", "200000", "6.5", 30);
        addLoan("Cabin", "200000", "6.5", 30);
        const auto lastLoanStart = fs::file_size(file(name));
        addLoan("House", "200000", "6.5", 30);
        ASSERT_EQ(trimmedRight(mov().title()), "House");
        const std::vector<std::string> listed = listedKeys();
        const auto failures = [&, before = messages.shown().size()] {
            return std::count_if(messages.shown().begin() + static_cast<std::ptrdiff_t>(before),
                                 messages.shown().end(),
                                 [&](const auto& message) { return message.title == c.title; });
        };
        {
            const testing::FileSizeLimit full(c.limitAtLastLoan ? lastLoanStart
                                                                : fs::file_size(file(name)));
            c.command();
        }
        EXPECT_EQ(failures(), 1);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(listedKeys(), listed);
        EXPECT_EQ(trimmedRight(mov().title()), "House");
        EXPECT_EQ(state().pendingAdd, 0);
        EXPECT_EQ(state().portfolioFile, file(name).string());
        EXPECT_FALSE(fs::exists(file("copy.tvq")));
        // A write refused inside the file, whose old pages the limit keeps SQLite from putting
        // back at once, leaves its journal; the program's next read of the file plays it back.
        controller().displaySelection();
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(liveLoans(file(name)), 3u);

        c.command();
        EXPECT_EQ(failures(), 1);
        c.expectDone();
        controller().closePortfolio();
        fs::remove(file("copy.tvq"));
    }
    // Nothing was left behind but the portfolios.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file(""))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Add.tvq", "Delete.tvq", "Duplicate.tvq", "Save As.tvq"}));
}

// The discard of a new loan that fails, refused by a full disk at its commit or by another
// program's lock at its start, goes on without a word: the record is marked and leaves the file
// at the next opening. Its fields stay on screen, and a save then stores nothing in its name.
TEST_F(PortfolioControllerTest, ADiscardThatFailsLeavesNothingToSaveOver) {
    struct Case {
        const char* what;
        // Runs the discard while it is bound to fail; `pendingStart` is where the new loan's
        // record begins in the file.
        std::function<void(std::uintmax_t pendingStart, const std::function<void()>& discard)>
            failing;
    };
    const Case cases[] = {
        {"at its commit",
         [](std::uintmax_t pendingStart, const std::function<void()>& discard) {
             const testing::FileSizeLimit full(pendingStart);
             discard();
         }},
        {"at its start",
         [this](std::uintmax_t, const std::function<void()>& discard) {
             WriteLockedByAnotherProgram otherProgram(file(state().portfolioFile));
             discard();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("discard ") + c.what + ".tvq";
        controller().newPortfolio(name);
        addLoan("Boat", "200000", "6.5", 30);
        addLoan("Cabin", "200000", "6.5", 30);
        const auto pendingStart = fs::file_size(file(name));
        controller().addCommand();
        loan().setTitle("Pending");
        ASSERT_NE(state().pendingAdd, 0);
        c.failing(pendingStart, [this] {
            messages.answer({button::ok});
            controller().deleteCommand();
        });
        EXPECT_EQ(messages.last().title, "Confirm Delete");
        EXPECT_EQ(state().pendingAdd, 0);
        EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Boat (6.5)", "Cabin (6.5)"}));
        EXPECT_TRUE(view.addCopyEnabled);

        controller().saveCommand();
        EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Boat (6.5)", "Cabin (6.5)"}));
        EXPECT_EQ(liveLoans(file(name)), 2u);
        controller().openPortfolio(name);
        EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Boat (6.5)", "Cabin (6.5)"}));
        controller().closePortfolio();
        EXPECT_EQ(recordsIn(file(name)).size(), 3u);
    }
}

TEST_F(PortfolioControllerTest, AFailedDeleteIsReportedAndTheLoanStaysListed) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    const std::size_t records = recordsIn(file("Newfile.tvq")).size();
    {
        WriteLockedByAnotherProgram otherProgram(file("Newfile.tvq"));
        messages.answer({button::ok});
        controller().deleteCommand();
    }
    EXPECT_EQ(messages.last().title, "Can't Delete Saved Record");
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    EXPECT_EQ(trimmedRight(mov().title()), "Cabin");
    EXPECT_EQ(mov().deleted(), 0);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), records);
    EXPECT_EQ(liveLoans(file("Newfile.tvq")), 2u);
    // Once the file is free again the same delete goes through.
    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(liveLoans(file("Newfile.tvq")), 1u);
}

// A remembered portfolio that cannot be opened (on a disk not mounted today) is reported; the
// program falls back to the example, then to Newfile.tvq, and goes on remembering the file
// that failed until the user opens another.
TEST_F(PortfolioControllerTest, ARememberedFileThatFailsIsReportedAndStaysRemembered) {
    const std::string away = file("usb/loans.tvq").string();
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", away));
    ASSERT_TRUE(
        RecordStore::create(file("Example.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    EXPECT_FALSE(startUp());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, "Can't Open Quillon File");
    EXPECT_NE(messages.last().text.find(away), std::string::npos);
    EXPECT_EQ(state().portfolioFile, file("Example.tvq").string());
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), away);

    fs::remove(file("Example.tvq"));
    EXPECT_TRUE(startUp()); // Newfile.tvq, created
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), away);

    // The user opens the portfolio that is open: now it is the one remembered.
    controller().openPortfolio("Newfile.tvq");
    EXPECT_TRUE(controller().portfolioOpen());
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Newfile.tvq");
    EXPECT_EQ(messages.shown().size(), 2u);
}

// A mortgage.ini the program may not read, or may not replace, holds what others keep in it
// too: it is left as it is, the start goes on with the example, and the user is told once,
// not at every portfolio opened after.
TEST_F(PortfolioControllerTest, AProfileThatCannotBeUsedIsSaidOnceAndLeftAlone) {
    const fs::path profile = profileFilePath("mortgage.ini");
    const std::string kept = "[CurrentFile]\r\nOrvaleFile=Example.tvq\r\n[Other]\r\nkept=1\r\n";
    const struct {
        const char* what;
        fs::perms fileMode;
        fs::perms folderMode;
    } cases[] = {
        {"a file that cannot be read", fs::perms::owner_write, fs::perms::owner_all},
        {"a folder that cannot be written", fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::owner_read | fs::perms::owner_exec},
    };
    ASSERT_TRUE(
        RecordStore::create(file("Example.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    ASSERT_TRUE(RecordStore::create(file("Other.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(profile.parent_path());
        fs::permissions(profile.parent_path(), fs::perms::owner_all);
        std::ofstream(profile, std::ios::binary) << kept;
        fs::permissions(profile, c.fileMode);
        fs::permissions(profile.parent_path(), c.folderMode);
        const std::size_t toldBefore = messages.shown().size();
        {
            const testing::FileModesBinding modes;
            if (!modes.binding()) {
                fs::permissions(profile.parent_path(), fs::perms::owner_all);
                GTEST_SKIP()
                    << "this process uses files whatever their mode and cannot give that up";
            }
            startUp();
            EXPECT_EQ(state().portfolioFile, file("Example.tvq").string());
            controller().openPortfolio(file("Other.tvq").string());
            EXPECT_EQ(state().portfolioFile, file("Other.tvq").string());
        }
        fs::permissions(profile.parent_path(), fs::perms::owner_all);
        ASSERT_EQ(messages.shown().size(), toldBefore + 1);
        EXPECT_EQ(messages.last().title, "Can't Use Quillon Settings");
        EXPECT_EQ(messages.last().text, "The settings file " + profile.string() +
                                            " could not be used: Permission denied. Quillon goes "
                                            "on without it and leaves the file as it is.");
        EXPECT_EQ(bytesOf(profile), kept);
    }
}

// When even the last fallback cannot be opened no portfolio is open: the failure is reported
// once, the loan commands are off and ADD and COPY say what to do.
TEST_F(PortfolioControllerTest, WithNoPortfolioOpenAddSaysWhy) {
    writeJunk(file("Newfile.tvq"));
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", "Newfile.tvq"));
    EXPECT_FALSE(startUp());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, "Can't Open Quillon File");
    EXPECT_FALSE(controller().portfolioOpen());
    EXPECT_EQ(view.caption, "Quillon");
    EXPECT_FALSE(view.loanCommandsEnabled);
    controller().addCommand();
    EXPECT_EQ(messages.last().text, "Open or create a portfolio first.");
    controller().duplicateCommand();
    EXPECT_EQ(messages.last().text, "Open or create a portfolio first.");
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(state().pendingAdd, 0);
    EXPECT_EQ(bytesOf(file("Newfile.tvq")), "not a portfolio at all");

    controller().newPortfolio("fresh.tvq");
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "fresh.tvq");
    controller().addCommand();
    EXPECT_NE(state().pendingAdd, 0);
}

TEST_F(PortfolioControllerTest, LoanCommandsAreOffWhileNoLoanIsShown) {
    const auto allOff = [this] {
        EXPECT_FALSE(view.loanCommandsEnabled);
        EXPECT_FALSE(view.saveEnabled);
    };
    startUp(); // a new, empty portfolio
    allOff();
    controller().addCommand();
    EXPECT_TRUE(view.loanCommandsEnabled);
    controller().saveCommand(); // still without a name: discarded
    EXPECT_TRUE(state().loans.empty());
    allOff();
    addLoan("House", "200000", "6.5", 30);
    EXPECT_TRUE(view.loanCommandsEnabled);
    messages.answer({button::ok});
    controller().deleteCommand();
    allOff();
}

TEST_F(PortfolioControllerTest, MortgageIniNamesTheWorkingFoldersPortfoliosByBareName) {
    startUp();
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Newfile.tvq");
    fs::create_directory(file("sub"));
    controller().savePortfolioAs(file("sub/copy.tvq").string());
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"),
              file("sub/copy.tvq").string());
    // The file dialogs move the current folder; the working folder stays what it was.
    fs::current_path(file("sub"));
    controller().openPortfolio(file("Newfile.tvq").string());
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), "Newfile.tvq");

    // The working folder moved (a documents folder renamed): its own portfolio is opened.
    fs::create_directory(file("moved"));
    ASSERT_TRUE(
        RecordStore::create(file("moved/Newfile.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    fs::current_path(file("moved"));
    EXPECT_FALSE(startUp());
    EXPECT_EQ(state().portfolioFile, file("moved/Newfile.tvq").string());
    EXPECT_TRUE(messages.shown().empty());
}

// A window's command that calculates the loan (the amortization table, a payment editor) does it
// through the loan's session: its refusal, or the inputs its figures belong to, are what the
// results show, and the window hears of each calculation once.
TEST_F(PortfolioControllerTest, ACommandsCalculationIsWhatTheResultsShow) {
    startUp();
    EXPECT_FALSE(loan().results().has_value()); // no loan shown, no figures
    addLoan("House", "200000", "6.5", 30);
    ASSERT_TRUE(loan().results().has_value());
    const CalculationInputs saved = loan().results()->inputs;

    loan().setTermYears(131); // 1572 monthly payments
    EXPECT_TRUE(loan().shown().stale);
    int shows = view.resultShows;
    (void)loan().calculate();
    EXPECT_EQ(loan().results()->outcome.reason(),
              "The term needs 1572 payments; at most 1560 payments are possible.");
    EXPECT_TRUE(loan().shown().refused);
    EXPECT_EQ(view.resultShows, shows + 1);

    loan().setTermYears(20);
    shows = view.resultShows;
    (void)loan().calculate();
    EXPECT_TRUE(loan().results()->outcome.ok());
    EXPECT_EQ(loan().results()->inputs, calculationInputs(mov(), loan().homeValue()));
    EXPECT_NE(loan().results()->inputs, saved);
    EXPECT_FALSE(loan().shown().stale);
    EXPECT_EQ(view.resultShows, shows + 1);
}

// A portfolio on read-only media is shown and its loans calculated; the view is told it is
// read-only once, every command that would store says why it cannot when run all the same,
// another loan is chosen without a word, and the file is left exactly as it was.
TEST_F(PortfolioControllerTest, AReadOnlyPortfolioIsShownButNothingIsStored) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    controller().closePortfolio(); // its superseded versions stay in the file
    fs::create_directory(file("disk"));
    fs::copy_file(file("Newfile.tvq"), file("disk/loans.tvq"));
    testing::ReadOnlyMount media(file("disk"), file("media"));
    if (!media.available()) {
        GTEST_SKIP() << media.problem();
    }
    const fs::path readOnly = file("media/loans.tvq");
    const std::string bytes = bytesOf(readOnly);
    ASSERT_TRUE(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", readOnly.string()));

    startUp();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(view.readOnly);
    EXPECT_TRUE(controller().readOnly());
    EXPECT_EQ(view.caption, padded("Quillon", 50) + " (" + readOnly.string() + ") (read-only)");
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), readOnly.string());
    EXPECT_TRUE(view.loanCommandsEnabled);

    // Calculate computes the loan as typed and stores nothing.
    controller().fieldEntered();
    loan().setTermYears(10);
    controller().calculateCommand();
    auto expected = std::make_unique<WorkingStorage>();
    LoanRecord copy = mov();
    ASSERT_TRUE(calculate(copy, *expected, clock).ok());
    EXPECT_EQ(work().payment.value(), expected->payment.value());
    EXPECT_TRUE(messages.shown().empty());

    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"SAVE", [this] { controller().saveCommand(); }},
        {"ADD", [this] { controller().addCommand(); }},
        {"COPY", [this] { controller().duplicateCommand(); }},
        {"DELETE", [this] { controller().deleteCommand(); }},
        {"an editor's Save", [this] { controller().saveEditedPayments(); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const std::size_t shown = messages.shown().size();
        command();
        ASSERT_EQ(messages.shown().size(), shown + 1);
        EXPECT_EQ(messages.last().text, kReadOnlySentence);
        EXPECT_EQ(state().loans.size(), 2);
        EXPECT_EQ(state().pendingAdd, 0);
    }
    // The chosen loan is shown; what was typed into the other could not be kept.
    const std::size_t shown = messages.shown().size();
    controller().selectionChanged(2);
    EXPECT_EQ(messages.shown().size(), shown);
    EXPECT_EQ(trimmedRight(mov().title()), "House");
    controller().selectionChanged(1);
    EXPECT_EQ(mov().termYears(), 15);
    EXPECT_EQ(bytesOf(readOnly), bytes);

    // Save As gives a copy of one's own, open for writing.
    controller().savePortfolioAs(file("mine.tvq").string());
    EXPECT_FALSE(controller().readOnly());
    EXPECT_FALSE(view.readOnly);
    EXPECT_EQ(view.caption.find("(read-only)"), std::string::npos);
    addLoan("Boat", "30000", "7", 10);
    EXPECT_EQ(liveLoans(file("mine.tvq")), 3u);
    EXPECT_EQ(bytesOf(readOnly), bytes);
}

} // namespace
} // namespace quillon

namespace quillon {
namespace {

// The copies of `portfolio` in the backup folder, newest first.
std::vector<BackupCopy> copiesOf(const fs::path& portfolio) {
    return backupsOf(portfolio);
}

// Before the opening removes the versions a save superseded, the file as it was is kept in the
// backup folder; an opening with nothing to remove keeps nothing. Restore Backup opens a copy
// of its own, and the portfolio the backup was made of stays as it is.
TEST_F(PortfolioControllerTest, ThePurgeKeepsTheFileAsItWasAndRestoreOpensACopy) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    // The file as the session leaves it: closing marks it closed clean.
    controller().closePortfolio();
    const std::string beforePurge = bytesOf(file("Newfile.tvq"));
    const std::size_t recordsBefore = recordsIn(file("Newfile.tvq")).size();
    ASSERT_GT(recordsBefore, 3u); // superseded versions to remove
    EXPECT_TRUE(copiesOf(file("Newfile.tvq")).empty());

    startUp();
    std::vector<BackupCopy> copies = copiesOf(file("Newfile.tvq"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].path.filename(), "Newfile-2026-12-20-103000.tvq"); // the clock's time
    EXPECT_EQ(bytesOf(copies[0].path), beforePurge);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 3u); // header, House, Cabin
    EXPECT_TRUE(messages.shown().empty());

    startUp(); // nothing to remove: no copy
    EXPECT_EQ(copiesOf(file("Newfile.tvq")).size(), 1u);

    const std::string original = bytesOf(file("Newfile.tvq"));
    controller().restoreBackup(copies[0]);
    const fs::path restored = file("Newfile-restored-2026-12-20-103000.tvq");
    EXPECT_EQ(state().portfolioFile, restored.string());
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"), restored.filename());
    EXPECT_EQ(bytesOf(file("Newfile.tvq")), original);
    EXPECT_EQ(bytesOf(copies[0].path), beforePurge);
    // A second restore of the same copy takes a name of its own.
    controller().restoreBackup(copies[0]);
    EXPECT_EQ(state().portfolioFile, file("Newfile-restored-2026-12-20-103000-2.tvq").string());
    EXPECT_TRUE(messages.shown().empty());
}

// The backup folder may hold files the program did not name: a copy restored from one takes a
// name made safe in the working folder.
TEST_F(PortfolioControllerTest, ACopyPlacedInTheFolderIsRestoredUnderASafeName) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    fs::create_directories(dataHome.backups());
    fs::copy_file(file("Newfile.tvq"), dataHome.backups() / ".hid\x01"
                                                            "den-2026-06-15-103005.db");
    const std::vector<BackupCopy> copies = listBackups();
    ASSERT_EQ(copies.size(), 1u);
    controller().restoreBackup(copies[0]);
    EXPECT_EQ(state().portfolioFile, file("_hid_den-restored-2026-06-15-103005.db").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_TRUE(messages.shown().empty());
}

// A copy that cannot be kept (a backup folder the user may not write) must not cost the
// versions it was to keep: they stay in the file, the loans are listed, and the user is told
// once in a run.
TEST_F(PortfolioControllerTest, WithoutABackupThePurgeWaits) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    const std::size_t recordsBefore = recordsIn(file("Newfile.tvq")).size();
    fs::create_directories(dataHome.backups());
    fs::permissions(dataHome.backups(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const testing::FileModesBinding modes;
        if (!modes.binding()) {
            fs::permissions(dataHome.backups(), fs::perms::owner_all);
            GTEST_SKIP() << "this process uses files whatever their mode and cannot give that up";
        }
        startUp();
        EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
        EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), recordsBefore);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().title, "Can't Keep a Backup");
        EXPECT_EQ(messages.last().text,
                  "No backup of " + file("Newfile.tvq").string() + " could be kept in " +
                      dataHome.backups().string() +
                      ": Access denied (5). Its earlier versions of loans stay in the file "
                      "until a backup can be kept.");
        // The loans can still be saved; the next opening in the run says nothing again.
        controller().saveCommand();
        controller().openPortfolio(file("Newfile.tvq").string());
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    }
    fs::permissions(dataHome.backups(), fs::perms::owner_all);
    startUp();
    EXPECT_EQ(copiesOf(file("Newfile.tvq")).size(), 1u);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 2u);
}

// A file whose positions run out is renumbered by the opening before its purge: the copy is
// still the file as it was, not one half renumbered.
TEST_F(PortfolioControllerTest, ARenumberedFileIsKeptAsItWasBeforeTheRenumbering) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    restart();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file("Newfile.tvq").c_str(), &db), SQLITE_OK);
        const std::string counter =
            "UPDATE sqlite_sequence SET seq = " + std::to_string(RecordStore::kRenumberAbove + 5);
        EXPECT_EQ(sqlite3_exec(db, counter.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    }
    const std::string before = bytesOf(file("Newfile.tvq"));
    const auto recordsBefore = static_cast<RecordPosition>(recordsIn(file("Newfile.tvq")).size());
    startUp();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    const std::vector<BackupCopy> copies = copiesOf(file("Newfile.tvq"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(bytesOf(copies[0].path), before);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 3u);
    // Renumbered: the counter is back among the records, so a loan added now stands next.
    EXPECT_TRUE(messages.shown().empty());
    addLoan("Barn", "50000", "4", 10);
    for (const auto& entry : state().loans.entries()) {
        EXPECT_LE(entry.pointer, recordsBefore + 2);
    }
}

// Save As and New replace a file the user agreed to replace: what was there is kept first, and
// when it cannot be kept, it is not replaced.
TEST_F(PortfolioControllerTest, AFileReplacedByNewOrSaveAsIsKeptFirst) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    ASSERT_TRUE(RecordStore::create(file("Other.tvq"), RecordStore::CreateMode::KeepExisting).ok());
    const std::string other = bytesOf(file("Other.tvq"));
    controller().savePortfolioAs(file("Other.tvq").string());
    EXPECT_EQ(state().portfolioFile, file("Other.tvq").string());
    // The file replaced, then the copy as it was before its opening's purge.
    ASSERT_EQ(copiesOf(file("Other.tvq")).size(), 2u);
    EXPECT_EQ(bytesOf(copiesOf(file("Other.tvq")).back().path), other);

    const std::string saved = bytesOf(file("Newfile.tvq"));
    controller().newPortfolio(file("Newfile.tvq").string());
    EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
    EXPECT_TRUE(listedKeys().empty());
    const std::vector<BackupCopy> kept = copiesOf(file("Newfile.tvq"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(bytesOf(kept[0].path), saved);
    EXPECT_TRUE(messages.shown().empty());

    fs::create_directories(dataHome.backups());
    fs::permissions(dataHome.backups(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const testing::FileModesBinding modes;
        if (!modes.binding()) {
            fs::permissions(dataHome.backups(), fs::perms::owner_all);
            GTEST_SKIP() << "this process uses files whatever their mode and cannot give that up";
        }
        const std::string before = bytesOf(file("Other.tvq"));
        controller().savePortfolioAs(file("Other.tvq").string());
        EXPECT_EQ(bytesOf(file("Other.tvq")), before);
        EXPECT_EQ(state().portfolioFile, file("Newfile.tvq").string());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().title, "Save Quillon File As ...");
        EXPECT_EQ(messages.last().text, "No backup of " + file("Other.tvq").string() +
                                            " could be kept in " + dataHome.backups().string() +
                                            ": Access denied (5). The file was not replaced.");
    }
    fs::permissions(dataHome.backups(), fs::perms::owner_all);
}

// A portfolio larger than the limit is purged without a copy, which the user hears of once in
// a run. The file is a real one past 64 MiB.
TEST_F(PortfolioControllerTest, APortfolioTooLargeForABackupIsPurgedAndSaidOnce) {
    const fs::path large = file("Large.tvq");
    {
        ASSERT_TRUE(RecordStore::create(large, RecordStore::CreateMode::KeepExisting).ok());
        RecordStore store;
        ASSERT_TRUE(store.open(large).ok());
        ASSERT_TRUE(store.begin().ok());
        LoanRecord header;
        ASSERT_TRUE(store.add(header).status.ok());
        LoanRecord loan;
        loan.setTitle("Loan");
        loan.setTermYears(30);
        const auto loans =
            static_cast<int>(kLargestBackup / static_cast<std::int64_t>(LoanRecord::kSize)) + 200;
        for (int i = 0; i < loans; ++i) {
            loan.setDeleted(i % 1000 == 0 ? 1 : 0); // a few superseded versions
            ASSERT_TRUE(store.add(loan).status.ok());
        }
        ASSERT_TRUE(store.commit().ok());
        ASSERT_TRUE(store.close().ok());
    }
    ASSERT_GT(static_cast<std::int64_t>(fs::file_size(large)), kLargestBackup);
    const std::size_t recordsBefore = recordsIn(large).size();
    startUp();
    controller().openPortfolio(large.string());
    EXPECT_EQ(state().portfolioFile, large.string());
    EXPECT_LT(recordsIn(large).size(), recordsBefore);
    EXPECT_TRUE(copiesOf(large).empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, "No Backup Kept");
    EXPECT_EQ(messages.last().text,
              large.string() +
                  " is larger than 64 MiB, the largest file Quillon keeps a backup of: no backup "
                  "of it is kept in " +
                  dataHome.backups().string() + ".");
    // Another version superseded, another opening: the same file is not told of again.
    controller().saveCommand();
    controller().fieldEntered();
    controller().saveCommand();
    controller().openPortfolio(large.string());
    EXPECT_EQ(messages.shown().size(), 1u);
}

// Every portfolio opened goes first in the recent list, as an absolute path; one already there
// moves up, and the list keeps eight.
TEST_F(PortfolioControllerTest, OpenedPortfoliosLeadTheRecentList) {
    std::vector<std::string> names;
    for (int i = 1; i <= 9; ++i) {
        names.push_back(std::string("P").append(std::to_string(i)).append(".tvq"));
        ASSERT_TRUE(
            RecordStore::create(file(names.back()), RecordStore::CreateMode::KeepExisting).ok());
    }
    startUp(); // Newfile.tvq
    std::vector<std::string> told;
    controller().setOpenedListener([&](const std::string& path) { told.push_back(path); });
    for (const std::string& name : names) {
        controller().openPortfolio(name); // relative: the list holds where it is
    }
    controller().openPortfolio(file("P3.tvq").string());
    const RecentPortfolios recent = readRecentPortfolios();
    ASSERT_TRUE(recent.status.ok());
    const std::vector<std::string> expected{file("P3.tvq").string(), file("P9.tvq").string(),
                                            file("P8.tvq").string(), file("P7.tvq").string(),
                                            file("P6.tvq").string(), file("P5.tvq").string(),
                                            file("P4.tvq").string(), file("P2.tvq").string()};
    EXPECT_EQ(recent.files, expected);
    ASSERT_EQ(told.size(), 10u);
    EXPECT_EQ(told.back(), file("P3.tvq").string());
    // A portfolio that fails to open is not added.
    writeJunk(file("junk.tvq"));
    controller().openPortfolio(file("junk.tvq").string());
    EXPECT_EQ(readRecentPortfolios().files, expected);
    EXPECT_EQ(told.size(), 10u);
}

} // namespace
} // namespace quillon
