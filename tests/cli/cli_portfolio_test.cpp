// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli on portfolio files: the example portfolio, listing, and stored loans as LOAN,
// each read without changing the file.
#include "cli/loan_options.hpp"
#include "cli_runner.hpp"
#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"
#include "fixtures/unfinished_change.hpp"
#include "portfolio/build_keys.hpp"
#include "store/record_store.hpp"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quillon {
namespace {

using testing::CliFolder;
using testing::readBytes;

Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// A portfolio with one loan whose payment of period 100 was lowered in an editor and saved.
void writeEditedLoan(const std::filesystem::path& path) {
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    auto mov = std::make_unique<LoanRecord>();
    ASSERT_TRUE(store.add(*mov).status.ok()); // header
    mov->setTitle("House");
    mov->setTitleKey("House (6.5)");
    ASSERT_TRUE(mov->setAmount(dec("200000")));
    ASSERT_TRUE(mov->setAnnualRate(dec("6.5")));
    mov->setTermYears(30);
    mov->setPayCycle("Monthly");
    mov->setCompound("Monthly");
    findPayCycle(*mov);
    findCompound(*mov);
    mov->setFirstPaymentDate(date(1, 1, 2020, 2026));
    ASSERT_TRUE(mov->setPayment(dec("1264.14")));
    for (int k = 1; k <= 360; ++k) {
        ASSERT_TRUE(mov->setPmtArray(k, dec("1264.14")));
    }
    ASSERT_TRUE(mov->setPmtArray(100, dec("500")));
    mov->setPayoffPeriod(360);
    ASSERT_TRUE(store.add(*mov).status.ok());
    // A superseded version with the same key stands before it and is never taken.
    mov->setDeleted(1);
    ASSERT_TRUE(store.add(*mov).status.ok());
    ASSERT_TRUE(store.close().ok());
}

TEST(CliPortfolio, ExampleIsListedInOrderAndReadOnly) {
    CliFolder folder;
    const auto portfolio = folder.work() / "Example.tvq";
    ASSERT_EQ(folder.run({"example", portfolio.string(), "--today", "2026-01-15"}).exitCode, 0);
    const std::string before = readBytes(portfolio);
    const auto run = folder.run({"list", portfolio.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "15-year fixed refinance (5.875)\n"
                       "30-year fixed, 3 bedroom house (6.75)\n"
                       "Bi-weekly plan with extra payments (6.25)\n"
                       "Starter home, 10% down (6.99)\n"
                       "Weekly payments, small condo (7.125)\n");
    EXPECT_EQ(readBytes(portfolio), before);

    // Each sample loan computes: its stored payment is what the calculation gives.
    const auto loan =
        folder.run({"calc", "--portfolio", portfolio.string(), "--loan",
                    "30-year fixed, 3 bedroom house (6.75)", "--today", "2026-01-15"});
    ASSERT_EQ(loan.exitCode, 0) << loan.err;
    const auto json = nlohmann::json::parse(loan.out);
    EXPECT_EQ(json["payment"], "2075.51"); // 2075.5139... by the closed-form annuity
    EXPECT_EQ(json["noPayments"], 360);
    EXPECT_EQ(readBytes(portfolio), before);
}

// A stored loan comes with its home value: the example's starter home has one, its other loans
// and every loan of a version-1 file have none.
TEST(CliPortfolio, StoredLoansComeWithTheirHomeValues) {
    CliFolder folder;
    const auto example = folder.work() / "Example.tvq";
    ASSERT_EQ(folder.run({"example", example.string(), "--today", "2026-01-15"}).exitCode, 0);
    const auto versionOne = folder.work() / "edited.tvq";
    writeEditedLoan(versionOne);
    const struct {
        std::filesystem::path portfolio;
        cli::StoredLoanName name;
        std::int64_t homeValue;
    } cases[] = {
        {example, std::string("Starter home, 10% down (6.99)"), 45'000'000},
        {example, 4, 45'000'000}, // the starter home by its place in the list
        {example, std::string("30-year fixed, 3 bedroom house (6.75)"), 0},
        {versionOne, std::string("House (6.5)"), 0},
    };
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portfolio.filename().string() + " " + std::to_string(c.name.index()));
        HomeValue homeValue;
        homeValue.setUnits(-1);
        RateSchedule rateSchedule;
        const auto problem =
            cli::readStoredLoan(c.portfolio.string(), c.name, *mov, *work, homeValue, rateSchedule);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_EQ(homeValue.units(), c.homeValue);
    }
}

