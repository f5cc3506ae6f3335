// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli compare and the loans named by their place: the comparison is calc's figures of
// each loan with the subtraction against the first, and every loan of equal title keys can be
// reached.
#include "cli_runner.hpp"
#include "core/pay_cycle.hpp"
#include "portfolio/portfolio_listing.hpp"
#include "store/record_store.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace quillon {
namespace {

using testing::CliFolder;
using testing::readBytes;

// Amounts are read from JSON strings, so a null or a bare number makes `get` throw and the test
// fails. The parse result is dereferenced unchecked: the text must be a valid decimal.
Decimal dec(const nlohmann::json& text) {
    return *Decimal::parse(text.get<std::string>());
}

// Literals pick this overload directly; without it they would first be turned into a JSON value.
// The same precondition holds, text that parses.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// One fixed day for writing the example and for reading it, so that no figure depends on the day
// the test runs.
const char* const kToday = "2026-01-15";
// These keys must match the example's title keys byte for byte: the title, then the rate in
// parentheses.
const char* const k15 = "15-year fixed refinance (5.875)";
const char* const k30 = "30-year fixed, 3 bedroom house (6.75)";
const char* const kBiWeekly = "Bi-weekly plan with extra payments (6.25)";

// The example portfolio, and after its loans two more: a copy of the 30-year loan under the
// same title key with 95.50 more monthly PMI (its schedule stays the one stored), and one at 7 %
// whose 31 weekly years the calculation refuses.
std::filesystem::path examplePlusTwo(const CliFolder& folder) {
    const auto path = folder.work() / "Example.tvq";
    EXPECT_EQ(folder.run({"example", path.string(), "--today", kToday}).exitCode, 0);
    // One record serves both additions. The setters below change only what they name, so the
    // refused loan also keeps the 30-year loan's other values and the raised PMI.
    auto mov = std::make_unique<LoanRecord>();
    EXPECT_TRUE(readLoanByTitleKey(path, k30, *mov).found);
    RecordStore store;
    EXPECT_TRUE(store.open(path).ok());
    EXPECT_TRUE(mov->setPmi(mov->pmi() + *Decimal::parse("95.50")));
    EXPECT_TRUE(store.add(*mov).status.ok());
    // Although added last, this loan is listed at place 6, between "Starter home" and "Weekly
    // payments"; the tests below count on that place.
    mov->setTitle("Too long");
    mov->setTitleKey("Too long (7)");
    EXPECT_TRUE(mov->setAnnualRate(dec("7")));
    // 31 years of 52 weekly payments make 1612, the number the refusal must name.
    mov->setTermYears(31);
    mov->setPayCycle("Weekly");
    // Has to follow setPayCycle, because the record is all it is given to work from.
    findPayCycle(*mov);
    EXPECT_TRUE(store.add(*mov).status.ok());
    // Closed before the path is handed out, so the tool and the byte snapshots of the tests meet a
    // file that this store no longer holds open.
    EXPECT_TRUE(store.close().ok());
    return path;
}

// Runs a command that must succeed without a word on stderr, so even a warning fails the test. The
// checks are EXPECT, since ASSERT cannot be used in a function that returns a value; output that
// is not JSON makes `parse` throw.
nlohmann::json runJson(const CliFolder& folder, const std::vector<std::string>& args) {
    const auto run = folder.run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::json::parse(run.out);
}

// The date of the last row of `amortize --format csv` for the loan: where its table ends.
std::string lastCsvDate(const CliFolder& folder, const std::filesystem::path& portfolio,
                        const std::string& key) {
    const auto run = folder.run({"amortize", "--portfolio", portfolio.string(), "--loan", key,
                                 "--format", "csv", "--today", kToday});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string text = run.out;
    // Trailing line ends go first; otherwise the search for the last newline would find the one
    // that ends the table and leave an empty row.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    const std::string last = text.substr(text.rfind('\n') + 1);
    // The date is the second column, the text between the first two commas. In
    // "360,2055-12-01,9.99" the commas are at 3 and 14, so 14 - 3 - 1 = 10 characters are taken
    // from position 4.
    const std::size_t comma = last.find(',');
    return last.substr(comma + 1, last.find(',', comma + 1) - comma - 1);
}

// Reads YYYY-MM-DD by fixed positions: year at 0, month at 5, day at 8. As sys_days, two dates
// subtract to a true count of days, whatever the lengths of the months between them.
std::chrono::sys_days isoDay(const nlohmann::json& iso) {
    const std::string text = iso.get<std::string>();
    return std::chrono::year_month_day(
        std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2)))));
}

