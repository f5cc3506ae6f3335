// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli as a user runs it: every exit path, the JSON of calc, and the bytes amortize
// writes (the golden tables of the core tests).
#include "cli_runner.hpp"
#include "core/pictures.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {
namespace {

using testing::CliFolder;
using testing::readBytes;

// The loan behind most tests here and behind the golden tables they compare with, so changing one
// value means new golden files and new figures below. --today is fixed because currentPeriod,
// remainingPrincipal and the PMI still charged depend on it, and the clock must not decide a
// result.
const std::vector<std::string> kLoan = {"--amount", "187500",    "--rate",  "6.375",
                                        "--term",   "30",        "--first", "2001-03-15",
                                        "--today",  "2024-06-15"};

// Takes args by value and returns the longer copy, so kLoan and the options of a test case stay as
// they were and can be used again.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The command name comes first, then kLoan, then the test's own options. The program refuses an
// option given twice, so more must not repeat one of kLoan's; a test that needs another --today or
// --amount has to write out the whole loan.
std::vector<std::string> command(const char* name, const std::vector<std::string>& more = {}) {
    return with(with({name}, kLoan), more);
}

// Goes from the path of this source file up to the tests folder and down to report/golden, so the
// source tree must still be there when the tests run. The file is read as bytes, which keeps its
// CR LF line ends in the comparison.
std::string golden(const char* name) {
    return readBytes(std::filesystem::path(__FILE__).parent_path().parent_path() / "report" /
                     "golden" / name);
}

// True when the first line break is also the last character: "a\n" passes, while "a\nb\n" and "a"
// do not. The empty text needs its own check, because size() - 1 would wrap round to the value
// find returns for "not found" and the two would compare equal.
bool oneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// Each of the three spellings must show the usage of amortize and the LOAN and RATES rules, even
// when the help asked for is that of calc. Only fragments are compared, so other parts of the help
// can change without touching this test.
TEST(CliProcess, HelpShowsTheCommandsAndExitsZero) {
    CliFolder folder;
    for (const auto& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"calc", "--help"},
          std::vector<std::string>{"amortize", "--help"}}) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const auto run = folder.run(args);
        EXPECT_EQ(run.exitCode, 0);
        // The search text spans a line break and the indentation after it, so the layout of the
        // wrapped usage line is fixed here as well as its words.
        EXPECT_NE(run.out.find("quillon-cli amortize LOAN [RATES] [--yearly | --by calendar-year]\n"
                               "                          [--format text|csv|json]\n"),
                  std::string::npos);
        EXPECT_NE(run.out.find("LOAN := --amount DEC --rate DEC --term YEARS"), std::string::npos);
        EXPECT_NE(run.out.find("RATES := [--rate-change YYYY-MM-DD=RATE]..."), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliProcess, VersionAndHelpOfOneCommand) {
    CliFolder folder;
    const auto version = folder.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "quillon-cli 2.1\n");
    EXPECT_EQ(version.err, "");
    // "help NAME" and "NAME --help" must give the same bytes. Comparing two runs avoids a copy of
    // the text here, and the search for the usage line makes sure that the two are not merely
    // equal because both are empty or show the wrong command.
    for (const char* name : {"calc", "amortize", "list", "example"}) {
        SCOPED_TRACE(name);
        const auto help = folder.run({"help", name});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out, folder.run({name, "--help"}).out);
        EXPECT_NE(help.out.find(std::string("Usage: quillon-cli ") + name), std::string::npos);
    }
    EXPECT_EQ(folder.run({"help"}).out, folder.run({"--help"}).out);
}