// calc of the stored starter home tells when its PMI ends, from the home value stored with it:
// the same figures as the loan typed in with --home-value.
TEST(CliPortfolio, CalcOfAStoredLoanUsesItsStoredHomeValue) {
    CliFolder folder;
    const auto example = folder.work() / "Example.tvq";
    ASSERT_EQ(folder.run({"example", example.string(), "--today", "2026-01-15"}).exitCode, 0);
    const auto stored = folder.run({"calc", "--portfolio", example.string(), "--loan",
                                    "Starter home, 10% down (6.99)", "--today", "2026-01-15"});
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    const std::vector<std::string> figures = {
        "calc",       "--amount", "405000",  "--rate",      "6.99",    "--term",     "30",
        "--compound", "Monthly",  "--extra", "50",          "--first", "2025-11-01", "--pmi",
        "185",        "--taxes",  "5100",    "--insurance", "120",     "--today",    "2026-01-15"};
    std::vector<std::string> typed = figures;
    typed.insert(typed.end(), {"--home-value", "450000"});
    EXPECT_EQ(stored.out, folder.run(typed).out);
    const auto json = nlohmann::json::parse(stored.out);
    EXPECT_TRUE(json["pmiEndsPeriod"].is_number());
    EXPECT_TRUE(json["pmiCancelDate"].is_string());
    EXPECT_TRUE(nlohmann::json::parse(folder.run(figures).out)["pmiEndsPeriod"].is_null());
    // A stored loan without a home value has no PMI end, though it has PMI.
    const auto house = nlohmann::json::parse(
        folder
            .run({"calc", "--portfolio", example.string(), "--loan",
                  "30-year fixed, 3 bedroom house (6.75)", "--today", "2026-01-15"})
            .out);
    EXPECT_TRUE(house["pmiEndsPeriod"].is_null());
    EXPECT_TRUE(house["totalPmi"].is_null());
}

