// SPDX-License-Identifier: GPL-3.0-or-later
// A portfolio the user may not write, in the main window: it says so once, in the line over the
// sheet, every command that would store is disabled with a tip saying why (the payment
// editors' Save too), and Save a Copy… makes a portfolio of one's own, after which the window is
// as it is for any other.
#include "editors/payment_table_window.hpp"
#include "fixtures/payment_table_user.hpp"
#include "fixtures/program_harness.hpp"
#include "fixtures/write_protected_file.hpp"
#include "store/profile_file.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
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

const QString kLine = QStringLiteral("Opened read-only: changes are not stored");
const QString kTip = QStringLiteral("The portfolio is opened read-only: nothing can be stored. "
                                    "Save a Copy\u2026 makes one you can change.");

// The commands that store, with the tips their buttons have on a portfolio that can be written.
const struct {
    const char* button;
    const char* menuItem;
    const char* writableTip;
} kStoringCommands[] = {
    {"?NEW", "?FILMNEW", "Add New Mortgage"},
    {"?DUPLICATE", "?FILMDUPLICATE", "Create Duplicate Mortgage"},
    {"?DELETE", "?FILMDELETE", "Delete Mortgage"},
    {"?SAVE", "?FILMSAVE", "Save Mortgage Contents"},
};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

QWidget* readOnlyBar(MainWindow& window) {
    return window.findChild<QWidget*>(QStringLiteral("READONLYBAR"));
}

QPushButton* saveACopy(MainWindow& window) {
    return window.findChild<QPushButton*>(QStringLiteral("?SAVEACOPY"));
}

QScrollArea* sheet(MainWindow& window) {
    return window.findChild<QScrollArea*>(QStringLiteral("SHEET"));
}

// Opens the payment table of the loan shown, lets `look` see it, and closes it as the title
// bar's close box would; false when no table came up.
bool lookAtPaymentTable(ProgramHarness& program,
                        const std::function<void(PaymentTableWindow&)>& look) {
    bool seen = false;
    program.modals().expect([&seen, &look](QWidget& modal) {
        auto* table = qobject_cast<PaymentTableWindow*>(&modal);
        if (table == nullptr) {
            return false;
        }
        QTimer::singleShot(0, table, [&seen, &look, table] {
            look(*table);
            seen = true;
            table->close();
        });
        return true;
    });
    program.click("?PAYMENTBUTTON");
    return QTest::qWaitFor([&seen] { return seen; }) && program.modals().allHandled();
}

} // namespace

class ReadOnlyPortfolioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // Opened with File -> Open over a portfolio that can be written: one line says it, no
    // message; every command that would store is disabled, says why, and cannot be reached by
    // its shortcut or key either; what is typed is calculated and dropped without a word.
    void aReadOnlyPortfolioSaysSoOnceAndNothingStoresIt() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePortfolio(program.folder() / "disk" / "loans.tvq", kThreeLoans, program.clock());
        const WriteProtectedFile file(program.folder() / "disk" / "loans.tvq",
                                      program.folder() / "media");
        if (!file.available()) {
            QSKIP(file.problem().c_str());
        }
        const std::string bytes = bytesOf(file.path());
        MainWindow& window = startWithTwoLoans(program);
        QVERIFY(!readOnlyBar(window)->isVisible());
        const QRect sheetBefore = sheet(window)->geometry();
        const UnitRect placed = window.form().placement("?MOV:PAYCYCLE");

        program.dialogs().answer(QString::fromStdString(file.path().string()));
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));
        QVERIFY(window.windowTitle().endsWith(" (read-only)"));
        QVERIFY(program.messages().shown().empty());
        QVERIFY(program.modals().notices().isEmpty());

        // The line over the sheet, which keeps its controls where they were.
        QWidget* bar = readOnlyBar(window);
        QVERIFY(bar->isVisible());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("?READONLYLINE"))->text(), kLine);
        QVERIFY(saveACopy(window)->isVisible() && saveACopy(window)->isEnabled());
        QCOMPARE(saveACopy(window)->text(), QStringLiteral("Save a &Copy\u2026"));
        QVERIFY(bar->geometry().bottom() < sheet(window)->geometry().top());
        QCOMPARE(sheet(window)->width(), sheetBefore.width());
        QCOMPARE(window.form().placement("?MOV:PAYCYCLE"), placed);
        QVERIFY(window.frameGeometry().height() <= window.screen()->availableGeometry().height());

        const auto storingCommandsRefused = [&](const char* when) {
            for (const auto& command : kStoringCommands) {
                const QString where = QString("%1: %2").arg(when, command.button);
                QVERIFY2(!program.control(command.button)->isEnabled(), qPrintable(where));
                QCOMPARE(program.control(command.button)->toolTip(), kTip);
                QVERIFY2(!window.action(command.menuItem)->isEnabled(), qPrintable(where));
                QCOMPARE(window.action(command.menuItem)->toolTip(), kTip);
            }
        };
        storingCommandsRefused("opened");
        auto* mortgageMenu = window.menuBar()->findChild<QMenu*>(QStringLiteral("?FILM"));
        QVERIFY(mortgageMenu->toolTipsVisible());
        // What does not store stays at hand.
        for (const char* command : {"?CALCULATE", "?PAYMENTBUTTON", "?AMORTWINDOW"}) {
            QVERIFY2(program.control(command)->isEnabled(), command);
        }
        for (const char* item : {"?FILMREVERT", "?PAYMENTBUTTONMENU", "?AMORTWINDOWMENU",
                                 "?FILESAVEAS", "?COMPAREMENU"}) {
            QVERIFY2(window.action(item)->isEnabled(), item);
        }

        // Typing marks the loan as any typing does: SAVE stays disabled, Calculate computes.
        program.chooseRow(3); // House
        program.typeInto("?MOV:CATEGORY", "15");
        storingCommandsRefused("typing");
        program.press(Qt::Key_Tab);
        storingCommandsRefused("typed");
        program.click("?CALCULATE");
        QCOMPARE(program.shown("?PAYMENT"), QString("1,742.21")); // quillon-cli calc's
        storingCommandsRefused("calculated");

        // Neither the shortcuts nor the list's keys store anything.
        program.list().setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_M, Qt::Key_D}) {
            program.press(key, Qt::ControlModifier);
        }
        program.press(Qt::Key_Insert);
        program.press(Qt::Key_Delete);
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));
        QCOMPARE(program.controller().state().pendingAdd, RecordPosition{0});

        // Another loan is chosen without a question or a refusal; the typed term is gone.
        program.chooseRow(1);
        QCOMPARE(program.shown("?MOV:TITLE"), QString("Boat"));
        program.chooseRow(3);
        QCOMPARE(program.shown("?MOV:CATEGORY"), QString("30"));
        storingCommandsRefused("another loan");
        QVERIFY(program.messages().shown().empty());
        QVERIFY2(program.modals().unexpected().isEmpty(),
                 qPrintable(program.modals().unexpected().join(", ")));
        QCOMPARE(bytesOf(file.path()), bytes);
    }

    // The payment editor opens and calculates, but its Save is disabled with the reason; on a
    // copy of one's own it is the editor's Save again.
    void thePaymentEditorsSaveIsRefusedUntilACopyIsSaved() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePortfolio(program.folder() / "disk" / "loans.tvq", kThreeLoans, program.clock());
        const WriteProtectedFile file(program.folder() / "disk" / "loans.tvq",
                                      program.folder() / "media");
        if (!file.available()) {
            QSKIP(file.problem().c_str());
        }
        QVERIFY(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", file.path().string()));
        MainWindow& window = program.start();
        QVERIFY(window.windowTitle().endsWith(" (read-only)"));
        program.chooseRow(3); // House, monthly

        const auto saveButton = [](PaymentTableWindow& table) {
            return table.form().control<QAbstractButton>(QStringLiteral("?ROUNDSAVE"));
        };
        bool saveEnabled = true;
        QString saveTip;
        QVERIFY(lookAtPaymentTable(program, [&](PaymentTableWindow& table) {
            saveEnabled = saveButton(table)->isEnabled();
            saveTip = saveButton(table)->toolTip();
            // A press of the disabled button keeps nothing.
            quillon::testing::press(table, "?ROUNDSAVE");
        }));
        QVERIFY(!saveEnabled);
        QCOMPARE(saveTip, kTip);
        QVERIFY(program.messages().shown().empty()); // nothing came back to be refused

        program.dialogs().answer(QString::fromStdString((program.folder() / "mine.tvq").string()));
        QTest::mouseClick(saveACopy(window), Qt::LeftButton);
        program.settle();
        QVERIFY(!window.windowTitle().endsWith(" (read-only)"));
        program.chooseRow(3);
        QVERIFY(lookAtPaymentTable(program, [&](PaymentTableWindow& table) {
            saveEnabled = saveButton(table)->isEnabled();
            saveTip = saveButton(table)->toolTip();
        }));
        QVERIFY(saveEnabled);
        QCOMPARE(saveTip, QString("Save Month and Exit"));
        QVERIFY2(program.modals().unexpected().isEmpty(),
                 qPrintable(program.modals().unexpected().join(", ")));
    }

    // Save a Copy… is Save As: the copy is opened for writing, the line goes, the window gives
    // back the room it took, and every command is as on any portfolio that can be written.
    void saveACopyMakesAPortfolioOfOnesOwn() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePortfolio(program.folder() / "disk" / "loans.tvq", kThreeLoans, program.clock());
        const WriteProtectedFile file(program.folder() / "disk" / "loans.tvq",
                                      program.folder() / "media");
        if (!file.available()) {
            QSKIP(file.problem().c_str());
        }
        const std::string bytes = bytesOf(file.path());
        MainWindow& window = startWithTwoLoans(program);
        const int writableHeight = window.height();
        const int sheetHeight = sheet(window)->height();
        program.dialogs().answer(QString::fromStdString(file.path().string()));
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QVERIFY(readOnlyBar(window)->isVisible());
        const int readOnlyHeight = window.height();
        // The window grew by the line where the screen had room for it; the sheet lost only
        // what the screen could not give.
        QVERIFY(readOnlyHeight > writableHeight ||
                window.frameGeometry().bottom() >= window.screen()->availableGeometry().bottom());
        QCOMPARE(sheet(window)->height(),
                 sheetHeight - readOnlyBar(window)->height() + (readOnlyHeight - writableHeight));

        const fs::path mine = program.folder() / "mine.tvq";
        program.dialogs().answer(QString::fromStdString(mine.string()));
        QTest::mouseClick(saveACopy(window), Qt::LeftButton);
        program.settle();
        const ScriptedFileDialogs::Request& asked = program.dialogs().requests().back();
        QCOMPARE(asked.title, QString("Save Quillon File As ..."));
        QVERIFY(asked.kind == FileDialogKind::save);
        QVERIFY(program.messages().shown().empty());

        QCOMPARE(program.controller().state().portfolioFile, mine.string());
        QVERIFY(!window.windowTitle().endsWith(" (read-only)"));
        QVERIFY(!readOnlyBar(window)->isVisible());
        QCOMPARE(window.height(), writableHeight);
        QCOMPARE(sheet(window)->height(), sheetHeight);
        for (const auto& command : kStoringCommands) {
            QCOMPARE(program.control(command.button)->toolTip(), QString(command.writableTip));
            QVERIFY2(window.action(command.menuItem)->toolTip() != kTip, command.menuItem);
        }
        for (const char* enabled : {"?NEW", "?DUPLICATE", "?DELETE"}) {
            QVERIFY2(program.control(enabled)->isEnabled(), enabled);
        }
        QVERIFY(!program.control("?SAVE")->isEnabled()); // nothing typed yet

        // Typing lights SAVE, which stores into the copy; the read-only file is as it was.
        program.chooseRow(3); // House
        program.enter("?MOV:AUTHOR", "7.25");
        QVERIFY(program.control("?SAVE")->isEnabled());
        program.click("?SAVE");
        QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (7.25)"}));
        bool stored = false;
        for (const LoanRecord& loan : liveLoansOf(mine)) {
            stored = stored || trimmedRight(loan.titleKey()) == "House (7.25)";
        }
        QVERIFY(stored);
        QCOMPARE(bytesOf(file.path()), bytes);
        QVERIFY(program.messages().shown().empty());
    }

    // The room the line takes is not kept as the window's placement: start after start on a
    // read-only portfolio the window comes up as high as the first time, and the placement
    // stored is the one a portfolio that can be written leaves.
    void theLinesRoomIsNoPartOfTheStoredPlacement() {
        ProgramHarness program;
        fs::create_directory(program.folder() / "disk");
        writePortfolio(program.folder() / "disk" / "loans.tvq", kThreeLoans, program.clock());
        const WriteProtectedFile file(program.folder() / "disk" / "loans.tvq",
                                      program.folder() / "media");
        if (!file.available()) {
            QSKIP(file.problem().c_str());
        }
        const auto storedHeight = [] { return profileValue("tolva10.INI", "kestrum", "Height"); };
        startWithTwoLoans(program).close();
        const std::string writableHeight = storedHeight();
        QVERIFY(!writableHeight.empty());

        QVERIFY(setProfileValue("mortgage.ini", "CurrentFile", "OrvaleFile", file.path().string()));
        int firstHeight = 0;
        for (int start = 1; start <= 3; ++start) {
            MainWindow& window = program.start();
            QVERIFY(readOnlyBar(window)->isVisible());
            if (start == 1) {
                firstHeight = window.height();
            }
            QCOMPARE(window.height(), firstHeight);
            window.close();
            QCOMPARE(storedHeight(), writableHeight);
        }
    }
};

QTEST_MAIN(ReadOnlyPortfolioTest)
#include "read_only_portfolio_test.moc"