TEST(CliProcess, CalcPrintsOneJsonObject) {
    CliFolder folder;
    const auto run = folder.run(command(
        "calc", {"--pmi", "40", "--taxes", "1800.06", "--insurance", "55.5", "--name", "Home"}));
    // A hard stop: after a failed run there may be no JSON, and parse would throw and hide the
    // message on the standard error.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(oneLine(run.out));
    // ordered_json keeps the keys in the order of the text. The plain nlohmann::json sorts them by
    // name, and the comparison of the key order below would then say nothing about what calc
    // printed.
    const auto json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    // The whole list in its order is part of the output's contract: a key added, removed, renamed
    // or moved fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"payment",
                                              "totalPayment",
                                              "remainingPrincipal",
                                              "payoffDateNumber",
                                              "payoffDate",
                                              "payoff",
                                              "noPayments",
                                              "currentPeriod",
                                              "length",
                                              "review",
                                              "biweek",
                                              "bimonth",
                                              "payCycle",
                                              "interest",
                                              "payments",
                                              "principal",
                                              "monthlyOutlay",
                                              "totalInterest",
                                              "totalPaid",
                                              "plain",
                                              "interestSaved",
                                              "paymentsSaved",
                                              "pmiEndsPeriod",
                                              "pmiEndsDate",
                                              "pmiCancelPeriod",
                                              "pmiCancelDate",
                                              "totalPmi",
                                              "totalsRefused",
                                              "rateChanges",
                                              "highestPayment",
                                              "highestPaymentPeriod",
                                              "highestPaymentDate"}));
    // Null means that the totals could be worked out; otherwise this key holds the reason as a
    // text, as the next test shows.
    EXPECT_TRUE(json["totalsRefused"].is_null());
    // Without rate changes the highest payment is the regular one, from the first payment.
    EXPECT_TRUE(json["rateChanges"].empty());
    // Amounts of money are JSON strings with two decimals, so that no reader's floating point
    // changes them, while periods and counts are JSON numbers.
    EXPECT_EQ(json["highestPayment"], "1169.76");
    EXPECT_EQ(json["highestPaymentPeriod"], 1);
    EXPECT_EQ(json["highestPaymentDate"], "2001-03-15");
    EXPECT_EQ(json["payment"], "1169.76");
    // 1169.76 + 40 + 1800.06 / 12 (150.005) + 55.50, half up.
    EXPECT_EQ(json["totalPayment"], "1415.27");
    EXPECT_EQ(json["noPayments"], 360);
    EXPECT_EQ(json["payoff"], 360);
    EXPECT_EQ(json["payCycle"], "Monthly");
    EXPECT_EQ(json["length"], 12);
    EXPECT_EQ(json["review"], 12);
    // 30 years of 365 / 12 days after 15 March 2001.
    EXPECT_EQ(json["payoffDate"], "2031-03-08");
    // (8494 days x 12) / 365 + 2 = 281.25
    EXPECT_EQ(json["currentPeriod"], 281);
    // Both sizes are asserted before the elements are read. 30 years x 12 give 360 entries in each
    // list; since principal starts with the loan amount, its last entry is the balance after
    // payment 359, and the zero after the last payment is not listed.
    ASSERT_EQ(json["payments"].size(), 360u);
    ASSERT_EQ(json["principal"].size(), 360u);
    EXPECT_EQ(json["payments"][0], "1169.76");
    EXPECT_EQ(json["principal"][0], 187500.0);
    // Only the length is checked here, nine characters with three decimals. CalcAgreesWithTheTable
    // compares the digits themselves with the principal list.
    EXPECT_EQ(json["remainingPrincipal"].get<std::string>().size(),
              std::string("76071.660").size());
    // The golden table's last line; a monthly loan's outlay is its total payment.
    EXPECT_EQ(json["totalInterest"], "233609.35");
    EXPECT_EQ(json["monthlyOutlay"], "1415.27");
    // Without an extra payment the plain schedule is the loan's own, so its figures repeat the
    // ones above and both savings are zero, given as "0.00" and 0 and not as null.
    EXPECT_EQ(json["plain"]["totalInterest"], "233609.35");
    EXPECT_EQ(json["plain"]["noPayments"], 360);
    EXPECT_EQ(json["interestSaved"], "0.00");
    EXPECT_EQ(json["paymentsSaved"], 0);
    // No home value: no PMI end.
    for (const char* key :
         {"pmiEndsPeriod", "pmiEndsDate", "pmiCancelPeriod", "pmiCancelDate", "totalPmi"}) {
        EXPECT_TRUE(json[key].is_null()) << key;
    }
}

// The PMI end as calc tells it: null without a home value or without PMI, and otherwise every
// other key as it is without one, but the total payment and the outlay once the PMI has ended.
// A loan whose amortization table cannot hold a figure still has its payment, remaining
// principal and paid-off date; only the totals, which need the table, are null, and the key of
// their own says why. A spreadsheet's PMT(10%/12, 360, 9999999999) is 87,757,157.00; the first
// month's interest, 83,333,333.33, has more than the table's 6 digits.
TEST(CliProcess, CalcGivesTheFiguresWhenTheTotalsAreRefused) {
    CliFolder folder;
    // The amount has 10 digits and the payment 8, within the limits of 13 and 9 that
    // BadInputExitsTwoAndWritesNothing shows, so the loan gets past those checks and only the
    // table's limit on the interest is hit.
    const auto run = folder.run({"calc", "--amount", "9999999999", "--rate", "10", "--term", "30",
                                 "--first", "2020-01-01", "--today", "2024-01-01"});
    // Exit 0, although amortize ends with exit 2 when the interest does not fit: calc still has
    // figures to give.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["payment"], "87757157.00");
    EXPECT_EQ(json["payoff"], 360);
    EXPECT_FALSE(json["payoffDate"].is_null());
    // These keys must be present and null. The list covers the nested plain object too, which is
    // null as a whole instead of holding null figures.
    for (const char* key : {"monthlyOutlay", "totalInterest", "totalPaid", "plain", "totalPmi"}) {
        EXPECT_TRUE(json[key].is_null()) << key;
    }
    // The same sentence that amortize prints for such a loan, without the "quillon-cli: " in front
    // and without the line break.
    EXPECT_EQ(json["totalsRefused"],
              "The interest of payment 1 is too large for the table: at most 6 digits before "
              "the decimal point.");
}

