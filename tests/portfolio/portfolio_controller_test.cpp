// The portfolio behind the main window, driven as the window drives it, on real portfolio
// files in a temporary folder: start-up choice, opening and purging, the list, and the loan
// commands with their pending adds, versioned saves and failures.
#include "app/portfolio_controller.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "doubles/recording_message_box.hpp"
#include "fixtures/temporary_config_home.hpp"
#include "fixtures/temporary_folder.hpp"
#include "platform/profile_file.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Records what the controller tells its window.
class RecordingView final : public PortfolioView {
public:
    void listChanged() override { ++listChanges; }
    void choiceChanged(int n) override { choices.push_back(n); }
    void setControlEnabled(const std::string& useName, bool on) override { enabled[useName] = on; }
    void focusControl(const std::string& useName) override { focused.push_back(useName); }
    void redrawLoanFields() override { ++redraws; }
    void setCaption(const std::string& text) override { caption = text; }
    void placeControls() override { ++placements; }
    void showAddHint() override { ++addHints; }

    int listChanges = 0;
    std::vector<int> choices;
    std::map<std::string, bool> enabled;
    std::vector<std::string> focused;
    int redraws = 0;
    std::string caption;
    int placements = 0;
    int addHints = 0;
};

Decimal dec(const char* text) {
    return *Decimal::parse(text);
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

class PortfolioControllerTest : public ::testing::Test {
protected:
    // A fresh program run on the same folder and profile.
    void restart() {
        controller_.reset();
        mov.clear();
        work = WorkingStorage();
        view = RecordingView();
        controller_ = std::make_unique<PortfolioController>(mov, work, clock, messages, view);
    }
    bool startUp() {
        restart();
        const bool created = controller().choosePortfolioAtStartup();
        controller().openOrvale();
        return created;
    }
    PortfolioController& controller() { return *controller_; }
    PortfolioState& state() { return controller_->state(); }

    // The user adds a loan, types its fields and chooses Calculate.
    void addLoan(const std::string& name, const char* amount, const char* rate, int term) {
        controller().addCommand();
        mov.setTitle(name);
        ASSERT_TRUE(mov.setLocation(dec(amount)));
        ASSERT_TRUE(mov.setAuthor(dec(rate)));
        mov.setCategory(static_cast<std::int16_t>(term));
        mov.setValue(date(1, 1, 2020, 2026));
        controller().saveCommand();
    }
    std::vector<std::string> listedKeys() const {
        std::vector<std::string> keys;
        for (const auto& entry : controller_->state().allQueue.entries()) {
            keys.emplace_back(trimmedRight(entry.titleKey));
        }
        return keys;
    }
    fs::path file(const std::string& name) const { return folder_.path() / name; }

    testing::TemporaryConfigHome configHome;
    FixedClock clock{{2026, 12, 20, 10, 30, 0, 0}};
    LoanRecord mov;
    WorkingStorage work;
    testing::RecordingMessageBox messages;
    RecordingView view;

private:
    testing::TemporaryFolder folder_{"quillon-portfolio"};
    testing::CurrentFolder inFolder_{folder_.path()};
    std::unique_ptr<PortfolioController> controller_ =
        std::make_unique<PortfolioController>(mov, work, clock, messages, view);
};

TEST_F(PortfolioControllerTest, FirstStartCreatesNewfileAndTheNextReopensIt) {
    EXPECT_TRUE(startUp());
    EXPECT_TRUE(fs::exists(file("Newfile.tvq")));
    EXPECT_EQ(view.caption, padded("Quillon", 50) + " (" + file("Newfile.tvq").string() + ")");
    EXPECT_TRUE(state().allQueue.empty());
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
    EXPECT_EQ(state().orvaleFile, file("Example.tvq").string());
    EXPECT_FALSE(fs::exists(file("Newfile.tvq")));
    EXPECT_EQ(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile"),
              file("Example.tvq").string());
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
    EXPECT_EQ(trimmedRight(records[3].authorKey()), "6.5 (House)");
    // Every version keeps the loan's creation stamp.
    EXPECT_EQ(records[3].created(), records[1].created());

    startUp();
    records = recordsIn(file("Newfile.tvq"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(isBlank(records[0].title()));
    EXPECT_EQ(trimmedRight(records[1].title()), "House");
    // The loan shown is computed.
    EXPECT_EQ(work.payment.value(), dec("1264.14"));
}

TEST_F(PortfolioControllerTest, PendingAddWithoutANameIsDiscarded) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().addCommand();
    EXPECT_EQ(state().allQueue.size(), 2);
    EXPECT_NE(state().pendingAdd, 0);
    EXPECT_FALSE(view.enabled["?NEW"]);
    EXPECT_FALSE(view.enabled["?FILMDUPLICATE"]);
    // The name entry got the focus, which marks the loan as changed.
    EXPECT_EQ(view.focused.back(), "?MOV:TITLE");
    EXPECT_EQ(state().recordChanged, 1);

    controller().saveCommand();
    EXPECT_EQ(state().pendingAdd, 0);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_TRUE(view.enabled["?NEW"]);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 3u); // header, House's two records

    // Choosing another loan while the pending one has no name discards it silently too.
    controller().addCommand();
    controller().selectionChanged(1);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(trimmedRight(mov.title()), "House");
    EXPECT_TRUE(messages.shown().empty());
}

// The loan shown was discarded: choosing another loan shows it, and nothing is saved or said.
TEST_F(PortfolioControllerTest, ChoosingALoanAfterDeletingAPendingOne) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    controller().addCommand();
    mov.setTitle("Pending");
    controller().deleteCommand(); // Enter takes the default, Cancel: nothing is deleted
    ASSERT_NE(state().pendingAdd, 0);
    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_EQ(state().pendingAdd, 0);
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Cabin (7)", "House (6.5)"}));
    const std::size_t shown = messages.shown().size();
    const auto records = recordsIn(file("Newfile.tvq")).size();
    controller().selectionChanged(2);
    EXPECT_EQ(trimmedRight(mov.title()), "House");
    EXPECT_EQ(state().choice, 2);
    EXPECT_EQ(messages.shown().size(), shown);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), records);
}

