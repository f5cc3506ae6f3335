// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio's lifecycle in the main window, driven as a user would: a portfolio on
// read-only media, an Open or a start-up that fails, the commands that need a loan shown, a
// duplicate saved under its original's name, and a save that a full disk refuses.
#include "fixtures/file_size_limit.hpp"
#include "fixtures/program_harness.hpp"
#include "fixtures/read_only_mount.hpp"
#include "store/profile_file.hpp"
#include "viewer/amort_window.hpp"

#include <QAction>
#include <fstream>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<PortfolioLoan> kThreeLoans = {
    {"House", 30, "6.5", "200000"},
    {"Cabin", 15, "5.25", "120000"},
    {"Boat", 10, "7", "30000", "Bi-Weekly", 3, 2021},
};

// The commands that work on the loan shown: buttons and menu items.
const char* const kLoanButtons[] = {"?CALCULATE", "?PAYMENTBUTTON", "?AMORTWINDOW", "?DELETE",
                                    "?SAVE"};
const char* const kLoanMenuItems[] = {"?PAYMENTBUTTONMENU", "?AMORTWINDOWMENU", "?FILMDELETE",
                                      "?FILMSAVE"};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string remembered() {
    return profileValue("mortgage.ini", "CurrentFile", "OrvaleFile");
}

} // namespace

class PortfolioLifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void aReadOnlyPortfolioIsShownAndCalculatedButNothingIsStored() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePortfolio(program.folder() / "disk" / "loans.tvq", kThreeLoans, program.clock());
        ReadOnlyMount media(program.folder() / "disk", program.folder() / "media");
        if (!media.available()) {
            QSKIP(media.problem().c_str());
        }
        const fs::path file = program.folder() / "media" / "loans.tvq";
        const std::string bytes = bytesOf(file);
        QVERIFY(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", file.string()));

        MainWindow& window = program.start();
        QVERIFY(program.messages().shown().empty()); // the line over the sheet says it
        QVERIFY(window.windowTitle().endsWith(" (read-only)"));
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));

        // Calculate shows the figures of what was typed and stores nothing.
        program.chooseRow(3); // House
        program.enter("?MOV:CATEGORY", "15");
        program.click("?CALCULATE");
        // 200,000 over 15 years at 6.5 % monthly, as quillon-cli calc gives it.
        QCOMPARE(program.shown("?PAYMENT"), QString("1,742.21"));
        QCOMPARE(program.shown("?MOV:CATEGORY"), QString("15"));
        QVERIFY(program.messages().shown().empty());

        // The amortization table is computed and shown.
        int viewers = 0;
        program.modals().expect([&viewers](QWidget& modal) {
            auto* viewer = qobject_cast<AmortWindow*>(&modal);
            if (viewer == nullptr || viewer->lines().isEmpty()) {
                return false;
            }
            ++viewers;
            QTimer::singleShot(0, viewer, &QDialog::reject);
            return true;
        });
        program.click("?AMORTWINDOW");
        QTRY_COMPARE(viewers, 1);

        // No command that would store can be started: clicking one does nothing.
        for (const char* button : {"?SAVE", "?NEW", "?DUPLICATE", "?DELETE"}) {
            QVERIFY2(!program.control(button)->isEnabled(), button);
            program.click(button);
        }
        program.chooseRow(1); // House was changed: nothing can keep it, Boat is shown
        QVERIFY(program.messages().shown().empty());
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Boat"));
        QCOMPARE(program.rows().size(), 3);
        QVERIFY(program.controller().state().pendingAdd == 0);
        QCOMPARE(bytesOf(file), bytes);
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    void aFailedOpenKeepsThePortfolioThatWasOpen() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kThreeLoans, program.clock());
        const fs::path junk = program.folder() / "junk.tvq";
        std::ofstream(junk) << "not a portfolio";
        MainWindow& window = program.start();
        program.chooseRow(2);
        const QString caption = window.windowTitle();
        program.dialogs().answer(QString::fromStdString(junk.string()));
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QCOMPARE(program.messages().last().title, std::string("Can't Open Quillon File"));
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Cabin"));
        QCOMPARE(remembered(), std::string("Example.tvq"));
        // The portfolio still takes changes.
        program.enter("?MOV:AUTHOR", "5.5");
        program.click("?CALCULATE");
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.5)", "House (6.5)"}));
        QCOMPARE(bytesOf(junk), std::string("not a portfolio"));
    }

    void aRememberedPortfolioThatCannotBeOpenedFallsBackToTheExample() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kThreeLoans, program.clock());
        const std::string away = (program.folder() / "usb" / "loans.tvq").string();
        QVERIFY(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", away));
        for (int start = 1; start <= 2; ++start) {
            MainWindow& window = program.start();
            QCOMPARE(program.messages().shown().size(), std::size_t(start));
            QVERIFY(QString::fromStdString(program.messages().last().text)
                        .contains(QString::fromStdString(away)));
            QVERIFY(window.windowTitle().contains(
                QString::fromStdString((program.folder() / "Example.tvq").string())));
            QCOMPARE(program.rows().size(), 3);
            QCOMPARE(remembered(), away);
        }
    }

    void withNoLoanShownTheLoanCommandsAreDisabled() {
        ProgramHarness program;
        MainWindow& window = program.start(); // a first start: an empty Newfile.tvq
        QTRY_COMPARE(program.modals().notices(), QStringList{"New File Opened"});
        const auto commandsEnabled = [&](bool enabled) {
            for (const char* button : kLoanButtons) {
                if (std::string(button) == "?SAVE") {
                    continue; // SAVE follows the changes of the loan shown
                }
                QVERIFY2(program.control(button)->isEnabled() == enabled, button);
            }
            for (const char* item : kLoanMenuItems) {
                if (std::string(item) == "?FILMSAVE") {
                    continue;
                }
                QVERIFY2(window.action(item)->isEnabled() == enabled, item);
            }
        };
        commandsEnabled(false);
        QVERIFY(!program.control("?SAVE")->isEnabled());
        QVERIFY(!window.action("?FILMSAVE")->isEnabled());
        // Their shortcuts do nothing either.
        program.list().setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_P, Qt::Key_D, Qt::Key_S}) {
            program.press(key, Qt::ControlModifier);
        }
        QVERIFY(program.messages().shown().empty());
        QVERIFY(program.modals().unexpected().isEmpty());
        QVERIFY(!fs::exists(program.folder() / "amort.txt"));

        program.click("?NEW");
        commandsEnabled(true);
        QVERIFY(program.control("?SAVE")->isEnabled()); // the name has the focus
        program.click("?SAVE"); // still without a name: the new loan is discarded
        QVERIFY(program.rows().isEmpty());
        commandsEnabled(false);
        QVERIFY(!program.control("?SAVE")->isEnabled());
    }

    void aSavedDuplicateIsShownAndNoSecondAddStartsMeanwhile() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", kThreeLoans, program.clock());
        MainWindow& window = program.start();
        program.chooseRow(3); // House, 30 years
        program.click("?DUPLICATE");
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)", ""}));
        // While the copy is pending neither the menu nor its shortcut starts another add.
        for (const char* item : {"?FILMNEW", "?FILMDUPLICATE"}) {
            QVERIFY2(!window.action(item)->isEnabled(), item);
        }
        program.press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(program.rows().size(), 4);

        program.enter("?MOV:CATEGORY", "20");
        program.click("?CALCULATE");
        QCOMPARE(program.rows(),
                 (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)", "House (6.5)"}));
        QCOMPARE(program.list().choice(), 4);
        QCOMPARE(program.shown("?MOV:CATEGORY"), QString("20"));
        program.chooseRow(3);
        QCOMPARE(program.shown("?MOV:CATEGORY"), QString("30"));
        QVERIFY(window.action("?FILMNEW")->isEnabled());
    }

    // The disk fills as the save commits: the message says so, the list keeps the stored name
    // and the name field the typed one, and once there is room Save stores it.
    void aSaveRefusedByAFullDiskKeepsTheRenameForTheNextSave() {
        ProgramHarness program;
        const fs::path file = program.folder() / "Example.tvq";
        writePortfolio(file, kThreeLoans, program.clock());
        program.start();
        program.chooseRow(3); // House
        program.enter("?MOV:TITLE", "Villa");
        const std::string bytes = bytesOf(file);
        {
            const FileSizeLimit full(fs::file_size(file));
            program.click("?SAVE");
        }
        QVERIFY(!program.messages().shown().empty());
        QCOMPARE(program.messages().last().title, std::string("Can't Save Quillon File"));
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));
        QCOMPARE(program.list().choice(), 3);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Villa"));
        QVERIFY(program.control("?SAVE")->isEnabled());
        QCOMPARE(bytesOf(file), bytes);

        const std::size_t messages = program.messages().shown().size();
        program.click("?SAVE");
        QCOMPARE(program.messages().shown().size(), messages);
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "Villa (6.5)"}));
        QCOMPARE(liveLoansOf(file).size(), std::size_t{3});
        QCOMPARE(QString::fromStdString(liveLoansOf(file).back().title()).trimmed(),
                 QString("Villa"));
    }
};

QTEST_MAIN(PortfolioLifecycleTest)
#include "portfolio_lifecycle_test.moc"