TEST(CliCompare, FiguresAreCalcsAndDifferencesTheSubtraction) {
    CliFolder folder;
    const auto portfolio = examplePlusTwo(folder);
    const std::string before = readBytes(portfolio);
    // The order matters: the first key is the loan that the others are subtracted from.
    const std::vector<std::string> keys = {k30, k15, kBiWeekly};
    const auto compared =
        runJson(folder, {"compare", "--portfolio", portfolio.string(), "--loan", keys[0], "--loan",
                         keys[1], "--loan", keys[2], "--today", kToday});
    ASSERT_TRUE(compared.is_array());
    ASSERT_EQ(compared.size(), 3u);
    for (std::size_t n = 0; n < keys.size(); ++n) {
        SCOPED_TRACE(keys[n]);
        const auto calc = runJson(folder, {"calc", "--portfolio", portfolio.string(), "--loan",
                                           keys[n], "--today", kToday});
        const auto& loan = compared[n];
        // The name is the title without the rate that the key adds, hence a prefix of the key.
        EXPECT_TRUE(keys[n].starts_with(loan["name"].get<std::string>()));
        EXPECT_TRUE(loan["refused"].is_null());
        // Both sides are compared as JSON values, so amounts held as strings must agree digit for
        // digit, trailing zeros included.
        EXPECT_EQ(loan["payment"], calc["payment"]);
        EXPECT_EQ(loan["monthlyOutlay"], calc["monthlyOutlay"]);
        EXPECT_EQ(loan["totalInterest"], calc["totalInterest"]);
        EXPECT_EQ(loan["totalPaid"], calc["totalPaid"]);
        // The same count has two names: `noPayments` in compare, `payoff` in calc.
        EXPECT_EQ(loan["noPayments"], calc["payoff"]);
        // Paid off when the table ends, not on calc's 365-day estimate.
        EXPECT_EQ(loan["payoffDate"], lastCsvDate(folder, portfolio, keys[n]));
        // Proves that the two dates differ for these loans; if they were equal, the check above
        // could not tell which one compare had used.
        EXPECT_NE(loan["payoffDate"], calc["payoffDate"]);
        EXPECT_EQ(loan["payCycle"], calc["payCycle"]);
        // The first loan has nothing to be compared with, so its differences are null and the rest
        // of the round does not apply.
        if (n == 0) {
            EXPECT_TRUE(loan["againstFirst"].is_null());
            continue;
        }
        const auto& d = loan["againstFirst"];
        const auto& first = compared[0];
        // The sign is this loan minus the first: a negative difference means that this loan costs
        // less.
        for (const char* key : {"totalInterest", "totalPaid", "monthlyOutlay"}) {
            EXPECT_EQ(dec(d[key]), dec(loan[key]) - dec(first[key])) << key;
        }
        EXPECT_EQ(d["payoffDays"].get<int>(),
                  (isoDay(loan["payoffDate"]) - isoDay(first["payoffDate"])).count());
    }
    // The 15-year loan costs less interest and needs 180 payments fewer, 180 months.
    EXPECT_TRUE(dec(compared[1]["againstFirst"]["totalInterest"]).isNegative());
    // Both loans are paid monthly, so payments and months give the same figure: 15 x 12 - 30 x 12
    // = -180.
    EXPECT_EQ(compared[1]["againstFirst"]["payments"], -180);
    EXPECT_EQ(compared[1]["againstFirst"]["payoffMonths"], -180);
    // The bi-weekly plan's payments, 26 a year, do not compare with monthly ones by their
    // count; their time does: 556 / 26 years against 360 / 12, 103.38 months shorter.
    ASSERT_EQ(compared[2]["noPayments"], 556);
    EXPECT_TRUE(compared[2]["againstFirst"]["payments"].is_null());
    // 556 / 26 x 12 = 256.62 months, less 360 is -103.38, given as the whole number -103.
    EXPECT_EQ(compared[2]["againstFirst"]["payoffMonths"], -103);
    EXPECT_EQ(compared[0]["rate"], "6.75");
    EXPECT_EQ(readBytes(portfolio), before);
}