TEST(CliPortfolio, StoredLoanKeepsItsEditedPayments) {
    CliFolder folder;
    const auto portfolio = folder.work() / "edited.tvq";
    writeEditedLoan(portfolio);
    const std::string before = readBytes(portfolio);
    const auto stored = folder.run({"calc", "--portfolio", portfolio.string(), "--loan",
                                    "House (6.5)", "--today", "2026-06-01"});
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    const auto json = nlohmann::json::parse(stored.out);
    // OLDPAYOFF is the loan's own 360: the lowered payment before it stays, and the schedule
    // runs longer than the figures alone would give.
    EXPECT_EQ(json["payments"][99], "500.00");
    EXPECT_EQ(json["payoff"], 360);
    const auto figures = folder.run({"calc", "--amount", "200000", "--rate", "6.5", "--term", "30",
                                     "--first", "2020-01-01", "--today", "2026-06-01"});
    ASSERT_EQ(figures.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(figures.out)["payments"][99], "1264.14");

    const auto table = folder.run({"amortize", "--portfolio", portfolio.string(), "--loan",
                                   "House (6.5)", "--output", "-", "--today", "2026-06-01"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("04-28        500.00"), std::string::npos);
    EXPECT_EQ(readBytes(portfolio), before);
}

TEST(CliPortfolio, BadPortfolioInputExitsTwo) {
    CliFolder folder;
    const auto portfolio = folder.work() / "edited.tvq";
    writeEditedLoan(portfolio);
    {
        std::ofstream junk(folder.work() / "junk.tvq");
        junk << "not a portfolio";
    }
    const std::string junk = (folder.work() / "junk.tvq").string();
    const std::string damaged = (folder.work() / "damaged.tvq").string();
    std::filesystem::copy_file(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                   "store" / "data" / "damaged-rowid.tvq",
                               damaged);
    const std::string damagedBefore = readBytes(damaged);
    // Opening a FIFO for reading waits for a writer that never comes.
    const std::string fifo = (folder.work() / "fifo.tvq").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"calc", "--portfolio", portfolio.string(), "--loan", "Cabin (7)"},
         "quillon-cli: no loan \"Cabin (7)\" in " + portfolio.string() + ".\n"},
        {{"calc", "--portfolio", junk, "--loan", "House (6.5)"},
         "quillon-cli: cannot read the portfolio " + junk + ": Not a portfolio file (47).\n"},
        {{"list", junk},
         "quillon-cli: cannot read the portfolio " + junk + ": Not a portfolio file (47).\n"},
        {{"list", damaged},
         "quillon-cli: cannot read the portfolio " + damaged + ": File is damaged (49).\n"},
        {{"calc", "--portfolio", damaged, "--loan", "15-year fixed refinance (5.875)"},
         "quillon-cli: cannot read the portfolio " + damaged + ": File is damaged (49).\n"},
        {{"list", fifo},
         "quillon-cli: cannot read the portfolio " + fifo + ": Not a portfolio file (47).\n"},
        {{"list", (folder.work() / "missing.tvq").string()},
         "quillon-cli: cannot read the portfolio " + (folder.work() / "missing.tvq").string() +
             ": File not found (2).\n"},
        {{"calc", "--loan", "House (6.5)"}, "quillon-cli: --loan needs --portfolio.\n"},
        {{"calc", "--portfolio", portfolio.string()},
         "quillon-cli: --portfolio needs --loan TITLEKEY or --loan-at N.\n"},
        {{"calc", "--portfolio", portfolio.string(), "--loan", "House (6.5)", "--rate", "7"},
         "quillon-cli: --portfolio takes the loan as it is stored; give no loan figures with "
         "it.\n"},
        {{"calc", "--portfolio", portfolio.string(), "--loan", "House (6.5)", "--home-value",
          "250000"},
         "quillon-cli: --portfolio takes the loan as it is stored; give no loan figures with "
         "it.\n"},
    };
    const std::string before = readBytes(portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto run = folder.run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(readBytes(portfolio), before);
    EXPECT_EQ(readBytes(folder.work() / "junk.tvq"), "not a portfolio");
    EXPECT_EQ(readBytes(damaged), damagedBefore);
}

// The tool reads: a change a crash left unfinished is reported and left for the window, which
// asks; a journal copied beside the portfolio from another one is named as such. Neither is
// ever played back, and both files stay as they are.
TEST(CliPortfolio, AJournalBesideThePortfolioIsNeverPlayed) {
    CliFolder folder;
    const auto source = folder.work() / "edited.tvq";
    writeEditedLoan(source);
    const auto crashed = folder.work() / "crashed.tvq";
    const auto scratch = folder.work() / "scratch.tvq";
    ASSERT_NO_THROW(testing::leaveUnfinishedChange(source, "DELETE FROM records WHERE position > 1",
                                                   scratch, crashed));
    const auto other = folder.work() / "other.tvq";
    {
        RecordStore store;
        ASSERT_TRUE(RecordStore::create(other, RecordStore::CreateMode::ReplaceExisting).ok());
        ASSERT_TRUE(store.open(other).ok());
        for (int record = 0; record < 6; ++record) {
            ASSERT_TRUE(store.add(LoanRecord()).status.ok());
        }
        ASSERT_TRUE(store.close().ok());
    }
    std::filesystem::copy_file(journalOf(crashed), journalOf(other));
    struct Case {
        std::filesystem::path portfolio;
        std::string error;
    };
    const Case cases[] = {
        {crashed, "Unfinished change: open the file for writing to repair it (46)"},
        {other, "The journal beside the file belongs to another file (52)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portfolio);
        const std::string fileBefore = readBytes(c.portfolio);
        const std::string journalBefore = readBytes(journalOf(c.portfolio));
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", c.portfolio.string()},
              std::vector<std::string>{"calc", "--portfolio", c.portfolio.string(), "--loan-at",
                                       "1"}}) {
            const auto run = folder.run(args);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err, "quillon-cli: cannot read the portfolio " + c.portfolio.string() +
                                   ": " + c.error + ".\n");
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(readBytes(c.portfolio), fileBefore);
        EXPECT_EQ(readBytes(journalOf(c.portfolio)), journalBefore);
    }
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Replacing a portfolio keeps its mode: a private file stays private. A new one follows the
// umask.
TEST(CliPortfolio, ExampleOntoAnExistingFileKeepsItsMode) {
    CliFolder folder;
    const auto portfolio = folder.work() / "Private.tvq";
    ASSERT_EQ(folder.run({"example", portfolio.string()}).exitCode, 0);
    ASSERT_EQ(::chmod(portfolio.c_str(), 0600), 0);
    ASSERT_EQ(folder.run({"example", portfolio.string()}).exitCode, 0);
    EXPECT_EQ(modeOf(portfolio), 0600u);
    const auto fresh = folder.run({"example", "Fresh.tvq"}, [] {
        ::umask(077);
        return true;
    });
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(modeOf(folder.work() / "Fresh.tvq"), 0600u);
}