// The interest summed so far is one running sum, the table's Total Interest: by payment and by
// year the last row ends on the same figure. For this loan, whose first period's interest lies
// at half a cent, the amortization table (amort.txt) says "Total Interest: 82.56", while the
// years' rounded interest adds up to 82.57.
TEST(CliProcess, TheInterestSoFarIsTheTablesTotalInterestByPaymentAndByYear) {
    CliFolder folder;
    const std::vector<std::string> loan = {
        "amortize", "--amount",   "571.52",
        "--rate",   "0.861",      "--term",
        "32",       "--cycle",    "Bi-Monthly: 1/2 monthly payment",
        "--first",  "2040-10-31", "--format",
        "csv"};
    // Runs the program and cuts one field out of the CSV text. It uses EXPECT because a fatal
    // assertion cannot stand in a lambda that returns a value.
    const auto lastSum = [&folder](const std::vector<std::string>& args) {
        const auto run = folder.run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string text = run.out;
        // The line ends after the last row have to go first, or rfind below would find the break
        // behind that row and leave an empty line to read.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        // The seventh column of the last row: the interest summed so far.
        std::size_t field = text.rfind('\n') + 1;
        // Each step moves field behind the next comma, so six steps lead from column 1 to column
        // 7. This counts plain commas, so a quoted field with a comma inside among the first seven
        // columns would shift the result.
        for (int column = 1; column < 7; ++column) {
            field = text.find(',', field) + 1;
        }
        // If the seventh column were the last one, find would return npos and substr would simply
        // take the rest of the row.
        return text.substr(field, text.find(',', field) - field);
    };
    std::vector<std::string> yearly = loan;
    yearly.emplace_back("--yearly");
    // Both runs must give the same figure: a yearly table that added up its own rounded rows would
    // end on 82.57.
    EXPECT_EQ(lastSum(loan), "82.56");
    EXPECT_EQ(lastSum(yearly), "82.56");
}

