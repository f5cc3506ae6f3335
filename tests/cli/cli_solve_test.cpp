// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli solve: the solution checked with calc at the solution and one step beyond, plain
// monthly solutions against LibreOffice Calc's PV and NPER, and the input it refuses.
#include "cli_runner.hpp"
#include "fixtures/libreoffice_calc.hpp"
#include "fixtures/temporary_folder.hpp"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillon {
namespace {

using testing::CliFolder;
using testing::readBytes;

// Drives quillon-cli solve as a real process and checks its JSON answer against separate evidence:
// calc run again at the solution and just past it, or formulas worked out by LibreOffice. A run
// goes from CliFolder through jsonOf, which parses the output, to number, which turns a figure
// held as JSON text into a double; cents makes text of a double again for the next command line.
// Where a test runs the tool more than once, the runs share one folder, and each one overwrites
// the output files after the previous result has been copied out.
double number(const nlohmann::json& text) {
    return std::stod(text.get<std::string>());
}

// The exit status check is not fatal, so parsing goes on after a failure; output that is not JSON
// then throws, and the test fails with the tool's standard error already reported.
nlohmann::json jsonOf(const testing::CliRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// Rounds to two places, so the tiny binary error of a sum such as price + 0.01 does not reach the
// command line as extra digits.
std::string cents(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(CliSolve, TwoThousandAMonthBorrowsTheLargestAmountWhosePaymentIsAtMostIt) {
    const CliFolder folder;
    const nlohmann::json solved = jsonOf(folder.run(
        {"solve", "--for", "amount", "--payment", "2000", "--rate", "6.5", "--term", "30"}));
    // Fatal, because the JSON is const and looking up an absent key in it is undefined.
    ASSERT_TRUE(solved["found"].get<bool>());
    EXPECT_EQ(solved["figure"], "2000.00");
    // One cent more of loan adds only about 0.00006 to the payment at this rate and term, so the
    // largest amount is the last one whose payment still rounds to 2000.00.
    EXPECT_EQ(solved["figureOneStepOn"], "2000.01");
    EXPECT_EQ(solved["calc"]["payment"], "2000.00");
    // calc, run apart, at the amount and one cent more.
    const std::string amount = solved["amount"].get<std::string>();
    const auto paymentAt = [&](const std::string& loan) {
        return jsonOf(folder.run(
            {"calc", "--amount", loan, "--rate", "6.5", "--term", "30"}))["payment"]
            .get<std::string>();
    };
    EXPECT_EQ(paymentAt(amount), "2000.00");
    EXPECT_EQ(paymentAt(cents(std::stod(amount) + 0.01)), "2000.01");
}

TEST(CliSolve, TheHomePriceABudgetAffordsWithItsDownPaymentAndPmi) {
    const CliFolder folder;
    // Both solve and calc get this same list, dates included, so the two commands work on one loan
    // and differ only in what is asked.
    const std::vector<std::string> loan = {
        "--rate", "6.5",         "--term", "30",      "--taxes",    "4800",    "--pmi",
        "150",    "--insurance", "100",    "--first", "2027-01-01", "--today", "2026-12-21"};
    std::vector<std::string> args = {"solve", "--for",          "amount", "--outlay",
                                     "2500",  "--down-payment", "70000"};
    args.insert(args.end(), loan.begin(), loan.end());
    const nlohmann::json solved = jsonOf(folder.run(args));
    ASSERT_TRUE(solved["found"].get<bool>()) << solved.dump();
    const double price = number(solved["homePrice"]);
    // The tolerance absorbs the error of subtracting doubles yet is a tenth of a cent, so a loan
    // one cent off still fails.
    EXPECT_NEAR(number(solved["amount"]), price - 70000, 0.001);
    // calc with the price as the home value: the outlay of the solution, and one cent more of
    // price (and of loan) goes past the budget.
    const auto outlayAt = [&](double homePrice) {
        // The down payment stays at 70000, so loan and home value move together, as they do in the
        // solution.
        std::vector<std::string> calc = {"calc", "--amount", cents(homePrice - 70000),
                                         "--home-value", cents(homePrice)};
        calc.insert(calc.end(), loan.begin(), loan.end());
        return number(jsonOf(folder.run(calc))["monthlyOutlay"]);
    };
    // The outlay may fall short of the budget, so this bound alone would accept too low a price;
    // the next check, one cent up, rules that out.
    EXPECT_LE(outlayAt(price), 2500.0);
    EXPECT_GT(outlayAt(price + 0.01), 2500.0);
}

TEST(CliSolve, PlainMonthlySolutionsAgreeWithCalcsPresentValueAndPeriodCount) {
    // Rate and budget are kept as text so that the formulas and the command line receive the same
    // digits. The last field is the loan used when solving for the term.
    struct Case {
        const char* rate;
        int term;
        const char* budget;
        const char* amountForTerm;
    } cases[] = {{"6.5", 30, "2000", "250000"},
                 {"3.25", 15, "1234.56", "100000"},
                 {"9.875", 20, "750", "60000"},
                 {"0.5", 40, "321.09", "75000"}};
    std::vector<std::string> formulas;
    for (const Case& c : cases) {
        // Percent a year to a fraction a month: 6.5/1200 is about 0.0054167. The payments below
        // are negative because Calc counts money paid out as negative, which makes PV come out
        // positive.
        const std::string i = std::string(c.rate) + "/1200";
        const std::string n = std::to_string(c.term * 12);
        formulas.push_back("PV(" + i + ";" + n + ";-" + c.budget + ")");
        // Amounts up to half a cent of payment more share the rounded payment.
        formulas.push_back("PV(" + i + ";" + n + ";-(" + c.budget + "+0.005))");
        formulas.push_back("NPER(" + i + ";-" + c.budget + ";" + c.amountForTerm + ")");
    }
    // The results come back in the order the formulas were pushed, three to a case, so case k
    // starts at 3 * k. Adding a formula above means changing that stride below.
    const auto calc = testing::calcColumn(formulas);
    if (!calc) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the outside check is skipped";
    }
    ASSERT_EQ(calc->size(), formulas.size());
    const CliFolder folder;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.rate);
        const double pv = (*calc)[3 * k];
        const double pvHalfCentMore = (*calc)[3 * k + 1];
        const double nper = (*calc)[3 * k + 2];
        const nlohmann::json amount =
            jsonOf(folder.run({"solve", "--for", "amount", "--payment", c.budget, "--rate", c.rate,
                               "--term", std::to_string(c.term)}));
        const double solved = number(amount["amount"]);
        // The solution must lie between the two present values, give or take a cent. For 2000 at
        // 6.5 % over 360 months they are about 0.79 apart, half a cent divided by the payment per
        // unit of loan.
        EXPECT_GE(solved, std::floor(pv * 100) / 100);
        EXPECT_LE(solved, pvHalfCentMore + 0.01);
        const nlohmann::json term =
            jsonOf(folder.run({"solve", "--for", "term", "--payment", c.budget, "--rate", c.rate,
                               "--amount", c.amountForTerm}));
        // Solving for the term gives whole years, rounded up. For 250000 at 6.5 % with 2000 a
        // month NPER is about 209.25, so 210 payments and 18 years.
        EXPECT_EQ(term["term"].get<int>(), static_cast<int>(std::ceil(nper / 12)));
        EXPECT_EQ(term["paymentsAtBudget"].get<int>(), static_cast<int>(std::ceil(nper)));
    }
}

