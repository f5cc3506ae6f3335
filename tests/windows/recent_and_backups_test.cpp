// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Open Recent and File -> Restore Backup..., driven through the menus as a user does,
// on real portfolios in a temporary working folder with profile and data folders of their own.
#include "fixtures/program_harness.hpp"
#include "portfolio/recent_portfolios.hpp"
#include "store/portfolio_backups.hpp"
#include "store/record_store.hpp"
#include "ui/desktop_recent_files.hpp"
#include "ui/file_names.hpp"
#include "windows/restore_backup_window.hpp"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <fstream>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The title keys of the loans a closed portfolio lists, in the order of its records.
QStringList loansIn(const fs::path& portfolio) {
    RecordStore store;
    std::vector<ListedLoan> listed;
    if (!store.openReadOnly(portfolio).ok() || !store.readListedLoans(listed).ok()) {
        return {QStringLiteral("(cannot be read)")};
    }
    QStringList titles;
    for (const ListedLoan& loan : listed) {
        titles << QString::fromStdString(loan.titleKey).trimmed();
    }
    (void)store.close();
    return titles;
}

// Opens the menu bar's menu `name` with a click on its title; true once it shows.
[[nodiscard]] bool openMenu(MainWindow& window, const char* name) {
    auto* menu = window.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    if (menu == nullptr) {
        return false;
    }
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return QTest::qWaitFor([menu] { return menu->isVisible(); });
}

// Opens File -> Open Recent as a user does: the File menu, then a click on the item.
[[nodiscard]] QMenu* openRecentMenu(MainWindow& window) {
    if (!openMenu(window, "?FILE")) {
        return nullptr;
    }
    auto* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("?FILE"));
    auto* recent = file->findChild<QMenu*>(QStringLiteral("?FILERECENT"));
    if (recent == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(file, Qt::LeftButton, {},
                      file->actionGeometry(recent->menuAction()).center());
    return QTest::qWaitFor([recent] { return recent->isVisible(); }) ? recent : nullptr;
}

// Clicks an item of an open menu.
void clickItem(QMenu& menu, QAction& item) {
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
    ProgramHarness::settle();
}

// Chooses File -> `item` through the menu.
void chooseFileItem(ProgramHarness& program, const char* item) {
    QVERIFY(openMenu(program.window(), "?FILE"));
    auto* file = program.window().menuBar()->findChild<QMenu*>(QStringLiteral("?FILE"));
    clickItem(*file, *program.window().action(QString::fromLatin1(item)));
}

struct RecentEntry {
    QString text;
    QString tip;
    bool enabled;
    bool operator==(const RecentEntry&) const = default;
};

QList<RecentEntry> entriesOf(QMenu& menu) {
    QList<RecentEntry> entries;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            entries.append({action->text(), action->toolTip(), action->isEnabled()});
        }
    }
    return entries;
}

QString pathText(const fs::path& path) {
    return fileNameText(path.string());
}

QString caption(MainWindow& window) {
    return window.windowTitle();
}

} // namespace

class RecentAndBackupsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        // Backups are named by the program's clock, which the harness fixes.
        ::setenv("TZ", "UTC", 1);
    }

    void openRecentListsThePortfoliosOpenedLast() {
        ProgramHarness program;
        const fs::path folder = program.folder();
        writePortfolio(folder / "Alpha.tvq", {{"Barn", 10, "4", "50000"}}, program.clock());
        writePortfolio(folder / "B&B.tvq", {{"Boat", 5, "7", "30000"}}, program.clock());
        writePortfolio(folder / "Gamma.tvq", {{"Shop", 20, "6", "250000"}}, program.clock());
        MainWindow& window = startWithTwoLoans(program);
        for (const char* name : {"Alpha.tvq", "B&B.tvq", "Gamma.tvq"}) {
            program.dialogs().answer(pathText(folder / name));
            chooseFileItem(program, "?FILEOPEN");
        }
        QVERIFY(caption(window).contains(QStringLiteral("Gamma.tvq")));

        QMenu* recent = openRecentMenu(window);
        QVERIFY(recent != nullptr);
        const QList<RecentEntry> opened{
            {"&1 Gamma.tvq", pathText(folder / "Gamma.tvq"), true},
            {"&2 B&&B.tvq", pathText(folder / "B&B.tvq"), true},
            {"&3 Alpha.tvq", pathText(folder / "Alpha.tvq"), true},
            {"&4 Example.tvq", pathText(folder / "Example.tvq"), true},
            {"&Clear List", "Clear List", true},
        };
        QCOMPARE(entriesOf(*recent), opened);
        recent->close();
        window.menuBar()->findChild<QMenu*>(QStringLiteral("?FILE"))->close();

        // A portfolio no longer there is greyed, its path still in its tip.
        fs::remove(folder / "B&B.tvq");
        recent = openRecentMenu(window);
        QVERIFY(recent != nullptr);
        QList<RecentEntry> gone = opened;
        gone[1].enabled = false;
        QCOMPARE(entriesOf(*recent), gone);

        // Choosing one opens it, and it goes first.
        clickItem(*recent, *recent->actions().at(2));
        QVERIFY(caption(window).contains(QStringLiteral("Alpha.tvq")));
        QCOMPARE(program.rows(), QStringList{"Barn (4)"});
        QCOMPARE(readRecentPortfolios().files,
                 (std::vector<std::string>{
                     (folder / "Alpha.tvq").string(), (folder / "Gamma.tvq").string(),
                     (folder / "B&B.tvq").string(), (folder / "Example.tvq").string()}));
        QVERIFY(program.messages().shown().empty());

        // The desktop's list has them too.
        const std::string desktop = bytesOf(desktopRecentFilesPath());
        QVERIFY(desktop.find("href=\"file://" + (folder / "Alpha.tvq").string() + "\"") !=
                std::string::npos);
        QVERIFY(desktop.find("B%26B.tvq") != std::string::npos);

        // Clear List empties the menu, and the next start finds it empty.
        recent = openRecentMenu(window);
        QVERIFY(recent != nullptr);
        clickItem(*recent, *recent->findChild<QAction*>(QStringLiteral("?FILERECENTCLEAR")));
        program.start();
        recent = openRecentMenu(program.window());
        QVERIFY(recent != nullptr);
        // The start itself opened Alpha.tvq again.
        QCOMPARE(entriesOf(*recent),
                 (QList<RecentEntry>{{"&1 Alpha.tvq", pathText(folder / "Alpha.tvq"), true},
                                     {"&Clear List", "Clear List", true}}));
        clickItem(*recent, *recent->findChild<QAction*>(QStringLiteral("?FILERECENTCLEAR")));
        recent = openRecentMenu(program.window());
        QVERIFY(recent != nullptr);
        QCOMPARE(entriesOf(*recent),
                 (QList<RecentEntry>{{"No Recent Portfolios", "No Recent Portfolios", false},
                                     {"&Clear List", "Clear List", false}}));
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    // A list the program cannot read is said in the menu, with the file in its tip; the menu
    // stays usable and the file is left as it is.
    void aRecentListThatCannotBeReadIsSaid() {
        ProgramHarness program;
        MainWindow& window = startWithTwoLoans(program);
        const fs::path list = profileFilePath("recent.ini");
        fs::remove(list);
        fs::create_directory(list); // no file at all
        QMenu* recent = openRecentMenu(window);
        QVERIFY(recent != nullptr);
        QCOMPARE(entriesOf(*recent),
                 (QList<RecentEntry>{
                     {"Recent list unavailable: not a regular file", pathText(list), false},
                     {"&Clear List", "Clear List", false}}));
        QVERIFY(program.messages().shown().empty());
        QVERIFY(fs::is_directory(list));
    }

    // A save supersedes a version; the next start removes it, keeping the file as it was in
    // the backup folder; Restore Backup opens a copy of that, which leaves both the backup and
    // the portfolio as they are.
    void restoreBackupOpensACopyOfTheFileAsItWas() {
        ProgramHarness program;
        const fs::path example = program.folder() / "Example.tvq";
        startWithTwoLoans(program);
        program.chooseRow(2); // House
        program.enter("?MOV:AUTHOR", "7");
        program.click("?CALCULATE");
        // The file as the run leaves it: closing marks it closed clean.
        program.stop();
        const std::string beforePurge = bytesOf(example);

        MainWindow& window = program.start();
        const std::vector<BackupCopy> copies = backupsOf(example);
        QCOMPARE(copies.size(), std::size_t{1});
        QCOMPARE(bytesOf(copies[0].path), beforePurge);
        // The loan renamed after the copy was made: the copy keeps its old name.
        program.chooseRow(2);
        program.enter("?MOV:TITLE", "Home");
        program.click("?CALCULATE");
        QCOMPARE(program.rows(), (QStringList{"Cabin (5.25)", "Home (7)"}));

        // Cancelled, nothing happens.
        QStringList listed;
        program.modals().expect([&listed](QWidget& modal) {
            auto* chooser = qobject_cast<RestoreBackupWindow*>(&modal);
            if (chooser == nullptr) {
                return false;
            }
            auto* list = chooser->findChild<QListWidget*>(QStringLiteral("?BACKUPLIST"));
            for (int row = 0; row < list->count(); ++row) {
                listed << list->item(row)->text();
            }
            auto* cancel = chooser->findChild<QPushButton*>(QStringLiteral("?CANCEL"));
            QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            return true;
        });
        chooseFileItem(program, "?FILERESTORE");
        QCOMPARE(listed, QStringList{RestoreBackupWindow::entryText(copies[0])});
        QVERIFY(listed[0].startsWith(QStringLiteral("Example.tvq   2026-06-15 10:30:00   ")));
        QVERIFY(caption(window).contains(QStringLiteral("(") + pathText(example) + ")"));

        // Open a Copy.
        program.modals().expect([](QWidget& modal) {
            auto* chooser = qobject_cast<RestoreBackupWindow*>(&modal);
            if (chooser == nullptr) {
                return false;
            }
            auto* open = chooser->findChild<QPushButton*>(QStringLiteral("?OPENCOPY"));
            QTimer::singleShot(0, open, [open] { QTest::mouseClick(open, Qt::LeftButton); });
            return true;
        });
        chooseFileItem(program, "?FILERESTORE");
        QTRY_VERIFY(program.modals().allHandled());
        const fs::path restored = program.folder() / "Example-restored-2026-06-15-103000.tvq";
        QVERIFY(caption(window).contains(pathText(restored)));
        QCOMPARE(program.rows(), (QStringList{"Cabin (5.25)", "House (7)"}));
        // The portfolio, closed now, holds its loans as they were before the copy was opened.
        QCOMPARE(loansIn(example), (QStringList{"Cabin (5.25)", "Home (7)"}));
        QCOMPARE(bytesOf(copies[0].path), beforePurge);
        QVERIFY(program.messages().shown().empty());
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    void withoutBackupsTheWindowSaysSo() {
        ProgramHarness program;
        startWithTwoLoans(program);
        QString said;
        bool openEnabled = true;
        program.modals().expect([&](QWidget& modal) {
            auto* chooser = qobject_cast<RestoreBackupWindow*>(&modal);
            if (chooser == nullptr) {
                return false;
            }
            said = chooser->findChild<QLabel*>(QStringLiteral("?BACKUPFOLDER"))->text();
            openEnabled =
                chooser->findChild<QPushButton*>(QStringLiteral("?OPENCOPY"))->isEnabled();
            QTimer::singleShot(0, chooser, &QDialog::reject);
            return true;
        });
        chooseFileItem(program, "?FILERESTORE");
        QTRY_VERIFY(program.modals().allHandled());
        QCOMPARE(said, QStringLiteral("No backups have been kept in %1 yet.")
                           .arg(pathText(program.backups())));
        QVERIFY(!openEnabled);
    }
};

QTEST_MAIN(RecentAndBackupsTest)
#include "recent_and_backups_test.moc"
