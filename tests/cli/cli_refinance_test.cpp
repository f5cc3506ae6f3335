// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli refinance and calc's APR: the new amount against the principal owed that
// `amortize` prints for the old loan (a plain loan, one with an extra payment, one with a lump
// sum stored in its table), the break-even against the replay quoted with it, the APR against
// LibreOffice Calc's RATE, the stored new loan's payment against calc, and the input refused.
#include "cli_runner.hpp"
#include "core/date_number.hpp"
#include "core/pay_cycle.hpp"
#include "fixtures/libreoffice_calc.hpp"
#include "store/record_store.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quillon {
namespace {

using testing::CliFolder;

// The CLI prints its figures as JSON strings, so they are read as text first. A null or a bare
// JSON number makes get throw instead of passing as 0.
double number(const nlohmann::json& text) {
    return std::stod(text.get<std::string>());
}

// The exit code check is not fatal, so the test goes on after a failed run. Such a run is reported
// with its stderr text and gives an empty object, because its output need not be JSON.
nlohmann::json jsonOf(const testing::CliRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
}

// A row of `amortize --format csv`: its date, payment and Remaining Principal.
struct CsvRow {
    std::string date;
    std::string payment;
    std::string remaining;
};

// Splits on every comma with no handling of quotes, so it suits rows whose cells hold no commas of
// their own.
std::vector<CsvRow> csvRows(const std::string& csv) {
    std::vector<CsvRow> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        // getline cuts at the line feed only, so with CRLF line ends the carriage return stays on
        // the last cell and would spoil a text comparison.
        while (!fields.back().empty() && fields.back().back() == '\r') {
            fields.back().pop_back();
        }
        // Cells are counted from 0. With at(), a row too short for these columns throws instead of
        // reading past the end.
        rows.push_back({fields.at(1), fields.at(2), fields.at(5)});
    }
    return rows;
}

// The Remaining Principal of the table's last row dated on or before `date` (ISO dates compare
// as text), and the payments of the rows after it summed to the cent.
struct OwedOn {
    // Stays empty when no row is dated on or before the date, so it cannot match a printed amount.
    std::string owed;
    // Whole cents, so that adding hundreds of payments gathers no floating-point drift.
    long long centsAfter = 0;
    int rowsAfter = 0;
};

// Relies on the rows being in date order: each row up to the date overwrites the balance, and the
// last one stands. A payment due on the date itself counts as made. For a monthly loan from
// 2020-01-01 and the date 2022-01-01, rows 1 to 25 are before the cut and row 26 starts the sum.
OwedOn owedOn(const std::vector<CsvRow>& rows, const std::string& date) {
    OwedOn result;
    for (const CsvRow& row : rows) {
        if (row.date <= date) {
            result.owed = row.remaining;
        } else {
            // Rounded, not truncated, since the product can fall just under the whole cent: 1.15 *
            // 100 is 114.99999999999999 in a double.
            result.centsAfter += std::llround(std::stod(row.payment) * 100);
            ++result.rowsAfter;
        }
    }
    return result;
}

// Pads the cents to two digits, so 250009 becomes "2500.09" and 5 becomes "0.05". The amount must
// not be negative: the remainder would carry its own minus sign into the cents.
std::string centsText(long long cents) {
    return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
           std::to_string(cents % 100);
}

