// SPDX-License-Identifier: GPL-3.0-or-later
// Starts on a portfolio named on the command line: it is opened as File -> Open opens a chosen
// file and remembered; one that cannot be opened is reported and the start goes on as it would
// without it.
#include "fixtures/program_harness.hpp"
#include "store/profile_file.hpp"

#include <QDir>
#include <fstream>
#include <sstream>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

// The comparison is exact, so the 43 blanks between the program name and the bracketed path count
// too. Pass the full path, as the caption is expected to show it.
QString captionFor(const fs::path& file) {
    return QString("Quillon") + QString(43, ' ') + " (" + QString::fromStdString(file.string()) +
           ")";
}

// Gives the entry as it is stored: a bare name for a file in the working folder, a full path for
// one elsewhere. Callers have to compare with the matching form.
fs::path remembered() {
    return profileValue("mortgage.ini", "CurrentFile", "OrvaleFile");
}

// Holds copies taken while the window is open, since the window is already closed when the tests
// look at them.
struct Seen {
    QString caption;
    QStringList rows;
    fs::path folder;
};

// Makes one whole start: the callback notes what the window shows, then closes it so that run()
// can come back. An empty path stands for a start without a name. The folder is read inside the
// callback because opening a portfolio can change the current directory.
Seen runOn(ProgramHarness& program, const fs::path& named) {
    Seen seen;
    program.run(
        [&](MainWindow& window) {
            seen.caption = window.windowTitle();
            seen.rows = program.rows();
            seen.folder = QDir::currentPath().toStdString();
            window.close();
        },
        named.string());
    return seen;
}

} // namespace

class NamedPortfolioTest : public QObject {
    Q_OBJECT

private slots:
    // Registers the Qt resources by hand, which is needed when they are linked in from a static
    // library; done once, before the first test opens a window.
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void theNamedPortfolioIsOpenedInsteadOfTheRememberedOneAndRemembered() {
        ProgramHarness program;
        const fs::path example = program.folder() / "Example.tvq";
        writePortfolio(example, {{"House", 30, "6.5", "200000"}}, program.clock());
        fs::create_directories(program.folder() / "elsewhere");
        const fs::path named = program.folder() / "elsewhere" / "Cabins.tvq";
        writePortfolio(named, {{"Cabin", 15, "5.25", "120000"}, {"Barn", 10, "4", "50000"}},
                       program.clock());
        // Without this run nothing would be remembered, and the test could not show that the name
        // on the command line wins over it.
        runOn(program, example); // the remembered one, from an earlier start

        const Seen seen = runOn(program, named);
        QCOMPARE(seen.caption, captionFor(named));
        // Written as Cabin, then Barn, but listed by title, each with its rate in brackets.
        QCOMPARE(seen.rows, (QStringList{"Barn (4)", "Cabin (5.25)"}));
        QCOMPARE(seen.folder, named.parent_path()); // as File -> Open leaves it
        QCOMPARE(remembered(), named);
        QVERIFY(program.messages().shown().empty());
        QVERIFY(program.modals().notices().isEmpty());

        // The next start without a name opens it again.
        const Seen next = runOn(program, {});
        QCOMPARE(next.caption, captionFor(named));
    }

    void aPortfolioThatCannotBeOpenedIsToldAndTheStartGoesOn() {
        struct Case {
            const char* what;
            // A function, not a path, because each case gets a new harness and its folder is known
            // only then.
            std::function<fs::path(const fs::path& folder)> make;
        };
        const Case cases[] = {
            {"missing", [](const fs::path& folder) { return folder / "Gone.tvq"; }},
            {"not a portfolio",
             [](const fs::path& folder) {
                 const fs::path notes = folder / "notes.tvq";
                 std::ofstream(notes) << "shopping list\n";
                 return notes;
             }},
            {"a folder", [](const fs::path& folder) { return folder; }},
        };
        for (const Case& c : cases) {
            ProgramHarness program;
            const fs::path example = program.folder() / "Example.tvq";
            // No earlier run in this harness has opened the example, yet the start is expected to
            // come to it once the named file has failed.
            writePortfolio(example, {{"House", 30, "6.5", "200000"}}, program.clock());
            const fs::path bad = c.make(program.folder());
            // Only a regular file has bytes to compare; for the missing file and the folder this
            // stays empty, and the comparison at the end is skipped.
            const auto before = fs::is_regular_file(bad) ? readFile(bad) : std::string();

            const Seen seen = runOn(program, bad);
            // Exactly one message: the failure is neither passed over nor told a second time when
            // the start goes on.
            QVERIFY2(program.messages().shown().size() == 1, c.what);
            const Message& told = program.messages().last();
            QCOMPARE(QString::fromStdString(told.title), QString("Can't Open Quillon File"));
            QVERIFY2(
                told.text.starts_with("The portfolio " + bad.string() + " could not be opened: "),
                told.text.c_str());
            QCOMPARE(seen.caption, captionFor(example));
            QCOMPARE(seen.rows, QStringList{"House (6.5)"});
            QCOMPARE(seen.folder, program.folder());
            QCOMPARE(remembered(), fs::path("Example.tvq")); // of the working folder: bare
            if (fs::is_regular_file(bad)) {
                QCOMPARE(readFile(bad), before); // told, and left as it was
            }
        }
    }

    void aBadNameOnAFreshMachineStillEndsInTheFirstRun() {
        ProgramHarness program;
        const Seen seen = runOn(program, program.folder() / "Gone.tvq");
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        // With no other portfolio in the folder the start falls through to the first run, which
        // opens Newfile.tvq and shows its notice after the error has been told.
        QCOMPARE(program.modals().notices(), QStringList{"New File Opened"});
        QCOMPARE(seen.caption, captionFor(program.folder() / "Newfile.tvq"));
        // The failed open must not leave an empty file behind under the mistyped name.
        QVERIFY(!fs::exists(program.folder() / "Gone.tvq"));
    }

private:
    // Opened as binary so that no line-end translation hides a changed byte.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

QTEST_MAIN(NamedPortfolioTest)
#include "named_portfolio_test.moc"