TEST(CliProcess, CalcTellsWhenPmiEnds) {
    CliFolder folder;
    // Runs calc for kLoan with the given options and returns the parsed output. A bad exit code is
    // recorded before parse, so the program's message is in the log even when the output is no
    // JSON.
    const auto run = [&folder](const std::vector<std::string>& more) {
        const auto done = folder.run(command("calc", more));
        EXPECT_EQ(done.exitCode, 0) << done.err;
        return nlohmann::ordered_json::parse(done.out);
    };
    // The baseline for the rest of the test: PMI is charged, but without a home value there is no
    // balance at which it could end.
    const auto without = run({"--pmi", "62.5"});
    const std::vector<std::string> pmiKeys = {"pmiEndsPeriod", "pmiEndsDate", "pmiCancelPeriod",
                                              "pmiCancelDate", "totalPmi"};
    // Works on its own copy, so the caller's JSON still has its PMI keys afterwards.
    const auto others = [&pmiKeys](nlohmann::ordered_json json) {
        for (const auto& key : pmiKeys) {
            json.erase(key);
        }
        return json;
    };
    // Each with the same loan without a home value: the same bytes.
    const std::vector<std::string> noPmi = {"--pmi", "0"};
    // Each case pairs options under which no PMI end exists with the simpler options that must
    // give the same output: a home value of 0 counts as none, and a home value without PMI changes
    // nothing, whether the PMI is 0 or not given.
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> same;
    } nothings[] = {
        {{"--pmi", "62.5", "--home-value", "0"}, {"--pmi", "62.5"}},
        {{"--pmi", "0", "--home-value", "250000"}, noPmi},
        {{"--home-value", "250000"}, {}},
    };
    for (const auto& nothing : nothings) {
        // Reads options[1] without a check, so every case needs an option and its value.
        SCOPED_TRACE(nothing.options.front() + " " + nothing.options[1]);
        const auto json = run(nothing.options);
        for (const auto& key : pmiKeys) {
            EXPECT_TRUE(json[key].is_null()) << key;
        }
        // Compares the raw output and not the parsed JSON, so the order of the keys and the
        // spelling of the numbers must match as well.
        EXPECT_EQ(folder.run(command("calc", nothing.options)).out,
                  folder.run(command("calc", nothing.same)).out);
    }

    // 187,500.00 of a 230,000.00 home: 78 % is 179,400.00 and 80 % 184,000.00; the
    // first payment is on 15 March 2001 and the next ones on the first of each month. The
    // periods follow from the balances the same JSON gives (principal[k] is the balance after
    // payment k, principal[0] the loan amount), rounded to the cent as the table prints them.
    const auto json = run({"--pmi", "62.5", "--home-value", "230000"});
    // Finds the first k whose balance is at most the given percentage of the home value, or -1 if
    // none is. The value is 23,000,000 cents, and multiplying both sides by 100 keeps the test in
    // whole numbers: for 78 the right side is 1,794,000,000, which means at most 17,940,000 cents
    // or 179,400.00.
    const auto firstAtMost = [&json](std::int64_t percent) {
        const auto& principal = json["principal"];
        for (std::size_t k = 0; k < principal.size(); ++k) {
            // The rounding comes before the comparison and can decide the period: a balance of
            // 179,400.004 becomes 179,400.00 and already counts as reached.
            const std::int64_t cents = *Decimal::fromReal(principal[k].get<double>()).toUnits(2);
            if (cents * 100 <= percent * 23'000'000) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    const int end = firstAtMost(78);
    const int cancel = firstAtMost(80);
    // The balance falls, so 80 % is reached before 78 %. The loan starts at about 81.5 % of the
    // home value, so neither can be 0, and the two assertions together also rule out the -1 of a
    // search without a result.
    ASSERT_GT(end, cancel);
    ASSERT_GT(cancel, 0);
    EXPECT_EQ(json["pmiEndsPeriod"], end);
    EXPECT_EQ(json["pmiCancelPeriod"], cancel);
    // Counts months from year 0 with January as 0, so 2001 * 12 + 2 is March 2001, the month of
    // payment 1. For k = 11 the index is 24024, which gives year 2002 and month 1, "2002-01-01".
    // It fits only k of 2 or more, since payment 1 falls on the 15th and not on the first.
    const auto monthOf = [](int k) {
        const int index = 2001 * 12 + 2 + k - 1;
        const int m = index % 12 + 1;
        return std::to_string(index / 12) + (m < 10 ? "-0" : "-") + std::to_string(m) + "-01";
    };
    EXPECT_EQ(json["pmiEndsDate"], monthOf(end));
    EXPECT_EQ(json["pmiCancelDate"], monthOf(cancel));
    // PMI is paid with every payment up to and including the one that brings the balance down to
    // 78 %, so the total is the end period times 62.50.
    EXPECT_EQ(json["totalPmi"], (Decimal::fromInteger(end) * *Decimal::parse("62.5")).toFixed(2));
    // Today (period 281) is long past the end: the PMI is out of the total payment and the
    // monthly outlay, and nothing else changes.
    ASSERT_LT(end, json["currentPeriod"].get<int>());
    EXPECT_EQ(json["totalPayment"], "1169.76");
    // 1169.76 + 62.50: without a home value the PMI is still charged in period 281.
    EXPECT_EQ(without["totalPayment"], "1232.26");
    EXPECT_EQ(json["monthlyOutlay"], "1169.76");
    // The PMI keys and the two amounts that contain the PMI differ rightly, so they are taken out
    // of both copies. What is left, with the payment lists and the nested plain object, must be
    // equal, so any other effect of the home value shows up here.
    auto rest = others(json);
    auto restWithout = others(without);
    for (const char* key : {"totalPayment", "monthlyOutlay"}) {
        rest.erase(key);
        restWithout.erase(key);
    }
    EXPECT_EQ(rest, restWithout);

    // The same loan seen before the end keeps the PMI in both.
    const auto early = folder.run({"calc", "--amount", "187500", "--rate", "6.375", "--term", "30",
                                   "--first", "2001-03-15", "--today", "2001-06-15", "--pmi",
                                   "62.5", "--home-value", "230000"});
    const auto earlyJson = nlohmann::json::parse(early.out);
    // 15 June 2001 is 92 days after the first payment, and 92 x 12 / 365 + 2 = 5.02 puts it in
    // period 5, long before the PMI ends.
    EXPECT_EQ(earlyJson["totalPayment"], "1232.26");
    EXPECT_EQ(earlyJson["monthlyOutlay"], "1232.26");
    // The end period follows from the balances alone and does not move with --today.
    EXPECT_EQ(earlyJson["pmiEndsPeriod"], end);

    // A home value below the loan amount is accepted: here the PMI never ends.
    const auto never = run({"--pmi", "62.5", "--home-value", "1000"});
    // 80 % of 1,000.00 is 800.00, but before the last payment some 1,160 are still owed (1169.76 /
    // 1.0053125), so neither percentage is reached while payments remain.
    EXPECT_TRUE(never["pmiEndsPeriod"].is_null());
    EXPECT_TRUE(never["pmiEndsDate"].is_null());
    EXPECT_TRUE(never["pmiCancelPeriod"].is_null());
    EXPECT_EQ(never["totalPmi"], "22500.00"); // 360 x 62.50
    EXPECT_EQ(never["totalPayment"], without["totalPayment"]);
}

// What an extra payment saves is the difference of two calculations: the loan without it
// gives the plain schedule's figures.
TEST(CliProcess, CalcSavingsAreTheDifferenceOfTwoCalculations) {
    CliFolder folder;
    const std::vector<std::string> plan = {"--cycle", "Bi-Weekly: 1/2 monthly payment"};
    // The second run differs from the first only by --extra; the cycle must be the same in both,
    // or the savings would mix two effects.
    std::vector<std::string> withExtra = plan;
    withExtra.insert(withExtra.end(), {"--extra", "100"});
    const auto extra = nlohmann::json::parse(folder.run(command("calc", withExtra)).out);
    const auto plain = nlohmann::json::parse(folder.run(command("calc", plan)).out);
    EXPECT_EQ(extra["plain"]["payment"], plain["payment"]);
    EXPECT_EQ(extra["plain"]["totalInterest"], plain["totalInterest"]);
    EXPECT_EQ(extra["plain"]["totalPaid"], plain["totalPaid"]);
    // The plain schedule's noPayments is matched with payoff of the other run, the payment that
    // clears the loan, and not with that run's noPayments.
    EXPECT_EQ(extra["plain"]["noPayments"], plain["payoff"]);
    EXPECT_EQ(extra["plain"]["payoffDate"], plain["payoffDate"]);
    // The difference is taken from the printed amounts in Decimal, since subtracting doubles could
    // miss the expected cent.
    const Decimal saved = *Decimal::parse(plain["totalInterest"].get<std::string>()) -
                          *Decimal::parse(extra["totalInterest"].get<std::string>());
    EXPECT_EQ(extra["interestSaved"], saved.toFixed(2));
    // Without this line the test would pass if --extra were ignored and both runs gave the same
    // interest.
    EXPECT_GT(saved, Decimal());
    EXPECT_EQ(extra["paymentsSaved"], plain["payoff"].get<int>() - extra["payoff"].get<int>());
}

// calc's payments are those of the by-date table's rows, and its remaining loan is the balance
// at the current period.
TEST(CliProcess, CalcAgreesWithTheTable) {
    CliFolder folder;
    // The text is kept beside the parsed JSON because the last check looks at the digits as
    // printed, which a parsed double no longer shows.
    const std::string text = folder.run(command("calc")).out;
    const auto json = nlohmann::json::parse(text);
    const std::string table = golden("monthly_by_date.txt");
    std::vector<std::string> rows;
    // Splits the table at CR LF. Each line, the last one included, must end that way: the loop
    // moves on from the break it found and has no branch for a missing one.
    for (std::size_t pos = 0, k = 0; pos < table.size(); ++k) {
        const std::size_t end = table.find("\r\n", pos);
        // The first three lines come before the payments, so rows[0] is payment 1. Lines after the
        // 360 payments are collected as well but not read.
        if (k >= 3) {
            rows.push_back(table.substr(pos, end - pos));
        }
        pos = end + 2;
    }
    for (std::size_t k = 0; k < 360; ++k) {
        const auto payment = Decimal::parse(json["payments"][k].get<std::string>());
        ASSERT_TRUE(payment);
        // The payment takes 13 characters from position 6 of the row. Formatting calc's figure to
        // the same width compares the padding too, so a shifted column fails as well as a wrong
        // amount.
        ASSERT_EQ(rows[k].substr(6, 13), formatDecimal(*payment, "n13.2")) << k + 1;
    }
    // principal[k] is the balance after k payments, so the balance in period 281, before its
    // payment is made, is principal[280]. The double is rounded to three decimals to match the
    // text of remainingPrincipal.
    const std::size_t current = json["currentPeriod"];
    EXPECT_EQ(Decimal::fromReal(json["principal"][current - 1].get<double>()).toFixed(3),
              json["remainingPrincipal"]);
    // interest carries every digit of the double.
    EXPECT_NE(text.find("\"interest\":0.0053125000000000533"), std::string::npos);
}

TEST(CliProcess, AmortizeWritesTheExactTable) {
    struct Case {
        std::vector<std::string> options;
        const char* golden;
    };
    const Case cases[] = {
        {{}, "monthly_by_date.txt"},
        {{"--yearly"}, "monthly_yearly.txt"},
        {{"--cycle", "Bi-Weekly: 1/2 monthly payment"}, "half_biweekly_by_number.txt"},
    };
    // Every case goes to the default file, to the standard output and to a named file, and all
    // three must hold the same bytes as the golden table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // A new folder for each case, so that an amort.txt left by the case before cannot pass for
        // this one's.
        CliFolder folder;
        const auto toDefault = folder.run(command("amortize", c.options));
        ASSERT_EQ(toDefault.exitCode, 0) << toDefault.err;
        // A table written to a file leaves the standard output empty, so a script sees no stray
        // text.
        EXPECT_EQ(toDefault.out, "");
        EXPECT_EQ(readBytes(folder.work() / "amort.txt"), golden(c.golden));
        const auto toStdout = folder.run(command("amortize", with(c.options, {"--output", "-"})));
        EXPECT_EQ(toStdout.exitCode, 0);
        EXPECT_EQ(toStdout.out, golden(c.golden));
        const auto toFile =
            folder.run(command("amortize", with(c.options, {"--output", "table.txt"})));
        EXPECT_EQ(toFile.exitCode, 0);
        EXPECT_EQ(readBytes(folder.work() / "table.txt"), golden(c.golden));
    }
}

