// SPDX-License-Identifier: GPL-3.0-or-later
// A portfolio that a crash left in the middle of a change: the program asks before it lets the
// change be undone, keeps copies first, and never plays back a journal that came from another
// portfolio.
#include "fixtures/program_harness.hpp"
#include "fixtures/unfinished_change.hpp"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

// These tests start the program on portfolios that have a journal left beside them and check what
// the user is asked, what ends up on disk and which copies are kept. A fixture interrupts a change
// to make the crashed pair of files, and a snapshot of both files' bytes is taken before the
// program runs. The program is then opened and closed at once, with any answer to its question
// queued beforehand. Comparing a second snapshot with the first shows whether a refusal left
// everything untouched.
std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so a missing journal compares as one
    // with no bytes.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Both files as they are on disk.
struct OnDisk {
    explicit OnDisk(const fs::path& portfolio)
        : file(bytesOf(portfolio)), journal(bytesOf(journalOf(portfolio))) {}
    // Equal only if portfolio and journal both match byte for byte; a journal that was removed or
    // rewritten makes the snapshots differ.
    bool operator==(const OnDisk&) const = default;
    std::vector<char> file;
    std::vector<char> journal;
};

// Opens the named portfolio, notes the rows and closes the window, which lets the run end. The
// rows are read before closing, while the list still exists.
QStringList runOn(ProgramHarness& program, const fs::path& named) {
    QStringList rows;
    program.run(
        [&](MainWindow& window) {
            rows = program.rows();
            window.close();
        },
        named.string());
    return rows;
}

const std::vector<PortfolioLoan> kLoans = {
    {"House", 30, "6.5", "200000"}, {"Cabin", 15, "5.25", "120000"}, {"Barn", 10, "4", "50000"},
    {"Boat", 5, "7", "30000"},      {"Shop", 20, "6", "250000"},     {"Flat", 25, "5.5", "180000"},
};
// In title order, not the order written above, with each rate shown without trailing zeros.
const QStringList kRows = {"Barn (4)",   "Boat (7)",    "Cabin (5.25)",
                           "Flat (5.5)", "House (6.5)", "Shop (6)"};

} // namespace

class UnfinishedChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The program's resources are registered by hand before the first window needs them.
        Q_INIT_RESOURCE(resources);
        // The question names the journal's time in local time; the test's is UTC.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    void theUserIsAskedAndTheChangeIsUndone() {
        ProgramHarness program;
        const fs::path source = program.folder() / "source.tvq";
        writePortfolio(source, kLoans, program.clock());
        const fs::path crashed = program.folder() / "Loans.tvq";
        leaveUnfinishedChange(source, "DELETE FROM records WHERE position > 1",
                              program.folder() / "scratch.tvq", crashed);
        const OnDisk before(crashed);

        // Queued first, because the question comes up while the run below is blocking.
        program.messages().answer({button::yes});
        // All six loans are back, although the interrupted change was deleting records.
        QCOMPARE(runOn(program, crashed), kRows);
        QCOMPARE(program.messages().shown().size(), std::size_t{1});
        const Message& question = program.messages().shown().front();
        QCOMPARE(question.title, std::string("Unfinished Change: Loans.tvq"));
        QCOMPARE(question.text,
                 std::string("This portfolio has an unfinished change from "
                             "2026-03-14 15:09. Finish undoing it? A copy is kept."));
        QCOMPARE(question.buttons, button::yes | button::no);
        // With the change undone the journal has to go, or the next start would find it again.
        QVERIFY(!fs::exists(journalOf(crashed)));
        // The copies: the file and its journal as the crash left them.
        const std::vector<std::string> kept = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(program.backups())) {
                names.push_back(entry.path().filename().string());
            }
            // A directory is listed in no particular order, so the names are sorted before they
            // are compared; the portfolio then comes before its journal.
            std::sort(names.begin(), names.end());
            return names;
        }();
        // The copies carry the journal's time to the second, 15:09:26, where the question shows
        // only 15:09.
        QCOMPARE(kept, (std::vector<std::string>{"Loans-2026-03-14-150926.tvq",
                                                 "Loans-2026-03-14-150926.tvq-journal"}));
        // The journal's copy is named after the portfolio's copy, so one snapshot reads both and
        // proves they were taken before anything was undone.
        QVERIFY(OnDisk(program.backups() / kept[0]) == before);
    }

    void declinedTheFileStaysAsItWas() {
        ProgramHarness program;
        const fs::path source = program.folder() / "source.tvq";
        writePortfolio(source, kLoans, program.clock());
        const fs::path crashed = program.folder() / "Loans.tvq";
        leaveUnfinishedChange(source, "DELETE FROM records WHERE position > 1",
                              program.folder() / "scratch.tvq", crashed);
        const OnDisk before(crashed);

        program.messages().answer({button::no});
        runOn(program, crashed);
        // The question comes first and the refusal second; messages after those are not pinned
        // down.
        QVERIFY(program.messages().shown().size() >= 2);
        QCOMPARE(program.messages().shown()[0].title, std::string("Unfinished Change: Loans.tvq"));
        const Message& refusal = program.messages().shown()[1];
        QCOMPARE(refusal.title, std::string("Can't Open Quillon File"));
        QCOMPARE(refusal.text, "The portfolio " + crashed.string() +
                                   " could not be opened: Unfinished change not undone (51). The "
                                   "file was not changed.");
        QVERIFY(OnDisk(crashed) == before);
    }

    void aJournalOfAnotherPortfolioIsRefusedUnasked() {
        // Before, the window opened this portfolio without a word and it became the other one.
        ProgramHarness program;
        const fs::path other = program.folder() / "other.tvq";
        writePortfolio(other, kLoans, program.clock());
        const fs::path interrupted = program.folder() / "interrupted.tvq";
        // The journal is a real unfinished one, so it is refused for belonging to another file and
        // not for being damaged.
        leaveUnfinishedChange(other, "DELETE FROM records WHERE position > 1",
                              program.folder() / "scratch.tvq", interrupted);
        const fs::path mine = program.folder() / "Mine.tvq";
        writePortfolio(mine, {{"Garage", 10, "3.5", "40000"}}, program.clock());
        fs::copy_file(journalOf(interrupted), journalOf(mine));
        const OnDisk before(mine);

        runOn(program, mine);
        QVERIFY(!program.messages().shown().empty());
        const Message& refusal = program.messages().shown().front();
        QCOMPARE(refusal.title, std::string("Can't Open Quillon File"));
        QCOMPARE(refusal.text, "The portfolio " + mine.string() +
                                   " could not be opened: The journal beside the file belongs to "
                                   "another file (52). The file was not changed.");
        for (const Message& shown : program.messages().shown()) {
            // Searching from position 0 matches only at the start, so this fails on any title that
            // begins with these words.
            QVERIFY(shown.title.rfind("Unfinished Change", 0) != 0);
        }
        QVERIFY(OnDisk(mine) == before);
        // No backup folder exists at all: the refusal comes before any copy is made.
        QVERIFY(!fs::exists(program.backups()));
        // Without the journal it opens as itself.
        fs::remove(journalOf(mine));
        // The same harness runs a second time on the same file, which shows that only the journal
        // stood in the way.
        QCOMPARE(runOn(program, mine), QStringList{"Garage (3.5)"});
    }
};

QTEST_MAIN(UnfinishedChangeTest)
#include "unfinished_change_test.moc"
