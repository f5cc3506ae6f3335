// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs of the program, from start-up through the event loop to shut-down: the first
// start of a new user, the start on the example, leaving without saving, and Save As with the
// start after it.
#include "fixtures/program_harness.hpp"
#include "portfolio/example_portfolio.hpp"
#include "store/profile_file.hpp"
#include "ui/dialog_units.hpp"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

// Builds the whole expected title: "Quillon", 43 spaces, then the file's path in parentheses. The
// tests compare it for equality, so the number of spaces and the path exactly as given are both
// part of what is checked.
QString captionFor(const fs::path& file) {
    return QString("Quillon") + QString(43, ' ') + " (" + QString::fromStdString(file.string()) +
           ")";
}

} // namespace

// Each test builds its own ProgramHarness and calls run once for each start of the program; files
// and settings written in one run are there for the next on the same harness. Values seen in the
// window are copied into locals and checked after run returns, because a failing QCOMPARE or
// QVERIFY inside the lambda returns from the lambda alone, not from the test.
class KestrumTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. The macro registers the compiled resources
    // explicitly, which is needed when they sit in a static library, where the linker may drop
    // their automatic registration. It has to be used outside any namespace, so the class stands
    // in the global one.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    // The folder holds no portfolio at the first start, so the program makes one and gives a
    // notice. The second start finds the file and must show the same caption with no notice.
    void aNewUsersFirstStartCreatesNewfileAndTheSecondOpensItSilently() {
        ProgramHarness program;
        const fs::path newfile = program.folder() / "Newfile.tvq";
        QString caption;
        // The starting values are the opposite of what is expected, a non-empty list here and true
        // for yearly, so the checks fail if the lambda never filled them in.
        QStringList rows{"not read"};
        bool yearly = true;
        program.run([&](MainWindow& window) {
            caption = window.windowTitle();
            rows = program.rows();
            yearly = window.yearlyTable();
            window.action("?FILEEXIT")->trigger();
        });
        QCOMPARE(program.modals().notices(), QStringList{"New File Opened"});
        QVERIFY(fs::exists(newfile));
        QCOMPARE(recordsOf(newfile).size(), std::size_t{1}); // the header only
        QCOMPARE(caption, captionFor(newfile));
        QVERIFY(rows.isEmpty());
        QVERIFY(!yearly);

        // The first run left one notice recorded; without this the check for no notices after the
        // second run would count it.
        program.modals().clear();
        program.run([&](MainWindow& window) {
            caption = window.windowTitle();
            window.close(); // the close box
        });
        QVERIFY(program.modals().notices().isEmpty());
        QCOMPARE(caption, captionFor(newfile));
        // Still one record: opening an empty portfolio and closing it again adds nothing to the
        // file.
        QCOMPARE(recordsOf(newfile).size(), std::size_t{1});
        QVERIFY(program.modals().unexpected().isEmpty());
    }

    // The example must be in the folder before run, since the choice between it and a new file is
    // made during start-up. That no Newfile.tvq appears shows the program did not create one as
    // well.
    void theExampleIsTheFirstStartsPortfolioWhenItIsThere() {
        ProgramHarness program;
        QVERIFY(writeExamplePortfolio(program.folder() / "Example.tvq", program.clock()).ok());
        QStringList rows;
        QString name;
        program.run([&](MainWindow& window) {
            rows = program.rows();
            name = program.shown("?MOV:TITLE");
            window.close();
        });
        QVERIFY(program.modals().notices().isEmpty());
        QVERIFY(!fs::exists(program.folder() / "Newfile.tvq"));
        QVERIFY(rows.size() >= 3);
        // A row reads as the title followed by the rate in parentheses, such as "House (6.5)". The
        // title field must therefore hold the first row's loan, the one selected at start.
        QVERIFY(rows.front().startsWith(name + " ("));
        // The working folder's portfolio by its bare name, found again if the folder moves.
        QCOMPARE(QString::fromStdString(profileValue("mortgage.ini", "CurrentFile", "OrvaleFile")),
                 QString("Example.tvq"));
    }

    // Leaving with a change the loan holds asks whether to save it: Cancel stays, Discard leaves
    // the file as it was, Save stores the change as leaving the loan would.
    void leavingAfterEditingANameAsksToSaveIt() {
        ProgramHarness program;
        const fs::path example = program.folder() / "Example.tvq";
        writePortfolio(example, {{"House", 30, "6.5", "200000"}}, program.clock());
        const std::vector<LoanRecord> before = recordsOf(example);
        // One whole run: rename the loan, leave by the menu, and report whether the window is
        // still there. The answers are queued before run because the question comes up while
        // trigger() is still executing, and isVisible() is read right after it.
        const auto editAndExit = [&](std::initializer_list<int> answers, bool& stayedOpen) {
            program.messages().answer(answers);
            program.run([&](MainWindow& window) {
                program.typeInto("?MOV:TITLE", "Mansion");
                // Leaving the field makes the loan take the typed name, so the change is already
                // held when Exit is chosen.
                program.press(Qt::Key_Tab);
                window.action("?FILEEXIT")->trigger();
                stayedOpen = window.isVisible();
                if (stayedOpen) {
                    // After Cancel the window is still open and the edit still unsaved, so closing
                    // asks again. This second answer lets the run end without saving.
                    program.messages().answer({button::no});
                    window.close();
                }
            });
        };
        bool stayedOpen = false;
        editAndExit({button::cancel}, stayedOpen);
        QVERIFY(stayedOpen);
        // Two questions in a single run: the one from Exit, answered Cancel, and the one from the
        // close that ends the run, answered No.
        QCOMPARE(program.messages().shown().size(), std::size_t{2});
        // The question names the loan by its edited title, although the file still says "House".
        QCOMPARE(program.messages().shown().front().text,
                 std::string("Save changes to \u201cMansion\u201d?"));
        // The records are compared whole, header included, so neither Cancel nor the No after it
        // may alter anything in the file.
        QVERIFY(recordsOf(example) == before);

        editAndExit({button::no}, stayedOpen);
        QVERIFY(!stayedOpen);
        QVERIFY(recordsOf(example) == before);

        editAndExit({button::yes}, stayedOpen);
        QVERIFY(!stayedOpen);
        QCOMPARE(liveLoansOf(example).size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(liveLoansOf(example).front().title()).trimmed(),
                 QString("Mansion"));

        // Nothing changed: nothing is asked.
        const std::size_t asked = program.messages().shown().size();
        // The save above left "Mansion" in the file, so typing the same name again is no change.
        // No answer is queued, and the count of questions must stay as it was.
        program.run([&](MainWindow& window) {
            program.typeInto("?MOV:TITLE", "Mansion");
            program.press(Qt::Key_Tab);
            window.action("?FILEEXIT")->trigger();
        });
        QCOMPARE(program.messages().shown().size(), asked);
    }

    // A rate still being typed when the user leaves is a change the loan takes: it is offered
    // like one typed and left, from the menu as from the title bar's close.
    void leavingWhileTypingARateOffersIt() {
        ProgramHarness program;
        const fs::path example = program.folder() / "Example.tvq";
        writePortfolio(example, {{"House", 30, "6.5", "200000"}}, program.clock());
        // The two rounds share one file, and the first saves 7.25 into it. The second therefore
        // types 8.125: the same rate again would equal the stored one and there would be no change
        // to ask about.
        for (const bool fromTheMenu : {true, false}) {
            const char* rate = fromTheMenu ? "7.25" : "8.125";
            bool stayedOpen = true;
            // The list of messages grows over both rounds, so each round counts from here: from 0
            // to 2 in the first, from 2 to 4 in the second.
            const std::size_t asked = program.messages().shown().size();
            program.messages().answer({button::cancel});
            program.run([&](MainWindow& window) {
                program.typeInto("?MOV:AUTHOR", rate);
                // No Tab is pressed, so the rate is still only text in the field and the
                // controller knows of no change. It is leaving that has to take it and then ask.
                QVERIFY(!program.controller().hasUnsavedChanges()); // not taken yet
                const auto leave = [&] {
                    if (fromTheMenu) {
                        window.action("?FILEEXIT")->trigger();
                    } else {
                        window.close();
                    }
                    program.settle();
                };
                leave(); // Cancel: the user stays with the rate
                QVERIFY(window.isVisible());
                // Compared as numbers, so a rate shown with other trailing digits, 7.250 for 7.25,
                // still counts as kept.
                QCOMPARE(program.shown("?MOV:AUTHOR").toDouble(), QString(rate).toDouble());
                program.messages().answer({button::yes});
                leave();
                stayedOpen = window.isVisible();
                // Reached only if saving did not close the window. The answer No is queued so that
                // the close can end the run and the failure shows up in the check after it.
                if (stayedOpen) {
                    program.messages().answer({button::no});
                    window.close(); // ends the run all the same
                }
            });
            QVERIFY(!stayedOpen);
            QCOMPARE(program.messages().shown().size(), asked + 2);
            // Only the rate was edited, so the question carries the stored name.
            QCOMPARE(program.messages().last().text,
                     std::string("Save changes to \u201cHouse\u201d?"));
            QCOMPARE(liveLoansOf(example).size(), std::size_t{1});
            QCOMPARE(liveLoansOf(example).front().annualRate(), decimalOf(rate));
        }
    }

    // Letters in this field are no value the loan can take, so unlike a rate half typed they make
    // no change to offer. Exit must neither hold the user in the field nor ask anything.
    void exitEndsTheProgramWhateverIsTypedAndSavesNothing() {
        ProgramHarness program;
        const fs::path example = program.folder() / "Example.tvq";
        writePortfolio(example, {{"House", 30, "6.5", "200000"}}, program.clock());
        const std::vector<LoanRecord> before = recordsOf(example);
        bool stayedOpen = false;
        program.run([&](MainWindow& window) {
            program.typeInto("?MOV:LOCATION", "abc");
            window.action("?FILEEXIT")->trigger();
            stayedOpen = window.isVisible();
            if (stayedOpen) {
                window.close(); // ends the run all the same
            }
        });
        QVERIFY(!stayedOpen);
        QVERIFY(program.messages().shown().empty()); // no "Invalid Entry", nothing asked
        const std::vector<LoanRecord> after = recordsOf(example);
        // The sizes are compared first; a mismatch returns from the test here, which keeps
        // before[i] within range in the loop.
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QVERIFY(after[i] == before[i]);
        }
    }

    void theMainWindowStartsWhereItWasLeft() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", {{"House", 30, "6.5", "200000"}},
                       program.clock());
        const std::string ini = "tolva10.INI";
        const auto stored = [&ini](const char* key) {
            return profileValue(ini, "kestrum", key, "<none>");
        };
        // First start: as designed; Exit keeps where the user put it. The file holds dialog
        // units, so the test puts it on whole units.
        QSize designed;
        QPoint placed;
        QSize resized;
        program.run([&](MainWindow& window) {
            designed = window.size();
            // The conversion depends on the font, so the units are made from the window's own.
            // Position 21, 9 and size 400 by 240 are turned into pixels here and must come back
            // from the file as the same whole numbers.
            const DialogUnits units(window.font());
            placed = QPoint(units.toPixelsX(21), units.toPixelsY(9));
            // Smaller than the screen: a placement larger than it is brought inside at start.
            resized = QSize(units.toPixelsX(400), units.toPixelsY(240));
            window.move(placed);
            window.resize(resized);
            // The window system may apply a move or resize later, so the test waits for both
            // before leaving; otherwise the old placement could be stored. The position is that of
            // the frame, while size() leaves the frame out.
            QTRY_COMPARE(window.frameGeometry().topLeft(), placed);
            QTRY_COMPARE(window.size(), resized);
            window.action("?FILEEXIT")->trigger();
        });
        QCOMPARE(stored("Maximize"), std::string("No"));
        QCOMPARE(stored("XPosit"), std::string("21"));
        QCOMPARE(stored("YPosit"), std::string("9"));
        QCOMPARE(stored("Width"), std::string("400"));
        QCOMPARE(stored("Height"), std::string("240"));
        // A run that leaves only the main window's placement behind writes nothing under this
        // other section.
        QCOMPARE(profileValue(ini, "amortwindow", "Width", "<none>"), std::string("<none>"));

        // The next start opens there, at that size; closed maximised from the close box, the
        // one after opens maximised over the same normal placement.
        QPoint reopenedAt;
        QSize reopenedSize;
        program.run([&](MainWindow& window) {
            reopenedAt = window.frameGeometry().topLeft();
            reopenedSize = window.size();
            window.showMaximized();
            QTRY_VERIFY(window.isMaximized());
            window.close();
        });
        QCOMPARE(reopenedAt, placed);
        QCOMPARE(reopenedSize, resized);
        // Guards the comparison above it: if the chosen size happened to equal the designed one, a
        // start that ignored the stored placement would pass as well.
        QVERIFY(resized != designed);
        QCOMPARE(stored("Maximize"), std::string("Yes"));
        bool maximized = false;
        program.run([&](MainWindow& window) {
            maximized = window.isMaximized();
            // Restoring brings out the normal placement beneath the maximised one. It matches only
            // if the maximised close kept the earlier position and size instead of storing the
            // full-screen ones.
            window.showNormal();
            QTRY_COMPARE(window.size(), resized);
            QTRY_COMPARE(window.frameGeometry().topLeft(), placed);
            window.close();
        });
        QVERIFY(maximized);
    }

    // A placement remembered from a larger screen is brought inside this one's available area,
    // the window smaller and moved: its sheet scrolls to what it cannot show.
    void aPlacementFromALargerScreenIsBroughtInside() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", {{"House", 30, "6.5", "200000"}},
                       program.clock());
        QRect available;
        program.run([&](MainWindow& window) {
            available = window.screen()->availableGeometry();
            // Starts halfway across the screen at twice its size. On an available area of 1920 by
            // 1040 that is a window of 3840 by 2080 with its left edge at 960, so both position
            // and size have to be corrected at the next start.
            window.move(available.topLeft() + QPoint(available.width() / 2, 0));
            window.resize(available.size() * 2);
            QTRY_COMPARE(window.size(), available.size() * 2);
            window.close();
        });
        QRect frame;
        program.run([&](MainWindow& window) {
            frame = window.frameGeometry();
            window.close();
        });
        // The whole frame, borders and title bar included, has to lie inside the area. On failure
        // the message prints its position and size.
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
    }

    // A placement no screen holds, written by hand into tolva10.INI: the window starts inside
    // the screen's available area, and its close writes that placement back, not the one read.
    void aPlacementOfTwoBillionPixelsStartsOnTheScreenAndIsWrittenBackSo() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", {{"House", 30, "6.5", "200000"}},
                       program.clock());
        // The largest int, 2147483647 with the usual 32 bits. Adding a position and a width of
        // this size no longer fits in an int, so the program has to limit the values before it
        // computes with them.
        const std::string most = std::to_string(INT_MAX);
        const ProfileEntry placement[] = {{"Maximize", "No"},
                                          {"XPosit", most},
                                          {"YPosit", most},
                                          {"Width", most},
                                          {"Height", most}};
        QVERIFY(setProfileValues("tolva10.INI", "kestrum", placement));
        QRect available;
        QRect frame;
        int widthUnits = 0;
        int heightUnits = 0;
        program.run([&](MainWindow& window) {
            available = window.screen()->availableGeometry();
            QTRY_VERIFY(available.contains(window.frameGeometry()));
            frame = window.frameGeometry();
            const DialogUnits units(window.font());
            // The file holds dialog units, so the limits for what is written back are converted
            // from pixels with the same font.
            widthUnits = units.fromPixelsX(available.width());
            heightUnits = units.fromPixelsY(available.height());
            window.close();
        });
        // A QRect never assigned is not valid, so this fails if the wait in the lambda gave up and
        // returned before frame was set.
        QVERIFY(frame.isValid());
        const auto stored = [](const char* key) {
            // INT_MAX still fits stoi, so a placement written back unchanged fails the comparisons
            // below instead of throwing here.
            return std::stoi(profileValue("tolva10.INI", "kestrum", key, "0"));
        };
        QVERIFY2(stored("Width") <= widthUnits && stored("Height") <= heightUnits,
                 qPrintable(QStringLiteral("%1 x %2").arg(stored("Width")).arg(stored("Height"))));
        QVERIFY(stored("XPosit") < widthUnits && stored("YPosit") < heightUnits);
    }

    // Profile files that cannot be read, or that are no files at all (a FIFO would hold the
    // start, and the close, in open()): the program starts with its defaults, says so once for
    // each file, and leaves every one of them as it was.
    void profilesThatCannotBeUsedAreSaidOnceAndLeftAlone() {
        ProgramHarness program;
        writePortfolio(program.folder() / "Example.tvq", {{"House", 30, "6.5", "200000"}},
                       program.clock());
        const fs::path profiles = profileFilePath("mortgage.ini").parent_path();
        // mkfifo does not create missing folders, and no run has made this one yet. An existing
        // folder is no error for create_directories.
        fs::create_directories(profiles);
        QCOMPARE(::mkfifo((profiles / "mortgage.ini").c_str(), 0644), 0);
        QCOMPARE(::mkfifo((profiles / "tolva10.INI").c_str(), 0644), 0);
        QString caption;
        program.run([&](MainWindow& window) {
            caption = window.windowTitle();
            window.action("?FILEEXIT")->trigger();
        });
        // The start does not depend on the settings: with neither file readable, the example in
        // the working folder is still opened.
        QCOMPARE(caption, captionFor(program.folder() / "Example.tvq"));
        std::vector<std::string> told;
        for (const Message& message : program.messages().shown()) {
            QCOMPARE(message.title, std::string("Can't Use Quillon Settings"));
            told.push_back(message.text);
        }
        // The order in which the two files are reported is not part of the test. Sorted,
        // mortgage.ini comes before tolva10.INI, and comparing the full list also proves that the
        // close did not repeat either message.
        std::sort(told.begin(), told.end());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(told, (std::vector<std::string>{
                           "The settings file " + (profiles / "mortgage.ini").string() +
                               " could not be used: not a regular file. Quillon goes on "
                               "without it and leaves the file as it is.",
                           "The settings file " + (profiles / "tolva10.INI").string() +
                               " could not be used: not a regular file. Quillon goes on "
                               "without it and leaves the file as it is."}));
        QVERIFY(fs::is_fifo(profiles / "mortgage.ini"));
        QVERIFY(fs::is_fifo(profiles / "tolva10.INI"));
    }

    void saveAsNamesTheCopyInTheCaptionAndTheNextStartOpensIt() {
        ProgramHarness program;
        const fs::path original = program.folder() / "Example.tvq";
        writePortfolio(original, {{"House", 30, "6.5", "200000"}, {"Cabin", 15, "5.25", "120000"}},
                       program.clock());
        // The copy goes into a folder of its own, so the test can tell whether the working folder
        // and the remembered portfolio follow it there.
        fs::create_directories(program.folder() / "kept");
        const fs::path copy = program.folder() / "kept" / "Copy.tvq";
        program.dialogs().answer(QString::fromStdString(copy.string()));
        QString caption;
        QString folderAfter;
        program.run([&](MainWindow& window) {
            window.action("?FILESAVEAS")->trigger();
            caption = window.windowTitle();
            // Read while the program is still running, right after the save: Save As moves the
            // working folder to the copy's.
            folderAfter = QDir::currentPath();
            window.close();
        });
        QCOMPARE(program.dialogs().requests().size(), std::size_t{1});
        const ScriptedFileDialogs::Request& asked = program.dialogs().requests().front();
        QCOMPARE(asked.title, QString("Save Quillon File As ..."));
        QCOMPARE(asked.kind, FileDialogKind::save);
        QCOMPARE(caption, captionFor(copy));
        QCOMPARE(fs::path(folderAfter.toStdString()), copy.parent_path());
        QCOMPARE(liveLoansOf(copy).size(), std::size_t{2});
        QCOMPARE(liveLoansOf(original).size(), std::size_t{2});

        // No dialog answer is queued for this start; the program must find the copy from what it
        // remembered, although Example.tvq is still in the first folder.
        program.run([&](MainWindow& window) {
            caption = window.windowTitle();
            window.close();
        });
        QCOMPARE(caption, captionFor(copy));
    }

    void newAndOpenAskForTheirFilesAndACancelChangesNothing() {
        ProgramHarness program;
        const fs::path original = program.folder() / "Example.tvq";
        writePortfolio(original, {{"House", 30, "6.5", "200000"}}, program.clock());
        const fs::path fresh = program.folder() / "Fresh.tvq";
        // The answers are used in the order they are queued, one for each dialog, so they must
        // match the sequence of menu actions in the run. An empty answer stands for Cancel.
        program.dialogs().answer(std::nullopt);                              // New, cancelled
        program.dialogs().answer(QString::fromStdString(fresh.string()));    // New
        program.dialogs().answer(QString::fromStdString(original.string())); // Open
        QString afterCancel, afterNew, afterOpen;
        QStringList rowsAfterNew, rowsAfterOpen;
        program.run([&](MainWindow& window) {
            window.action("?FILENEW")->trigger();
            afterCancel = window.windowTitle();
            window.action("?FILENEW")->trigger();
            afterNew = window.windowTitle();
            rowsAfterNew = program.rows();
            window.action("?FILEOPEN")->trigger();
            afterOpen = window.windowTitle();
            rowsAfterOpen = program.rows();
            window.close();
        });
        const auto& asked = program.dialogs().requests();
        QCOMPARE(asked.size(), std::size_t{3});
        QCOMPARE(asked[0].title, QString("Create a New Quillon File"));
        // A name free in the working folder, never the open portfolio's.
        QCOMPARE(asked[0].name,
                 QString::fromStdString((program.folder() / "Newfile.tvq").string()));
        QCOMPARE(asked[2].title, QString("Open a Different Quillon File"));
        QCOMPARE(asked[2].kind, FileDialogKind::open);
        // The Open dialog starts from the portfolio open at that moment, the one just created by
        // New, and not from the one the program started with.
        QCOMPARE(asked[2].name, QString::fromStdString(fresh.string()));
        QCOMPARE(afterCancel, captionFor(original));
        QCOMPARE(afterNew, captionFor(fresh));
        QVERIFY(rowsAfterNew.isEmpty());
        QCOMPARE(afterOpen, captionFor(original));
        QCOMPARE(rowsAfterOpen, QStringList{"House (6.5)"});
        QVERIFY(program.modals().notices().isEmpty()); // no first-run notice after New
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// moc include after it is needed because the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_MAIN(KestrumTest)
#include "kestrum_test.moc"