// Bad input: exit 2, one line on the standard error naming the problem, nothing written.
TEST(CliProcess, BadInputExitsTwoAndWritesNothing) {
    // The expected error is the whole standard error, with the program's name in front and the
    // line break at the end, so a second message or a usage text after it would fail.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Some figures sit just past a limit: 31 years x 52 weeks are 1612 payments against 1560, and
    // a name of 151 characters against 150. For 500,000,000 at 6 % the first interest is
    // 2,500,000.00, seven digits against six. Echoed input is cut to 60 characters, where the
    // option's two dashes count: hence 58 times 'o' and a length of 131002. Arguments of 131,000
    // characters stay just under the 131,072 bytes Linux takes for one.
    const Case cases[] = {
        {{"amortize", "--amount", "12x", "--rate", "6", "--term", "30"},
         "quillon-cli: --amount: \"12x\" is not a number.\n"},
        {{"amortize", "--amount", "1,000", "--rate", "6", "--term", "30"},
         "quillon-cli: --amount: \"1,000\" is not a number.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "2.5"},
         "quillon-cli: --term: \"2.5\" is not a whole number of years.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--first", "2001-02-29"},
         "quillon-cli: --first: \"2001-02-29\" is not a date (YYYY-MM-DD).\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--today", "15/6/2024"},
         "quillon-cli: --today: \"15/6/2024\" is not a date (YYYY-MM-DD).\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--colour", "red"},
         "quillon-cli: amortize has no option --colour.\n"},
        {{"calc", "--amount=", "--rate", "6.5", "--term", "30"},
         "quillon-cli: --amount: the value (DEC) is missing.\n"},
        {{"calc", "--amount", "1000", "--amount", "2000", "--rate", "6.5", "--term", "30"},
         "quillon-cli: --amount is given twice.\n"},
        {{"calc", "--amount", "1000", "30", "--rate", "6.5"},
         "quillon-cli: unexpected \"30\": each option of calc takes one value.\n"},
        {{"amortize", "--amount", "1000", "--term", "30"}, "quillon-cli: --rate is required\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "31", "--cycle", "Weekly"},
         "quillon-cli: The term needs 1612 payments; at most 1560 payments are possible.\n"},
        {{"amortize", "--amount", "10000000000000", "--rate", "6", "--term", "30"},
         "quillon-cli: --amount 10000000000000: too large for the loan amount (at most 13 digits "
         "before the decimal point).\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--extra", "100000"},
         "quillon-cli: --extra 100000: too large for the extra payment (at most 5 digits before "
         "the decimal point).\n"},
        {{"amortize", "--amount", "9999999999999", "--rate", "6", "--term", "30"},
         "quillon-cli: The regular payment is too large: at most 9 digits before the decimal "
         "point.\n"},
        {{"amortize", "--amount", "500000000", "--rate", "6", "--term", "30"},
         "quillon-cli: The interest of payment 1 is too large for the table: at most 6 digits "
         "before the decimal point.\n"},
        {{"amortize", "--amount", "-5", "--rate", "6", "--term", "30"},
         "quillon-cli: The loan amount must not be negative.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "-1"},
         "quillon-cli: The term must not be negative.\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "30", "--home-value", "-1"},
         "quillon-cli: The home value must not be negative.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--home-value", "-0.01"},
         "quillon-cli: The home value must not be negative.\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "30", "--home-value", "2e5"},
         "quillon-cli: --home-value: \"2e5\" is not a number.\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "30", "--home-value",
          "10000000000000"},
         "quillon-cli: --home-value 10000000000000: too large for the home value (at most 13 "
         "digits before the decimal point).\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "30", "--home-value="},
         "quillon-cli: --home-value: the value (DEC) is missing.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--name",
          std::string(151, 'x')},
         "quillon-cli: --name is longer than the 150 characters of the loan name.\n"},
        {{"calc", "--amount", "1000", "--rate", "abc", "--term", "30"},
         "quillon-cli: --rate: \"abc\" is not a number.\n"},
        {{"calc", "--amount", std::string(33, '9'), "--rate", "6", "--term", "30"},
         "quillon-cli: --amount " + std::string(33, '9') +
             ": too large for the loan amount (at most 13 digits before the decimal point).\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", std::string(33, '9')},
         "quillon-cli: --term " + std::string(33, '9') +
             ": too large for the term (at most 32767 years).\n"},
        // Echoed input is cut to a readable length.
        {{"calc", "--amount", std::string(131'000, '7'), "--rate", "6", "--term", "30"},
         "quillon-cli: --amount " + std::string(60, '7') +
             "... (131000 characters): too large for the loan amount (at most 13 digits before "
             "the decimal point).\n"},
        {{"calc", "--amount", "1000", "--rate", std::string(131'000, 'r'), "--term", "30"},
         "quillon-cli: --rate: \"" + std::string(60, 'r') +
             "... (131000 characters)\" is not a number.\n"},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "30", std::string(131'000, 'x')},
         "quillon-cli: unexpected \"" + std::string(60, 'x') +
             "... (131000 characters)\": each option of calc takes one value.\n"},
        {{"calc", "--" + std::string(131'000, 'o')},
         "quillon-cli: calc has no option --" + std::string(58, 'o') +
             "... (131002 characters).\n"},
        {{std::string(131'000, 'f')},
         "quillon-cli: unknown command: " + std::string(60, 'f') + "... (131000 characters)\n"},
        {{"frob"}, "quillon-cli: unknown command: frob\n"},
        {{},
         "quillon-cli: no command given; the commands are calc, amortize, compare, solve, "
         "refinance, list "
         "or example.\n"},
        {{"help", "frob"}, "quillon-cli: unknown command: frob\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--format"},
         "quillon-cli: --format: the value (FORMAT) is missing.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "30", "--format", "xml"},
         "quillon-cli: --format: xml not in {text,csv,json}\n"},
    };
    for (const Case& c : cases) {
        // Some arguments are 131,000 characters long, so the trace shows at most 80 of the last
        // one. The case without arguments needs its own text, as back() must not be called on an
        // empty list.
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back().substr(0, 80));
        // A new folder for each case makes the is_empty check below speak for this case alone;
        // amortize would otherwise put its amort.txt there.
        CliFolder folder;
        const auto run = folder.run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
    }
}

TEST(CliProcess, OutputThatCannotBeWrittenExitsOne) {
    CliFolder folder;
    // The folder "missing" does not exist and is not created for the user. This is exit 1, a
    // failure while writing, as opposed to exit 2 for bad input.
    const auto run = folder.run(command("amortize", {"--output", "missing/amort.txt"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillon-cli: cannot write missing/amort.txt: No such file or directory.\n");

    // A FIFO nobody reads: said at once, not waited on.
    ASSERT_EQ(::mkfifo((folder.work() / "fifo").c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits until someone opens it for reading, and here
    // nobody does, so a plain open would never return.
    const auto unread = folder.run(command("amortize", {"--output", "fifo"}));
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(unread.err, "quillon-cli: cannot write fifo: nothing is reading fifo.\n");
    // The FIFO must still be one: it is not replaced by a regular file, as a symbolic link would
    // be.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.work() / "fifo"));
}

// --output names the file to write: a symbolic link there is replaced by the table, and what
// it pointed to stays as it was or, for a dangling link, is not created.
TEST(CliProcess, OutputReplacesASymbolicLinkInsteadOfFollowingIt) {
    CliFolder folder;
    // The targets lie in a folder of their own, so a file changed or created through a link can be
    // told from the table in the work folder.
    testing::TemporaryFolder outside{"quillon-outside"};
    const auto precious = outside.path() / "precious.txt";
    // The unnamed stream is destroyed at the end of the statement, so the text is on the file
    // before the program runs.
    std::ofstream(precious) << "precious\n";
    std::filesystem::create_symlink(precious, folder.work() / "amort.txt");
    std::filesystem::create_symlink(outside.path() / "created.txt", folder.work() / "dangling.txt");

    // The first run names no output and so meets the link at the default name amort.txt; the
    // second is pointed at the dangling link.
    EXPECT_EQ(folder.run(command("amortize")).exitCode, 0);
    EXPECT_EQ(folder.run(command("amortize", {"--output", "dangling.txt"})).exitCode, 0);

    for (const char* name : {"amort.txt", "dangling.txt"}) {
        SCOPED_TRACE(name);
        // is_symlink looks at the entry itself. readBytes alone would not do, because it would
        // read the right table through a link that was still there.
        EXPECT_FALSE(std::filesystem::is_symlink(folder.work() / name));
        EXPECT_EQ(readBytes(folder.work() / name), golden("monthly_by_date.txt"));
    }
    EXPECT_EQ(readBytes(precious), "precious\n");
    EXPECT_FALSE(std::filesystem::exists(outside.path() / "created.txt"));
}

// Devices are written in place without a lock, so another program's lock on /dev/null (which
// made 1-3 % of parallel runs fail) does not matter.
TEST(CliProcess, DevicesAreWrittenInPlace) {
    CliFolder folder;
    // The lock belongs to this open file, and O_CLOEXEC keeps the descriptor from the program
    // being run, so that program meets it as another process's lock.
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // LOCK_NB makes the test fail at once, and not wait, if someone else already holds a lock on
    // /dev/null.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Must run before the descriptor is closed, since closing it gives up the lock the test is
    // about.
    const auto toNull = folder.run(command("amortize", {"--output", "/dev/null"}));
    ::close(other);
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    // Standard output redirected to a file, as the runner does.
    const auto toStdout = folder.run(command("amortize", {"--output", "/dev/stdout"}));
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, golden("monthly_by_date.txt"));
    // Writing a temporary file and renaming it over the path would turn the device into a regular
    // file; these checks make sure that both entries under /dev are still what they were.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.work()));
}

// A table cut short by a full disk (a file-size limit here) is not put in place: the earlier
// table stays whole and nothing is left beside it.
TEST(CliProcess, AFailedTableKeepsTheEarlierOne) {
    CliFolder folder;
    // The earlier table is the yearly one and the failing run writes the longer table by date, so
    // the two cannot be confused when the contents are compared.
    ASSERT_EQ(folder.run(command("amortize", {"--yearly"})).exitCode, 0);
    const std::string earlier = readBytes(folder.work() / "amort.txt");
    // Ignored signals and resource limits pass on to the program that is started. SIGXFSZ would by
    // default kill it at the limit; ignored, it lets the write fail with an error the program can
    // report. The callback's result tells whether the limit could be set.
    const auto run = folder.run(command("amortize"), [] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft and the hard limit, in bytes, for each file the program writes. The table by
        // date is longer than that, so its writing breaks off midway.
        const rlimit limit{8192, 8192};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillon-cli: cannot write amort.txt: File too large.\n");
    EXPECT_EQ(readBytes(folder.work() / "amort.txt"), earlier);
    // One entry, amort.txt: the unfinished temporary file has been removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.work()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(CliProcess, StandardOutputThatCannotBeWrittenExitsOne) {
    // /dev/full refuses every write with "no space left", which lets the test meet a full disk
    // without filling one. Not every system has it.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "this machine has no /dev/full";
    }
    CliFolder folder;
    // For the standard output the message names what was being written; for /dev/full given as a
    // path it names the path and the system's reason.
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {command("calc"), "quillon-cli: cannot write the figures to the standard output.\n"},
        {command("amortize", {"--output", "-"}),
         "quillon-cli: cannot write the table to the standard output.\n"},
        {command("amortize", {"--output", "/dev/full"}),
         "quillon-cli: cannot write /dev/full: No space left on device.\n"},
        {{"--version"}, "quillon-cli: cannot write the version to the standard output.\n"},
        {{"--help"}, "quillon-cli: cannot write the help to the standard output.\n"},
        {{"help"}, "quillon-cli: cannot write the help to the standard output.\n"},
        {{"help", "amortize"}, "quillon-cli: cannot write the help to the standard output.\n"},
        {{"amortize", "--help"}, "quillon-cli: cannot write the help to the standard output.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // The callback points the standard output at /dev/full. A text as short as the version can
        // stay in a buffer until the end, so the error may appear only when the output is flushed,
        // and the exit code must still tell of it.
        const auto run =
            folder.run(c.args, [] { return std::freopen("/dev/full", "wb", stdout) != nullptr; });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.problem);
    }
}

// Names as long as a file system takes (255 bytes), with the temporary files beside them that
// are written first.
TEST(CliProcess, LongFileNamesAreWritten) {
    CliFolder folder;
    // 249 bytes with the ending, which leaves 6 of the 255 for what a temporary name adds to the
    // table's name. The portfolio's 247 bytes below leave 8.
    const std::string table = std::string(249 - 4, 't') + ".txt";
    const auto run = folder.run(command("amortize", {"--output", table}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(folder.work() / table), golden("monthly_by_date.txt"));
    const std::string portfolio = std::string(247 - 4, 'p') + ".tvq";
    const auto example = folder.run({"example", portfolio});
    EXPECT_EQ(example.exitCode, 0) << example.err;
    // Reading the portfolio back shows that example wrote a file list can open under the long
    // name, and not just that it exited with 0.
    const auto listed = folder.run({"list", portfolio});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\n"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.work())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted; the one of 'p' then comes
    // before the one of 't'. Exactly these two also means that no temporary file is left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{portfolio, table}));
}

// A symbolic link planted under /dev (in /dev/shm, where anyone may write) that points at a
// file of the user's: --output replaces the link and leaves the file as it was.
TEST(CliProcess, OutputThroughALinkInDevLeavesItsTargetAlone) {
    // The test needs a folder below /dev where an ordinary user can create a link; a path below
    // /dev must not by itself count as a device to be written in place.
    if (::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no writable /dev/shm here";
    }
    CliFolder folder;
    const auto victim = folder.work() / "victim.txt";
    std::ofstream(victim) << "victim\n";
    // /dev/shm is shared by the whole machine, so the process number keeps test runs at the same
    // time from using the same name.
    const std::filesystem::path planted =
        "/dev/shm/quillon-cli-planted-" + std::to_string(::getpid());
    // Clears away what an interrupted run with the same process number may have left, because
    // create_symlink fails if the name exists.
    std::filesystem::remove(planted);
    std::filesystem::create_symlink(victim, planted);
    const auto run = folder.run(command("amortize", {"--output", planted.string()}));
    // The state of the planted path is read into variables first and the path then removed, since
    // it lies outside the test's own folder. The checks come after that and work on what was read.
    const bool stillALink = std::filesystem::is_symlink(planted);
    const std::string written = readBytes(planted);
    std::filesystem::remove(planted);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(victim), "victim\n");
    EXPECT_FALSE(stillALink);
    EXPECT_EQ(written, golden("monthly_by_date.txt"));
}

} // namespace
} // namespace quillon