// A loan's home value ends its PMI in the comparison as in calc: the example's starter home (place
// 4) is past its PMI's automatic end on 2045-01-01, where calc's monthly outlay, 3,286.76, leaves
// the PMI out; every loan's outlay is calc's.
TEST(CliCompare, TheHomeValueEndsThePmiAsCalcCountsIt) {
    CliFolder folder;
    const auto portfolio = folder.work() / "Example.tvq";
    ASSERT_EQ(folder.run({"example", portfolio.string(), "--today", kToday}).exitCode, 0);
    // Only the reading moves to this day. The portfolio was written with kToday, so the stored
    // loans are the usual ones.
    const char* const later = "2045-01-01";
    const auto compared =
        runJson(folder, {"compare", "--portfolio", portfolio.string(), "--loan-at", "4",
                         "--loan-at", "1", "--loan-at", "2", "--loan-at", "3", "--today", later});
    ASSERT_EQ(compared.size(), 4u);
    // Must repeat the order of the --loan-at options above, since `compared[n]` is checked against
    // calc of `places[n]`.
    const char* const places[] = {"4", "1", "2", "3"};
    for (std::size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(places[n]);
        const auto calc = runJson(folder, {"calc", "--portfolio", portfolio.string(), "--loan-at",
                                           places[n], "--today", later});
        EXPECT_EQ(compared[n]["monthlyOutlay"], calc["monthlyOutlay"]);
        EXPECT_EQ(compared[n]["totalPaid"], calc["totalPaid"]);
    }
    EXPECT_EQ(compared[0]["monthlyOutlay"], "3286.76");
}

