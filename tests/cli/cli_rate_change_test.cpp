// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli with rate changes: the recast payment checked against calc for a new loan of the
// principal owed over the years left, the 5/1 plan at its worst, amortize following the
// changes, and the rate-change input calc refuses.
#include "cli_runner.hpp"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillon {
namespace {

using testing::CliFolder;

nlohmann::json jsonOf(const testing::CliRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// PRINCIPALARRAY's REAL as a loan amount: to the cent.
std::string toCents(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", value);
    return text.data();
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// For loans whose periods left make whole years, the payment from the change on is the
// payment calc gives a new loan of the principal owed then, over those years, at the new rate
// (the same cycle, compounding and extra payment).
TEST(CliRateChanges, TheRecastPaymentIsCalcsPaymentForTheRestOfTheLoan) {
    const struct {
        const char* cycle;
        const char* extra;
        int change;    // payment the new rate starts at
        int yearsLeft; // from that payment on
    } cases[] = {
        {"Monthly", "0", 61, 25}, // the 300,000 loan: payment 61 after 60 at 6 %
        {"Monthly", "150", 121, 20},
        {"Weekly", "0", 261, 25},
        {"Bi-Weekly", "0", 131, 25},
        {"Bi-Monthly", "0", 241, 20},
        {"Bi-Annual", "0", 11, 25},
        {"Annually", "0", 26, 5},
        {"Bi-Weekly: 1/2 monthly payment", "0", 131, 25},
        {"Bi-Monthly: 1/2 monthly payment", "40", 481, 10},
    };
    CliFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        const std::vector<std::string> loan = {
            "calc",    "--amount", "300000",  "--rate", "6",       "--term",    "30",
            "--cycle", c.cycle,    "--extra", c.extra,  "--first", "2025-01-01"};
        const nlohmann::json changed =
            jsonOf(folder.run(with(loan, {"--rate-change-at", std::to_string(c.change) + "=8"})));
        const std::size_t at = static_cast<std::size_t>(c.change - 1);
        const std::string owed = toCents(changed["principal"][at].get<double>());
        const nlohmann::json rest = jsonOf(
            folder.run({"calc", "--amount", owed, "--rate", "8", "--term",
                        std::to_string(c.yearsLeft), "--cycle", c.cycle, "--extra", c.extra}));
        const std::string recast = rest["payment"];
        EXPECT_EQ(changed["payments"][at], recast);
        EXPECT_EQ(changed["payments"][at + 1], recast);
        ASSERT_EQ(changed["rateChanges"].size(), 1u);
        EXPECT_EQ(changed["rateChanges"][0]["period"], c.change);
        EXPECT_EQ(changed["rateChanges"][0]["rate"], "8.000");
        EXPECT_EQ(changed["rateChanges"][0]["payment"], recast);
        // Payments before the change are the loan's own.
        const nlohmann::json own = jsonOf(folder.run(loan));
        EXPECT_EQ(changed["payments"][at - 1], own["payment"]);
        // The highest regular payment: the recast one unless the loan's own is higher (as
        // when much of it has been repaid by the time of the change).
        const bool recastIsHigher =
            std::stod(recast) > std::stod(own["payment"].get<std::string>());
        EXPECT_EQ(changed["highestPayment"],
                  recastIsHigher ? recast : own["payment"].get<std::string>());
        EXPECT_EQ(changed["highestPaymentPeriod"], recastIsHigher ? c.change : 1);
        EXPECT_EQ(changed["payment"], own["payment"]);
    }
}

TEST(CliRateChanges, TheThreeHundredThousandLoanFromPaymentSixtyOne) {
    CliFolder folder;
    const std::vector<std::string> loan = {"--amount", "300000", "--rate",  "6",
                                           "--term",   "30",     "--first", "2025-01-01"};
    const nlohmann::json changed =
        jsonOf(folder.run(with(with({"calc"}, loan), {"--rate-change-at", "61=8"})));
    // Owed after payment 60 at 6 %: 279,163.18; 300 payments of it at 8 %: 2,154.63.
    EXPECT_EQ(toCents(changed["principal"][60].get<double>()), "279163.18");
    for (std::size_t k = 60; k + 1 < 360; ++k) {
        ASSERT_EQ(changed["payments"][k], "2154.63") << k + 1;
    }
    EXPECT_EQ(changed["rateChanges"][0]["date"], "2030-01-01");
    EXPECT_EQ(changed["highestPaymentDate"], "2030-01-01");
    // The same change by its date (any day of December 2029 after the first is January's).
    const nlohmann::json byDate =
        jsonOf(folder.run(with(with({"calc"}, loan), {"--rate-change", "2029-12-02=8"})));
    EXPECT_EQ(byDate["payments"], changed["payments"]);
    // The table follows: its payments, and its last cumulative interest is calc's total.
    const testing::CliRun csv = folder.run(
        with(with({"amortize"}, loan), {"--rate-change-at", "61=8", "--format", "json"}));
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const nlohmann::json rows = nlohmann::json::parse(csv.out);
    EXPECT_EQ(rows[60]["payment"], "2154.63");
    EXPECT_EQ(rows[60]["interest"], "1861.09"); // 279,163.18 x 8 % / 12
    EXPECT_EQ(rows[359]["cumulativeInterest"], changed["totalInterest"]);
    EXPECT_EQ(changed["plain"]["totalInterest"], changed["totalInterest"]);
}

TEST(CliRateChanges, AFiveOnePlanAtItsWorstReachesElevenAtItsThirdAdjustment) {
    CliFolder folder;
    const nlohmann::json worst =
        jsonOf(folder.run({"calc", "--amount", "300000", "--rate", "6", "--term", "30", "--first",
                           "2025-01-01", "--arm", "5/12", "--index", "4.5", "--margin", "2.75",
                           "--caps", "2/2/5", "--index-path", "worst"}));
    const nlohmann::json& changes = worst["rateChanges"];
    ASSERT_EQ(changes.size(), 25u);
    EXPECT_EQ(changes[0]["rate"], "8.000");
    EXPECT_EQ(changes[1]["rate"], "10.000");
    EXPECT_EQ(changes[2]["rate"], "11.000");
    EXPECT_EQ(changes[2]["period"], 85);
    EXPECT_EQ(changes[2]["date"], "2032-01-01");
    for (const auto& change : changes) {
        EXPECT_LE(std::stod(change["rate"].get<std::string>()), 11.0);
    }
    // At 11 % from payment 85 every later recast repays the same balance on schedule: the
    // highest payment is 11 %'s, within a cent of the one at the third adjustment.
    const double highest = std::stod(worst["highestPayment"].get<std::string>());
    EXPECT_NEAR(highest, std::stod(changes[2]["payment"].get<std::string>()), 0.015);
    EXPECT_GE(worst["highestPaymentPeriod"].get<int>(), 85);

    // A change given on the command line wins over the plan's on the same payment.
    const nlohmann::json overridden =
        jsonOf(folder.run({"calc",  "--amount",         "300000", "--rate",
                           "6",     "--term",           "30",     "--arm",
                           "5/12",  "--index",          "4.5",    "--margin",
                           "2.75",  "--caps",           "2/2/5",  "--index-path",
                           "worst", "--rate-change-at", "73=9",   "--rate-change-at",
                           "73=8.5"}));
    EXPECT_EQ(overridden["rateChanges"][1]["rate"], "8.500");
}

TEST(CliRateChanges, RefusedInputNamesItsOption) {
    CliFolder folder;
    const std::vector<std::string> loan = {"calc", "--amount", "1000", "--rate",
                                           "5",    "--term",   "1"};
    const struct {
        std::vector<std::string> more;
        const char* message;
    } cases[] = {
        {{"--rate-change-at", "61"}, "--rate-change-at: \"61\" is not a rate change"},
        {{"--rate-change-at", "0=5"}, "--rate-change-at: \"0\" is not a payment number"},
        {{"--rate-change-at", "3=-1"}, "--rate-change-at: the rate must not be negative."},
        {{"--rate-change", "2030-13-01=5"}, "--rate-change: \"2030-13-01\" is not a date"},
        {{"--rate-change", "2030-01-01=5"},
         "A rate change given by date needs the date of the first payment."},
        {{"--rate-change-at", "3=x"}, "--rate-change-at: \"x\" is not a number."},
        {{"--index", "4"}, "--index needs --arm."},
        {{"--arm", "5"}, "--arm: \"5\" is not YEARS/MONTHS"},
        {{"--arm", "5/12", "--index", "4", "--margin", "2"}, "--arm needs --caps."},
        {{"--arm", "5/12", "--index", "4", "--margin", "2", "--caps", "2/2"},
         "--caps: \"2/2\" is not FIRST/EACH/LIFE"},
        {{"--arm", "5/0", "--index", "4", "--margin", "2", "--caps", "2/2/5"},
         "The adjustable rate must adjust every 1 month or more."},
        {{"--arm", "5/12", "--index", "4", "--margin", "2", "--caps", "2/2/5", "--index-path",
          "up"},
         "--index-path: \"up\" is not stays, move:POINTS or worst."},
    };
    for (const auto& c : cases) {
        const testing::CliRun run = folder.run(with(loan, c.more));
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace quillon
