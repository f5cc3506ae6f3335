// SPDX-License-Identifier: GPL-3.0-or-later
// Portfolios whose names are not UTF-8 (bytes from an older system or a damaged disk), in the
// main window: named on the command line, remembered, opened, saved into, created and copied
// by their very bytes, and shown in the title bar and in messages with U+FFFD for each byte
// that cannot be decoded.
#include "fixtures/program_harness.hpp"
#include "store/profile_file.hpp"
#include "ui/file_names.hpp"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <fstream>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<PortfolioLoan> kThreeLoans = {
    {"House", 30, "6.5", "200000"},
    {"Cabin", 15, "5.25", "120000"},
    {"Boat", 10, "7", "30000", "Bi-Weekly", 3, 2021},
};

// The caption of a portfolio whose name, as shown, is `shown` (UTF-8).
QString captionShowing(const std::string& shown) {
    return QString("Quillon") + QString(43, ' ') + " (" + QString::fromUtf8(shown.c_str()) + ")";
}

std::string remembered() {
    return profileValue("mortgage.ini", "CurrentFile", "OrvaleFile");
}

bool holdsLoanKeyed(const fs::path& portfolio, const std::string& key) {
    for (const LoanRecord& loan : liveLoansOf(portfolio)) {
        if (trimmedRight(loan.titleKey()) == key) {
            return true;
        }
    }
    return false;
}

} // namespace

class UndecodableNameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // Named on the command line, the portfolio opens (it was "File not found"), its folder
    // becomes the current one, it is remembered by its bytes and opened again at the next
    // start, and SAVE stores into it.
    void aNameThatIsNotUtf8IsOpenedRememberedAndSavedInto() {
        const struct {
            const char* what;
            std::string folder;     // under the working folder; "" for the working folder
            std::string file;       // the name's bytes
            std::string shown;      // the folder and file as shown
            std::string remembered; // as mortgage.ini names it, under the working folder
        } cases[] = {
            {"bytes that start nothing", "", "bad\xFF\xFEname.tvq",
             "bad\xEF\xBF\xBD\xEF\xBF\xBDname.tvq", "bad\xFF\xFEname.tvq"},
            {"a Latin-1 folder", "caf\xE9", "loans.tvq", "caf\xEF\xBF\xBD/loans.tvq",
             "caf\xE9/loans.tvq"},
        };
        for (const auto& c : cases) {
            ProgramHarness program;
            const fs::path work = program.folder();
            const fs::path folder = c.folder.empty() ? work : work / c.folder;
            fs::create_directories(folder);
            const fs::path file = folder / c.file;
            writePortfolio(file, kThreeLoans, program.clock());

            MainWindow& window = program.start(file.string());
            QVERIFY2(program.messages().shown().empty(),
                     program.messages().shown().empty() ? c.what
                                                        : program.messages().last().text.c_str());
            QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (6.5)"}));
            QCOMPARE(window.windowTitle(), captionShowing(work.string() + "/" + c.shown));
            QCOMPARE(fs::current_path().string(), folder.string());
            const std::string expected =
                c.folder.empty() ? c.remembered : (work / c.remembered).string();
            QCOMPARE(remembered(), expected);

            program.chooseRow(3); // House
            program.enter("?MOV:AUTHOR", "7.5");
            program.click("?SAVE");
            QVERIFY2(holdsLoanKeyed(file, "House (7.5)"), c.what);

            program.stop();
            fs::current_path(work);
            MainWindow& again = program.start();
            QCOMPARE(again.windowTitle(), captionShowing(work.string() + "/" + c.shown));
            QCOMPARE(program.rows(), (QStringList{"Boat (7)", "Cabin (5.25)", "House (7.5)"}));
            QVERIFY(program.messages().shown().empty());
        }
    }

    // The file dialogs' names carry the bytes both ways: File -> Open opens the name chosen and
    // proposes the open one again, File -> New creates and Save As copies to the very name
    // chosen, never to one with U+FFFD in it; a message names the file as the title bar does.
    void theFileCommandsKeepTheBytesOfTheNamesChosen() {
        ProgramHarness program;
        const fs::path work = program.folder();
        const std::string folder = work.string();
        const fs::path odd = work / "bad\xFF\xFEname.tvq";
        writePortfolio(odd, kThreeLoans, program.clock());
        MainWindow& window = startWithTwoLoans(program);

        program.dialogs().answer(fileNameText(odd.string()));
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QVERIFY(program.messages().shown().empty());
        QCOMPARE(program.rows().size(), 3);
        QCOMPARE(window.windowTitle(),
                 captionShowing(folder + "/bad\xEF\xBF\xBD\xEF\xBF\xBDname.tvq"));
        program.dialogs().answer(std::nullopt); // the user looks and cancels
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QCOMPARE(fileNameBytes(program.dialogs().requests().back().name), odd.string());

        // Save As to a Latin-1 name: the copy is that file, opened for writing.
        const fs::path copy = work / "copy\xE9.tvq";
        program.dialogs().answer(fileNameText(copy.string()));
        window.action("?FILESAVEAS")->trigger();
        program.settle();
        QVERIFY(program.messages().shown().empty());
        QVERIFY(fs::exists(copy));
        QVERIFY(!fs::exists(work / "copy\xEF\xBF\xBD.tvq"));
        QCOMPARE(liveLoansOf(copy).size(), std::size_t{3});
        QCOMPARE(program.controller().state().portfolioFile, copy.string());
        QCOMPARE(window.windowTitle(), captionShowing(folder + "/copy\xEF\xBF\xBD.tvq"));
        program.chooseRow(1); // Boat
        program.enter("?MOV:AUTHOR", "6");
        program.click("?SAVE");
        QVERIFY(holdsLoanKeyed(copy, "Boat (6)"));
        QVERIFY(!holdsLoanKeyed(odd, "Boat (6)"));

        // Save As onto the open file is refused with its name as the title bar shows it.
        program.dialogs().answer(fileNameText(copy.string()));
        window.action("?FILESAVEAS")->trigger();
        program.settle();
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        QCOMPARE(program.messages().last().text,
                 folder + "/copy\xEF\xBF\xBD.tvq is the portfolio that is open. Choose another "
                          "name for the copy.");

        // File -> New under a name with a byte that starts nothing.
        const fs::path created = work / "new\xFE.tvq";
        program.dialogs().answer(fileNameText(created.string()));
        window.action("?FILENEW")->trigger();
        program.settle();
        QVERIFY(fs::exists(created));
        QCOMPARE(program.controller().state().portfolioFile, created.string());
        QVERIFY(program.rows().isEmpty());

        // A file that cannot be opened is named as shown.
        const fs::path junk = work / "junk\xFF.tvq";
        std::ofstream(junk) << "not a portfolio";
        program.dialogs().answer(fileNameText(junk.string()));
        window.action("?FILEOPEN")->trigger();
        program.settle();
        QCOMPARE(program.messages().shown().size(), std::size_t{2});
        const std::string& refusal = program.messages().last().text;
        QVERIFY2(refusal.starts_with("The portfolio " + folder +
                                     "/junk\xEF\xBF\xBD.tvq could not "
                                     "be opened: "),
                 refusal.c_str());
        QCOMPARE(program.controller().state().portfolioFile, created.string());
    }

    // The desktop's dialog given such a name to start on hands it back whole when the user
    // confirms it (Save As proposes the last copy's name so).
    void theDesktopsSaveDialogHandsTheProposedNameBackWhole() {
        TemporaryFolder folder("quillon-dialog");
        const fs::path proposed = folder.path() / "copy\xE9.tvq";
        QtFileDialogs dialogs;
        QString shown;
        QTimer enter;
        enter.setInterval(5);
        QObject::connect(&enter, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name =
                dialog == nullptr ? nullptr : dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr || !dialog->isVisible()) {
                return;
            }
            enter.stop();
            shown = name->text();
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        });
        enter.start();
        const std::optional<QString> chosen =
            dialogs.choose(FileDialogKind::save, "Save Quillon File As ...",
                           fileNameText(proposed.string()), nullptr);
        QVERIFY(chosen.has_value());
        QCOMPARE(fileNameBytes(shown), std::string("copy\xE9.tvq"));
        QCOMPARE(fileNameBytes(*chosen), proposed.string());
    }
};

QTEST_MAIN(UndecodableNameTest)
#include "undecodable_name_test.moc"