// A full disk (a file-size limit here) while the example is written leaves the earlier
// portfolio whole, or no file where there was none; nothing is left beside them.
TEST(CliPortfolio, ExampleIsWrittenWholeOrNotAtAll) {
    CliFolder folder;
    const auto limited = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    const auto none = folder.run({"example", "Example.tvq"}, limited);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "quillon-cli: cannot write Example.tvq: File too large (27).\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.work()));

    writeEditedLoan(folder.work() / "Example.tvq");
    const std::string earlier = readBytes(folder.work() / "Example.tvq");
    const auto replacing = folder.run({"example", "Example.tvq"}, limited);
    EXPECT_EQ(replacing.exitCode, 1);
    EXPECT_EQ(readBytes(folder.work() / "Example.tvq"), earlier);
    EXPECT_EQ(namesIn(folder.work()), std::vector<std::string>{"Example.tvq"});
}

// Where the example cannot be made, the message gives the system's reason.
TEST(CliPortfolio, ExampleThatCannotBeMadeSaysWhy) {
    CliFolder folder;
    const auto missing = folder.run({"example", "missing/Example.tvq"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "quillon-cli: cannot write missing/Example.tvq: No such file or directory (2).\n");

    // A device or a FIFO is never replaced by a portfolio, nor waited on.
    ASSERT_EQ(::mkfifo((folder.work() / "fifo.tvq").c_str(), 0600), 0);
    const auto fifo = folder.run({"example", "fifo.tvq"});
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_EQ(fifo.err, "quillon-cli: cannot write fifo.tvq: Not a portfolio file (47).\n");
    EXPECT_TRUE(std::filesystem::is_fifo(folder.work() / "fifo.tvq"));

    // A read-only file system, mounted over the folder in a mount namespace of the child's own.
    std::filesystem::create_directory(folder.work() / "ro");
    const auto readOnly = folder.run({"example", "ro/Example.tvq"}, [] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("quillon-ro", "ro", "tmpfs", MS_RDONLY, "size=64k") == 0;
    });
    if (readOnly.exitCode == CliFolder::kNotPrepared) {
        GTEST_SKIP() << "cannot mount a read-only file system here (needs CAP_SYS_ADMIN)";
    }
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_EQ(readOnly.err,
              "quillon-cli: cannot write ro/Example.tvq: Read-only file system (30).\n");
}