TEST(CliSolve, RefusedInputExitsTwoAndASolutionThatDoesNotExistSaysWhy) {
    const CliFolder folder;
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } refused[] = {
        {{"solve", "--for", "amount", "--rate", "6", "--term", "30"},
         "quillon-cli: solve needs --payment DEC or --outlay DEC.\n"},
        {{"solve", "--for", "amount", "--payment", "2000", "--amount", "5", "--rate", "6", "--term",
          "30"},
         "quillon-cli: --amount is what solve finds; leave it out.\n"},
        {{"solve", "--for", "term", "--payment", "2000", "--amount", "5", "--rate", "6",
          "--down-payment", "10"},
         "quillon-cli: --down-payment goes with --for amount.\n"},
        {{"solve", "--for", "amount", "--payment", "-3", "--rate", "6", "--term", "30"},
         "quillon-cli: --payment must be 0 or more.\n"},
        {{"solve", "--for", "amount", "--payment", "2000", "--rate", "6", "--term", "30",
          "--down-payment", "10", "--home-value", "300000"},
         "quillon-cli: --home-value is the price solve finds with --down-payment; leave it out.\n"},
    };
    for (const auto& c : refused) {
        const testing::CliRun run = folder.run(c.args);
        // 2 is the tool's own refusal: the runner reports 127 when the tool could not be started
        // and 128 or more when a signal ended it.
        EXPECT_EQ(run.exitCode, 2) << c.problem;
        EXPECT_EQ(run.err, c.problem);
        EXPECT_EQ(run.out, "");
    }
    // Having no solution is an answer, not an error, so jsonOf still expects exit status 0.
    // Without interest 300000 / 360 is 833.33, already above the 800 offered.
    const nlohmann::json none = jsonOf(folder.run(
        {"solve", "--for", "rate", "--payment", "800", "--amount", "300000", "--term", "30"}));
    EXPECT_FALSE(none["found"].get<bool>());
    EXPECT_EQ(none["reason"], "Even at 0 % the payment is 833.33, above 800.00.");
    EXPECT_FALSE(none.contains("calc"));
}

TEST(CliSolve, AStoredLoanIsSolvedWithItsOwnFigures) {
    const CliFolder folder;
    const auto portfolio = folder.work() / "E.tvq";
    // Fatal, since the commands below read the portfolio written here. They also get the same
    // --today, so the stored loan is calculated for one date throughout.
    ASSERT_EQ(folder.run({"example", portfolio.string(), "--today", "2026-01-15"}).exitCode, 0);
    const nlohmann::json stored = jsonOf(folder.run(
        {"calc", "--portfolio", portfolio.string(), "--loan-at", "2", "--today", "2026-01-15"}));
    // A budget 100 above the stored loan's payment: a higher rate fits it.
    const std::string budget = cents(number(stored["payment"]) + 100);
    const nlohmann::json solved =
        jsonOf(folder.run({"solve", "--for", "rate", "--payment", budget, "--portfolio",
                           portfolio.string(), "--loan-at", "2", "--today", "2026-01-15"}));
    ASSERT_TRUE(solved["found"].get<bool>());
    EXPECT_GT(std::stod(solved["rate"].get<std::string>()), 6.75);
    // The budget is wrapped as JSON so that both sides go through the same conversion. With the
    // next check it brackets the rate: this one fits the budget, one step higher does not.
    EXPECT_LE(number(solved["calc"]["payment"]), number(nlohmann::json(budget)));
    EXPECT_GT(number(solved["figureOneStepOn"]), number(nlohmann::json(budget)));
}

} // namespace
} // namespace quillon