// Takes the first list by value, so lists shared between cases stay as they were. Order is kept,
// which lets the subcommand stay the first argument.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A portfolio with one loan of 200,000 at 6 % from 2020-01-01 whose payment 13 was typed up to
// a lump sum of 20,000 in an editor and saved.
void writeLoanWithLumpSum(const std::filesystem::path& path) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    ASSERT_TRUE(RecordStore::create(path, RecordStore::CreateMode::ReplaceExisting).ok());
    RecordStore store;
    ASSERT_TRUE(store.open(path).ok());
    auto mov = std::make_unique<LoanRecord>();
    // The record is added while still blank, then the same object is filled in and added again as
    // the loan.
    ASSERT_TRUE(store.add(*mov).status.ok()); // header
    mov->setTitle("Lump");
    // The key the test passes to --loan; the two texts must stay the same.
    mov->setTitleKey("Lump (6)");
    ASSERT_TRUE(mov->setAmount(*Decimal::parse("200000")));
    ASSERT_TRUE(mov->setAnnualRate(*Decimal::parse("6")));
    mov->setTermYears(30);
    mov->setPayCycle("Monthly");
    mov->setCompound("Monthly");
    findPayCycle(*mov);
    findCompound(*mov);
    mov->setFirstPaymentDate(date(1, 1, 2020, 2026));
    // The level payment for 200,000 at 0.5 % a month over 360 months.
    ASSERT_TRUE(mov->setPayment(*Decimal::parse("1199.10")));
    for (int k = 1; k <= 360; ++k) {
        ASSERT_TRUE(mov->setPmtArray(k, *Decimal::parse("1199.10")));
    }
    // Must come after the loop, which would otherwise put 1,199.10 back. Payment 13 falls on
    // 2021-01-01, before the refinance date of 2022-01-01, so the lump sum has already lowered the
    // principal owed that is compared.
    ASSERT_TRUE(mov->setPmtArray(13, *Decimal::parse("20000")));
    mov->setPayoffPeriod(360);
    ASSERT_TRUE(store.add(*mov).status.ok());
    // Closed before the test starts the CLI on the same file.
    ASSERT_TRUE(store.close().ok());
}