// --all prints, in list order, for every loan the line calc prints for it by its place, and
// leaves the file as it was; without a portfolio, or with loan figures, it refuses.
TEST(CliPortfolio, AllLoansAreTheCalcsOfEachPlaceInListOrder) {
    CliFolder folder;
    const auto portfolio = folder.work() / "Example.tvq";
    ASSERT_EQ(folder.run({"example", portfolio.string(), "--today", "2026-01-15"}).exitCode, 0);
    const std::string before = readBytes(portfolio);
    const auto all =
        folder.run({"calc", "--portfolio", portfolio.string(), "--all", "--today", "2026-01-15"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    std::string expected;
    for (int place = 1; place <= 5; ++place) {
        const auto one = folder.run({"calc", "--portfolio", portfolio.string(), "--loan-at",
                                     std::to_string(place), "--today", "2026-01-15"});
        ASSERT_EQ(one.exitCode, 0) << one.err;
        expected += one.out;
    }
    EXPECT_EQ(all.out, expected);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 5);
    EXPECT_EQ(readBytes(portfolio), before);

    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"calc", "--all", "--amount", "1000", "--rate", "5", "--term",
                                   "1"},
          std::vector<std::string>{"calc", "--portfolio", portfolio.string(), "--all", "--amount",
                                   "1000"},
          std::vector<std::string>{"calc", "--portfolio", portfolio.string(), "--all", "--loan-at",
                                   "1"},
          std::vector<std::string>{"calc", "--portfolio", portfolio.string(), "--all", "--points",
                                   "1"}}) {
        const auto run = folder.run(refused);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// A portfolio of `loans` loans of different amounts, listed as added ("Loan 0001", ...), some
// with a home value, every seventh with a stored rate change to 8 % from payment 61; the loan at
// list place `refusedPlace` (from 1, 0 for none) has a term the calculation refuses.
void writeNumberedLoans(const std::filesystem::path& path, int loans, int refusedPlace) {
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_TRUE(store.begin().ok());
    auto mov = std::make_unique<LoanRecord>();
    ASSERT_TRUE(store.add(*mov).status.ok()); // header
    for (int place = 1; place <= loans; ++place) {
        std::string title = std::to_string(place);
        title.insert(0, 4 - title.size(), '0');
        mov->setTitle("Loan " + title);
        ASSERT_TRUE(mov->setAmount(Decimal::fromInteger(100'000 + place * 100)));
        ASSERT_TRUE(mov->setAnnualRate(dec("6.5")));
        mov->setTermYears(place == refusedPlace ? -1 : 30);
        mov->setPayCycle("Monthly");
        mov->setCompound("Monthly");
        findPayCycle(*mov);
        findCompound(*mov);
        mov->setFirstPaymentDate(date(1, 1, 2020, 2026));
        buildKeys(*mov);
        HomeValue homeValue;
        ASSERT_TRUE(homeValue.store(Decimal::fromInteger(place % 3 == 0 ? 150'000 : 0)));
        RateSchedule schedule;
        if (place % 7 == 0) {
            AnnualRate eight;
            eight.setUnits(8'000);
            schedule.changes.push_back({.period = 61, .date = 0, .rate = eight});
        }
        ASSERT_TRUE(store.add(*mov, homeValue, schedule).status.ok());
    }
    ASSERT_TRUE(store.commit().ok());
    ASSERT_TRUE(store.close().ok());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Over several of the batches --all reads and calculates at once, the lines stay in list order,
// each the line calc prints for its place (the places at the batches' edges are compared); a
// loan the calculation refuses ends the lines before it, whatever batch it falls in.
TEST(CliPortfolio, AllLoansKeepListOrderAcrossBatchesAndStopAtARefusal) {
    CliFolder folder;
    constexpr int kLoans = 1200;
    const auto path = folder.work() / "many.tvq";
    ASSERT_NO_FATAL_FAILURE(writeNumberedLoans(path, kLoans, 0));
    const auto all =
        folder.run({"calc", "--portfolio", path.string(), "--all", "--today", "2026-01-15"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const std::vector<std::string> lines = linesOf(all.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLoans));
    // 511 and 1197 have a stored rate change: their lines carry it as calc's do.
    for (const int place : {1, 2, 511, 512, 513, 1024, 1025, 1197, 1199, 1200}) {
        SCOPED_TRACE(place);
        const auto one = folder.run({"calc", "--portfolio", path.string(), "--loan-at",
                                     std::to_string(place), "--today", "2026-01-15"});
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const std::string& line = lines[static_cast<std::size_t>(place - 1)];
        EXPECT_EQ(line + "\n", one.out);
        EXPECT_EQ(line.find("\"rateChanges\":[]") == std::string::npos, place % 7 == 0);
    }
    // Rate options given take the place of every loan's stored changes alike.
    const auto whatIf = folder.run({"calc", "--portfolio", path.string(), "--all",
                                    "--rate-change-at", "61=7", "--today", "2026-01-15"});
    ASSERT_EQ(whatIf.exitCode, 0) << whatIf.err;
    const std::vector<std::string> whatIfLines = linesOf(whatIf.out);
    ASSERT_EQ(whatIfLines.size(), static_cast<std::size_t>(kLoans));
    for (const int place : {1, 511, 1197}) {
        SCOPED_TRACE(place);
        const std::string& line = whatIfLines[static_cast<std::size_t>(place - 1)];
        EXPECT_NE(line.find(R"("rate":"7.000")"), std::string::npos);
        EXPECT_EQ(line.find(R"("rate":"8.000")"), std::string::npos);
    }

    for (const int refusedPlace : {1, 300, 513, 1100}) {
        SCOPED_TRACE(refusedPlace);
        const auto refusing = folder.work() / "refusing.tvq";
        ASSERT_NO_FATAL_FAILURE(writeNumberedLoans(refusing, kLoans, refusedPlace));
        const auto run = folder.run(
            {"calc", "--portfolio", refusing.string(), "--all", "--today", "2026-01-15"});
        EXPECT_EQ(run.exitCode, 2);
        std::string before;
        for (int place = 1; place < refusedPlace; ++place) {
            before += lines[static_cast<std::size_t>(place - 1)] + "\n";
        }
        EXPECT_TRUE(run.out == before) << "printed " << linesOf(run.out).size() << " lines";
        EXPECT_NE(run.err.find("loan " + std::to_string(refusedPlace) + " of "), std::string::npos)
            << run.err;
    }
}

// A loan stored with a change to 8 % at payment 61: calc and amortize take the change from the
// portfolio, and refuse rate-change options beside it, as they refuse loan figures.
TEST(CliPortfolio, StoredRateChangesAreTheLoansOwn) {
    CliFolder folder;
    const auto path = folder.work() / "changes.tvq";
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    {
        RecordStore store;
        ASSERT_TRUE(store.open(path).ok());
        auto mov = std::make_unique<LoanRecord>();
        ASSERT_TRUE(store.add(*mov).status.ok()); // header
        mov->setTitle("Reset");
        mov->setTitleKey("Reset (6)");
        ASSERT_TRUE(mov->setAmount(dec("300000")));
        ASSERT_TRUE(mov->setAnnualRate(dec("6")));
        mov->setTermYears(30);
        mov->setPayCycle("Monthly");
        mov->setCompound("Monthly");
        findPayCycle(*mov);
        findCompound(*mov);
        mov->setFirstPaymentDate(date(1, 1, 2025, 2026));
        AnnualRate eight;
        ASSERT_TRUE(eight.store(dec("8")));
        const RateSchedule schedule{.changes = {{.period = 61, .date = 0, .rate = eight}},
                                    .plan = {}};
        ASSERT_TRUE(store.add(*mov, HomeValue{}, schedule).status.ok());
    }
    const auto bytes = readBytes(path);
    const std::vector<std::string> stored = {"--portfolio", path.string(), "--loan-at", "1"};
    std::vector<std::string> calc = {"calc"};
    calc.insert(calc.end(), stored.begin(), stored.end());
    const testing::CliRun run = folder.run(calc);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json figures = nlohmann::json::parse(run.out);
    // Owed after payment 60 at 6 %: 279,163.18; 300 payments of it at 8 %: 2,154.63
    // (279,163.18 x (0.08/12) / (1 - (1 + 0.08/12)^-300)).
    EXPECT_EQ(figures["payments"][59], "1798.65");
    EXPECT_EQ(figures["payments"][60], "2154.63");
    EXPECT_EQ(figures["rateChanges"][0]["date"], "2030-01-01");

    std::vector<std::string> table = {"amortize"};
    table.insert(table.end(), stored.begin(), stored.end());
    table.insert(table.end(), {"--format", "json"});
    const testing::CliRun rows = folder.run(table);
    ASSERT_EQ(rows.exitCode, 0) << rows.err;
    EXPECT_EQ(nlohmann::json::parse(rows.out)[60]["payment"], "2154.63");

    calc.insert(calc.end(), {"--rate-change-at", "61=9"});
    const testing::CliRun refused = folder.run(calc);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--portfolio takes the loan's rate changes as they are stored"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(readBytes(path), bytes);
}

} // namespace
} // namespace quillon