TEST_F(PortfolioControllerTest, NamedPendingLoanIsSavedWhenAnotherIsChosen) {
    startUp();
    addLoan("Zebra", "100000", "5", 10);
    controller().addCommand();
    mov.setTitle("Apple");
    ASSERT_TRUE(mov.setLocation(dec("50000")));
    mov.setCategory(5);
    controller().selectionChanged(1); // Zebra
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"Apple (0)", "Zebra (5)"}));
    EXPECT_EQ(trimmedRight(mov.title()), "Zebra");
    EXPECT_EQ(state().choice, 2);
}

TEST_F(PortfolioControllerTest, DuplicateKeepsEveryFieldWithANewCreationStamp) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    ASSERT_TRUE(mov.setPmi(dec("85.5"))); // an unsaved edit travels with the copy
    const LoanRecord original = mov;
    clock.set({2026, 12, 21, 9, 0, 0, 0});
    controller().duplicateCommand();
    EXPECT_EQ(mov.pmi(), dec("85.5"));
    EXPECT_EQ(mov.title(), original.title());
    EXPECT_EQ(mov.pmtArrayUnits(360), original.pmtArrayUnits(360));
    EXPECT_EQ(mov.createdDate(), date(12, 21, 2026, 2026));
    EXPECT_NE(mov.created(), original.created());
    // The menu items come back; the buttons stay disabled while the copy is pending.
    EXPECT_TRUE(view.enabled["?FILMNEW"]);
    EXPECT_TRUE(view.enabled["?FILMDUPLICATE"]);
    EXPECT_FALSE(view.enabled["?NEW"]);
    EXPECT_FALSE(view.enabled["?DUPLICATE"]);

    controller().saveCommand();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"House (6.5)", "House (6.5)"}));
    // Equal keys: the first of them in list order is chosen.
    EXPECT_EQ(state().choice, 1);
}

TEST_F(PortfolioControllerTest, KeysForRateZeroAndLongNames) {
    startUp();
    addLoan("Gift from Grandma", "10000", "0", 5);
    EXPECT_EQ(trimmedRight(mov.titleKey()), "Gift from Grandma (0)");
    EXPECT_TRUE(isBlank(mov.authorKey()));
    const std::string longName(60, 'L');
    addLoan(longName + "1", "10000", "5", 5);
    addLoan(longName + "2", "20000", "5", 5);
    // Cut to 50 characters the two keys are equal, and the first of them is chosen.
    EXPECT_EQ(mov.titleKey(), std::string(50, 'L'));
    EXPECT_EQ(state().choice, 2);
    EXPECT_EQ(trimmedRight(mov.title()), longName + "1");
}

TEST_F(PortfolioControllerTest, NamelessAndMarkedRecordsLeaveAtReopening) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    // The name emptied and saved: still listed until the portfolio is reopened.
    mov.setTitle("");
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{" (7)", "House (6.5)"}));
    controller().addCommand(); // left pending at exit
    startUp();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 2u);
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
    EXPECT_EQ(state().recordChanged, 0);
}

TEST_F(PortfolioControllerTest, DeleteAsksFirst) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    messages.answer({button::cancel});
    controller().deleteCommand();
    EXPECT_EQ(messages.last().title, "Confirm Delete");
    EXPECT_EQ(messages.last().defaultButton, button::cancel);
    EXPECT_EQ(state().allQueue.size(), 2);

    // Cabin is shown (first in order); deleting it shows the loan now at the choice.
    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    EXPECT_EQ(trimmedRight(mov.title()), "House");
    EXPECT_EQ(view.focused.back(), "?FILMLIST");

    messages.answer({button::ok});
    controller().deleteCommand();
    EXPECT_TRUE(state().allQueue.empty());
    // Nothing of the deleted loan stays on screen.
    EXPECT_TRUE(isBlank(mov.title()));
    EXPECT_TRUE(work.payment.value().isZero());
    startUp();
    EXPECT_TRUE(state().allQueue.empty());
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), 1u);
}