// Each old loan goes through amortize and through refinance with the same options. The table
// supplies the expected balance, payments left and their total, so the two commands must agree to
// the cent.
TEST(CliRefinance, TheNewAmountIsThePrincipalOwedThatTheOldTableShows) {
    const CliFolder folder;
    writeLoanWithLumpSum(folder.work() / "lump.tvq");
    // A fixed day for both runs, so the comparison does not hang on when the test is run.
    const std::vector<std::string> today = {"--today", "2026-12-21"};
    const std::vector<std::string> plain = {"--amount", "200000", "--rate",  "6",
                                            "--term",   "30",     "--first", "2020-01-01"};
    // An old loan typed as figures already uses --rate and --term, so its new loan needs
    // --new-rate and --new-term. The stored loan leaves the plain names free for the new one.
    const struct {
        const char* name;
        std::vector<std::string> loan;
        std::vector<std::string> newLoan;
    } cases[] = {
        {"plain", plain, {"--new-rate", "5", "--new-term", "30"}},
        {"extra payment",
         joined(plain, {"--extra", "200"}),
         {"--new-rate", "5", "--new-term", "30"}},
        {"lump sum",
         {"--portfolio", "lump.tvq", "--loan", "Lump (6)"},
         {"--rate", "5", "--term", "30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table =
            folder.run(joined(joined({"amortize", "--format", "csv"}, c.loan), today));
        ASSERT_EQ(table.exitCode, 0) << table.err;
        const OwedOn expected = owedOn(csvRows(table.out), "2022-01-01");
        const nlohmann::json refinance = jsonOf(folder.run(
            joined(joined(joined({"refinance", "--at", "2022-01-01", "--costs", "2500"}, c.loan),
                          c.newLoan),
                   today)));
        EXPECT_EQ(refinance["owed"], expected.owed);
        EXPECT_EQ(refinance["newAmount"], expected.owed);
        // 24 months separate 2020-01-01 from 2022-01-01, and the payment on the first day makes
        // 25.
        EXPECT_EQ(refinance["oldPaymentsMade"], 25);
        // For the plain loan this is 360 - 25 = 335; the other two are held to the count in their
        // own tables.
        EXPECT_EQ(refinance["old"]["payments"], expected.rowsAfter);
        EXPECT_EQ(refinance["old"]["totalPaid"], centsText(expected.centsAfter));
    }
}

TEST(CliRefinance, AnAdjustableLoanIsRefinancedFromItsRecastPayment) {
    // 300,000 at 6 % from 2020-01-01 rising to 8 % at payment 61 (2025-01-01): on 2026-01-01
    // (payment 73) the old loan pays what the change recast, and owes what its table shows.
    const CliFolder folder;
    const std::vector<std::string> loan = {"--amount",         "300000", "--rate",  "6",
                                           "--term",           "30",     "--first", "2020-01-01",
                                           "--rate-change-at", "61=8",   "--today", "2026-12-21"};
    // The recast payment comes from calc and the balance from the table, so refinance is held
    // against two other commands and no figure is typed in here.
    const nlohmann::json calc = jsonOf(folder.run(joined({"calc"}, loan)));
    const auto table = folder.run(joined({"amortize", "--format", "csv"}, loan));
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const nlohmann::json refinance = jsonOf(folder.run(
        joined({"refinance", "--at", "2026-01-01", "--new-rate", "5", "--new-term", "25"}, loan)));
    // Fatal, because element 0 is read next.
    ASSERT_EQ(calc["rateChanges"].size(), 1U);
    EXPECT_EQ(refinance["old"]["payment"], calc["rateChanges"][0]["payment"]);
    EXPECT_EQ(refinance["owed"], owedOn(csvRows(table.out), "2026-01-01").owed);
    EXPECT_EQ(refinance["oldPaymentsMade"], 73);
    EXPECT_EQ(refinance["old"]["payments"], 360 - 73);
}

// The example's 30-year loan (320,000 at 6.75 %, monthly from 2024-03-01) refinanced on
// 2027-01-01 at 5.5 % for 30 years with 3,000 of costs paid in cash. The replay: the old loan
// pays 2,075.51, the new one 1,756.60, so 318.91 a month is saved, and 3,000 / 318.91 = 9.41:
// the 10th payment (2027-11-01) has saved 3,189.10, the 9th only 2,870.19.
TEST(CliRefinance, TheExampleLoanBreaksEvenAtTheReplaysPaymentWithLibreOfficesApr) {
    const CliFolder folder;
    ASSERT_EQ(folder.run({"example", "Example.tvq", "--today", "2026-12-21"}).exitCode, 0);
    const std::vector<std::string> loan = {"--portfolio", "Example.tvq",
                                           "--loan",      "30-year fixed, 3 bedroom house (6.75)",
                                           "--today",     "2026-12-21"};
    // The old loan comes from the portfolio, so --rate and --term here describe the new one.
    const nlohmann::json refinance = jsonOf(folder.run(joined(
        {"refinance", "--at", "2027-01-01", "--rate", "5.5", "--term", "30", "--costs", "3000"},
        loan)));
    const auto table = folder.run(joined({"amortize", "--format", "csv"}, loan));
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_EQ(refinance["owed"], owedOn(csvRows(table.out), "2027-01-01").owed);
    EXPECT_EQ(refinance["old"]["payment"], "2075.51");
    EXPECT_EQ(refinance["new"]["payment"], "1756.60");
    EXPECT_EQ(refinance["difference"]["payment"], "-318.91");
    EXPECT_EQ(refinance["breakEven"]["payment"], 10);
    EXPECT_EQ(refinance["breakEven"]["date"], "2027-11-01");
    EXPECT_EQ(refinance["breakEven"]["saved"], "3189.10");
    // The new loan's first payment is a month after the refinance, on 2027-02-01, which puts
    // payment 360 on 2057-01-01.
    EXPECT_EQ(refinance["new"]["payoffDate"], "2057-01-01");
    // The 3,000 of costs belongs to the new loan; the old one's APR is simply its rate.
    EXPECT_EQ(refinance["old"]["apr"], "6.750");
    // calc of a new loan of the new amount at 5.5 % gives the new payment, and its APR with the
    // costs is the refinance's.
    const nlohmann::json calc =
        jsonOf(folder.run({"calc", "--amount", refinance["newAmount"].get<std::string>(), "--rate",
                           "5.5", "--term", "30", "--compound", "Monthly", "--costs", "3000"}));
    EXPECT_EQ(calc["payment"], "1756.60");
    EXPECT_EQ(calc["apr"], refinance["new"]["apr"]);
    EXPECT_EQ(refinance["calc"]["payment"], "1756.60");

    // RATE wants opposite signs for money paid and money received, hence the minus on the payment.
    // It returns a rate per month as a fraction; 12 months times 100 makes it a yearly percent.
    const auto rate = testing::calcColumn(
        {"RATE(360;-1756.60;" + refinance["amountFinanced"].get<std::string>() + ")*1200"});
    // Placed last, so the checks above still run on a machine without LibreOffice.
    if (!rate) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the outside check is skipped";
    }
    ASSERT_EQ(rate->size(), 1U);
    // The APR is printed to three decimals, so rounding alone can put it 0.0005 away.
    EXPECT_NEAR(number(refinance["new"]["apr"]), rate->front(), 0.001);
}

// Builds a RATE formula from the payment and amount financed that calc prints, then compares the
// yearly rates. The cases vary cycle and compounding, and the 0 % loan has an APR that comes from
// its points and costs alone.
TEST(CliRefinance, CalcsAprAgreesWithLibreOfficesRateOnATableOfLoans) {
    const struct {
        const char* amount;
        const char* rate;
        int term;
        const char* cycle;
        const char* compound;
        // A percent of the amount: 2 on 200,000 is 4,000, leaving the 196,000 financed that is
        // checked below.
        const char* points;
        const char* costs;
        // Payments a year and scheduled payments.
        int perYear;
        // Years times payments a year, such as 10 x 52 = 520 for the weekly loan.
        int payments;
    } cases[] = {
        // The textbook case: about 6.19 %.
        {"200000", "6", 30, "Monthly", "Monthly", "2", "0", 12, 360},
        {"350000", "7.125", 30, "Monthly", "Monthly", "1.5", "4200", 12, 360},
        {"180000", "4.875", 15, "Monthly", "Monthly", "0", "2750.50", 12, 180},
        {"95000", "9.99", 10, "Weekly", "Monthly", "3", "1200", 52, 520},
        {"260000", "5.25", 25, "Bi-Weekly", "Same as Payment Cycle", "0.75", "3100", 26, 650},
        {"420000", "6.5", 30, "Bi-Monthly", "Daily", "2.25", "0", 24, 720},
        {"500000", "3", 20, "Annually", "Annually", "1", "8000", 1, 20},
        {"300000", "6.25", 30, "Bi-Weekly: 1/2 monthly payment", "Monthly", "1", "2500", 26, 780},
        {"50000", "0", 5, "Monthly", "Monthly", "4", "500", 12, 60},
    };
    const CliFolder folder;
    std::vector<std::string> formulas;
    std::vector<nlohmann::json> calcs;
    for (const auto& c : cases) {
        const nlohmann::json calc =
            jsonOf(folder.run({"calc", "--amount", c.amount, "--rate", c.rate, "--term",
                               std::to_string(c.term), "--cycle", c.cycle, "--compound", c.compound,
                               "--points", c.points, "--costs", c.costs}));
        // The formula uses the table's count, so a different count in calc would compare two
        // different loans.
        ASSERT_EQ(calc["noPayments"], c.payments) << c.cycle;
        // The APR is the rate per payment times the payments a year, without compounding: the
        // weekly factor is 52 x 100 = 5200.
        formulas.push_back(
            "RATE(" + std::to_string(c.payments) + ";-" + calc["payment"].get<std::string>() + ";" +
            calc["amountFinanced"].get<std::string>() + ")*" + std::to_string(c.perYear * 100));
        calcs.push_back(calc);
    }
    // The textbook case by hand: 196,000 financed, 6.189 %.
    EXPECT_EQ(calcs[0]["amountFinanced"], "196000.00");
    // Checked before LibreOffice is asked, so one APR is held to a fixed figure even where the
    // rest is skipped.
    EXPECT_EQ(calcs[0]["apr"], "6.189");
    const auto rates = testing::calcColumn(formulas);
    if (!rates) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the outside check is skipped";
    }
    // Rates are matched to loans by position, so a missing result must stop the test here.
    ASSERT_EQ(rates->size(), formulas.size());
    for (std::size_t k = 0; k < formulas.size(); ++k) {
        SCOPED_TRACE(formulas[k]);
        EXPECT_NEAR(number(calcs[k]["apr"]), (*rates)[k], 0.001);
    }
}