TEST(CliCompare, LoansOfEqualKeysAreReachedByTheirPlace) {
    CliFolder folder;
    const auto portfolio = examplePlusTwo(folder);
    const std::string before = readBytes(portfolio);
    // Each numbered line is the place, a tab and the title key. Places 2 and 3 show the same key,
    // the original before its copy, so only the place tells them apart.
    const auto listed = folder.run({"list", "--numbered", portfolio.string()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "1\t15-year fixed refinance (5.875)\n"
                          "2\t30-year fixed, 3 bedroom house (6.75)\n"
                          "3\t30-year fixed, 3 bedroom house (6.75)\n"
                          "4\tBi-weekly plan with extra payments (6.25)\n"
                          "5\tStarter home, 10% down (6.99)\n"
                          "6\tToo long (7)\n"
                          "7\tWeekly payments, small condo (7.125)\n");

    // By key the first of the two; by place either.
    const auto byKey = runJson(
        folder, {"calc", "--portfolio", portfolio.string(), "--loan", k30, "--today", kToday});
    const auto second = runJson(
        folder, {"calc", "--portfolio", portfolio.string(), "--loan-at", "3", "--today", kToday});
    EXPECT_EQ(runJson(folder, {"calc", "--portfolio", portfolio.string(), "--loan-at", "2",
                               "--today", kToday}),
              byKey);
    // PMI is no part of the payment: the copy's 95.50 shows in the monthly outlay alone.
    EXPECT_EQ(second["payment"], byKey["payment"]);
    EXPECT_EQ(dec(second["monthlyOutlay"]), dec(byKey["monthlyOutlay"]) + dec("95.50"));
    const auto table = [&](const std::string& option, const std::string& loan) {
        const auto run = folder.run({"amortize", "--portfolio", portfolio.string(), option, loan,
                                     "--format", "csv", "--today", kToday});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    EXPECT_EQ(table("--loan-at", "2"), table("--loan", k30));
    // The copy kept the stored schedule, and the higher PMI does not show in the table, so both
    // tables are the same bytes.
    EXPECT_EQ(table("--loan-at", "3"), table("--loan", k30));
    // The counter-check: another place gives another table, so the equalities above are not met by
    // an option that is ignored.
    EXPECT_NE(table("--loan-at", "1"), table("--loan", k30));

    // The order of the loans is the order of the options, whichever names them.
    const auto compared =
        runJson(folder, {"compare", "--portfolio", portfolio.string(), "--loan-at", "3", "--loan",
                         k15, "--loan-at", "2", "--today", kToday});
    ASSERT_EQ(compared.size(), 3u);
    EXPECT_EQ(compared[0]["monthlyOutlay"], second["monthlyOutlay"]);
    EXPECT_EQ(compared[1]["term"], 15);
    EXPECT_EQ(compared[2]["monthlyOutlay"], byKey["monthlyOutlay"]);
    // Place 3, the copy with the higher PMI, comes first here, so the original at place 2 is 95.50
    // below it.
    EXPECT_EQ(compared[2]["againstFirst"]["monthlyOutlay"], "-95.50");
    EXPECT_EQ(readBytes(portfolio), before);
}

// A refused loan does not fail the command: runJson still expects exit code 0, and the reason
// stands in the loan's own entry. The same loan is named by key and by place, on both sides of one
// that can be calculated.
TEST(CliCompare, ARefusedLoanKeepsItsReason) {
    CliFolder folder;
    const auto portfolio = examplePlusTwo(folder);
    const auto compared =
        runJson(folder, {"compare", "--portfolio", portfolio.string(), "--loan", "Too long (7)",
                         "--loan", k30, "--loan-at", "6", "--today", kToday});
    ASSERT_EQ(compared.size(), 3u);
    for (const auto& refused : {compared[0], compared[2]}) {
        EXPECT_NE(refused["refused"].get<std::string>().find("1612 payments"), std::string::npos)
            << refused["refused"];
        EXPECT_EQ(refused["term"], 31);
        EXPECT_EQ(refused["rate"], "7"); // without trailing zeros, the point with them
        EXPECT_TRUE(refused["payment"].is_null());
        EXPECT_TRUE(refused["againstFirst"].is_null());
    }
    EXPECT_TRUE(compared[1]["refused"].is_null());
    EXPECT_TRUE(compared[1]["againstFirst"].is_null()); // the first is refused
}

TEST(CliCompare, BadInputExitsTwo) {
    CliFolder folder;
    const auto portfolio = examplePlusTwo(folder);
    const std::string file = portfolio.string();
    // `error` is a part of the expected message, not the whole of it, so a case may give a full
    // sentence or just the word that matters.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The portfolio holds seven loans and places count from 1, so 8 and 0 are the nearest places
    // outside it. One loan and five are likewise the nearest counts outside two to four.
    const Case cases[] = {
        {{"compare", "--portfolio", file, "--loan", k30},
         "compare takes two to four loans (--loan or --loan-at); 1 given."},
        {{"compare", "--portfolio", file, "--loan-at", "1", "--loan-at", "2", "--loan-at", "3",
          "--loan-at", "4", "--loan-at", "5"},
         "compare takes two to four loans (--loan or --loan-at); 5 given."},
        {{"compare", "--portfolio", file, "--loan", k30, "--loan-at", "8"},
         "no loan at place 8 in " + file + "."},
        {{"compare", "--portfolio", file, "--loan", k30, "--loan-at", "0"},
         "no loan at place 0 in " + file + "."},
        {{"compare", "--portfolio", file, "--loan", k30, "--loan", "Cabin (7)"},
         "no loan \"Cabin (7)\" in " + file + "."},
        {{"compare", "--portfolio", file, "--loan", k30, k15}, "unexpected"},
        {{"compare", "--portfolio", file, "--loan", k30, "--loan-at", "two"}, "--loan-at"},
        {{"compare", "--loan", k30, "--loan", k15}, "--portfolio"},
        {{"calc", "--portfolio", file, "--loan", k30, "--loan-at", "2"}, "excludes"},
        {{"calc", "--loan-at", "2"}, "--loan-at needs --portfolio."},
    };
    const std::string before = readBytes(portfolio);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const auto run = folder.run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Nothing may reach stdout on a mistake, even when the first loan named is a good one, so
        // a script never reads half a comparison.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(readBytes(portfolio), before);
}

} // namespace
} // namespace quillon