// Edited payments of a loan survive showing another loan with an earlier payoff period.
TEST_F(PortfolioControllerTest, OldPayoffBelongsToTheLoanShown) {
    startUp();
    addLoan("Short", "50000", "6", 10);   // payoff period 120
    addLoan("Long", "200000", "6.5", 30); // shown: payoff 360
    ASSERT_TRUE(mov.setPmtArray(200, dec("100")));
    controller().saveEditedPayments();
    ASSERT_EQ(mov.pmtArray(200), dec("100"));
    controller().selectionChanged(2); // Short
    ASSERT_EQ(trimmedRight(mov.title()), "Short");
    controller().selectionChanged(1); // Long again
    ASSERT_EQ(trimmedRight(mov.title()), "Long");
    EXPECT_EQ(mov.pmtArray(200), dec("100"));
    EXPECT_EQ(mov.paymentChanged(), 1);
}

TEST_F(PortfolioControllerTest, TouchedLoanIsSavedBeforeAnotherIsShown) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    addLoan("Cabin", "90000", "7", 15);
    const auto before = recordsIn(file("Newfile.tvq")).size();
    controller().fieldEntered(); // tabbing into the name, typing nothing
    controller().selectionChanged(2);
    EXPECT_EQ(recordsIn(file("Newfile.tvq")).size(), before + 1);
    EXPECT_EQ(trimmedRight(mov.title()), "House");
    // A PMI typed without touching a loan field is lost when another loan is chosen.
    ASSERT_TRUE(mov.setPmi(dec("80")));
    controller().selectionChanged(1);
    controller().selectionChanged(2);
    EXPECT_TRUE(mov.pmi().isZero());
    // With Calculate it is kept.
    ASSERT_TRUE(mov.setPmi(dec("80")));
    controller().saveCommand();
    controller().selectionChanged(1);
    controller().selectionChanged(2);
    EXPECT_EQ(mov.pmi(), dec("80"));
}

TEST_F(PortfolioControllerTest, PortfolioThatCannotOpenIsReportedAndLeftAlone) {
    {
        std::ofstream junk(file("junk.tvq"), std::ios::binary);
        junk << "not a portfolio at all";
    }
    const auto before = fs::file_size(file("junk.tvq"));
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().openPortfolio("junk.tvq");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_NE(messages.last().text.find(file("junk.tvq").string()), std::string::npos);
    EXPECT_TRUE(state().allQueue.empty());
    EXPECT_TRUE(isBlank(mov.title()));
    EXPECT_EQ(fs::file_size(file("junk.tvq")), before);
}

TEST_F(PortfolioControllerTest, SaveAsSwitchesToTheCopy) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    fs::create_directory(file("sub"));
    controller().savePortfolioAs("sub/copy.tvq");
    EXPECT_EQ(state().orvaleFile, file("sub/copy.tvq").string());
    EXPECT_NE(view.caption.find(file("sub/copy.tvq").string()), std::string::npos);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    // The open portfolio is held by its absolute path: a change of folder does not matter.
    fs::current_path(file("sub"));
    startUp();
    EXPECT_EQ(state().orvaleFile, file("sub/copy.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
}

TEST_F(PortfolioControllerTest, FailedSaveAsKeepsThePortfolioOpen) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().savePortfolioAs("no/such/folder/copy.tvq");
    EXPECT_EQ(messages.last().title, "Can't Copy Quillon");
    EXPECT_EQ(state().orvaleFile, file("Newfile.tvq").string());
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
    EXPECT_EQ(state().orvaleFile, file("Newfile.tvq").string());
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
}

TEST_F(PortfolioControllerTest, NewPortfolioStartsEmpty) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    controller().newPortfolio("second.tvq");
    EXPECT_EQ(state().orvaleFile, file("second.tvq").string());
    EXPECT_TRUE(state().allQueue.empty());
    EXPECT_TRUE(isBlank(mov.title()));
    EXPECT_TRUE(work.payment.value().isZero());
    EXPECT_EQ(recordsIn(file("second.tvq")).size(), 1u);
}

TEST_F(PortfolioControllerTest, FailedSaveKeepsTheEditsAndTheListEntry) {
    startUp();
    addLoan("House", "200000", "6.5", 30);
    mov.setTitle("Renamed");
    // Another program's write lock on the database makes the save's transaction fail.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file("Newfile.tvq").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    controller().saveCommand();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(messages.last().title, "Can't Save Quillon File");
    EXPECT_EQ(trimmedRight(mov.title()), "Renamed");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"House (6.5)"});
    // Once the file is free again the same save goes through.
    controller().saveCommand();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"Renamed (6.5)"});
}

} // namespace
} // namespace quillon