// A refusal must give exit code 2, exactly one known message and no output. One case in the table
// is not a refusal and takes its own branch.
TEST(CliRefinance, RefusedInputExitsTwoAndSaysWhy) {
    const CliFolder folder;
    ASSERT_EQ(folder.run({"example", "Example.tvq", "--today", "2026-12-21"}).exitCode, 0);
    // With a stored old loan, --rate and --term belong to the new one, so --term alone leaves the
    // new rate missing.
    const std::vector<std::string> stored = {"refinance", "--portfolio", "Example.tvq", "--loan-at",
                                             "2"};
    // Here --rate and --term describe the old loan, so they do not stand in for a missing
    // --new-term. Its 360th payment falls on 2049-12-01, which is why --at 2050-01-01 finds
    // nothing owed.
    const std::vector<std::string> figures = {"refinance", "--amount", "200000",  "--rate",    "6",
                                              "--term",    "30",       "--first", "2020-01-01"};
    const struct {
        std::vector<std::string> args;
        // The message without the program's prefix; nullptr marks the case that must succeed.
        const char* problem;
    } cases[] = {
        {joined(stored, {"--rate", "5", "--new-rate", "5", "--term", "30"}),
         "--rate and --new-rate both give the new loan's figure; give one."},
        {joined(stored, {"--term", "30"}), "refinance needs the new rate: --rate DEC."},
        {joined(figures, {"--new-rate", "5"}), "refinance needs the new term: --new-term YEARS."},
        {joined(figures, {"--new-rate", "5", "--new-term", "2.5"}),
         "--new-term: \"2.5\" is not a whole number of years."},
        {joined(figures, {"--new-rate", "5", "--new-term", "30", "--at", "2022-02-30"}),
         "--at: \"2022-02-30\" is not a date (YYYY-MM-DD)."},
        {joined(figures, {"--new-rate", "5", "--new-term", "30", "--points", "100"}),
         "--points must be a percent below 100."},
        {joined(figures, {"--new-rate", "5", "--new-term", "30", "--costs", "-1"}),
         "--costs must be 0 or more."},
        {joined(figures, {"--new-rate", "5", "--new-term", "30", "--at", "2050-01-01"}),
         "The loan is paid off by 2049-12-01: nothing is left to refinance."},
        {{"calc", "--amount", "1000", "--rate", "6", "--term", "1", "--costs", "1000"}, nullptr},
    };
    for (const auto& c : cases) {
        const testing::CliRun run = folder.run(c.args);
        if (c.problem == nullptr) {
            // Costs of the whole amount: calc prints the loan and says why there is no APR.
            const nlohmann::json calc = jsonOf(run);
            // Costs of 1,000 on a loan of 1,000 leave 0 financed, for which no rate exists. The
            // run still exits with 0, which jsonOf has checked.
            EXPECT_TRUE(calc["apr"].is_null());
            EXPECT_EQ(
                calc["aprRefused"],
                "The points and costs come to the whole amount or more: nothing is financed.");
            continue;
        }
        EXPECT_EQ(run.exitCode, 2) << c.problem;
        // The whole of stderr is compared, so an extra warning or a second message fails too.
        EXPECT_EQ(run.err, std::string("quillon-cli: ") + c.problem + "\n");
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
} // namespace quillon
