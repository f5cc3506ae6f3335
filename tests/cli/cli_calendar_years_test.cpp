// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-cli amortize --by calendar-year: the years checked against the per-payment CSV of the
// same loan, grouped here by the year of each payment's date, and against calc's totals.
#include "cli_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quillon {
namespace {

using testing::CliFolder;

// A CSV of the tool's as rows of fields, the header left out.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    // Splits at every comma and knows no quotes, so it suits output whose amounts have no
    // thousands separators. An empty field after a trailing comma is dropped, since getline finds
    // nothing more to read there.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        // getline takes off only the LF. A CR left behind would stick to the last field and break
        // the comparison of whole fields with the text table.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        rows.push_back(fields);
    }
    return rows;
}

// An amount of the CSV in cents.
std::int64_t cents(const std::string& text) {
    // Rounding matters because the product can fall just short of the cent: 0.29 * 100 gives
    // 28.999999999999996, which a plain cast would cut to 28. stod stops at a comma, so grouped
    // amounts must lose theirs before they come here.
    return std::llround(std::stod(text) * 100);
}

// n payments of a cycle of `perYear` a year carrying `monthly` x 12 each year, to the cent.
std::int64_t escrowCents(std::int64_t monthlyCents, int n, int perYear) {
    // Rounds once, on the sum of the n payments, not on each one. For 80.00 a month and 25 weekly
    // payments this is 8000 * 12 * 25 / 52 = 46153.8, so 46154; rounding each payment to 1846
    // first would give 46150.
    const long double exact = static_cast<long double>(monthlyCents) * 12 * n / perYear;
    return std::llround(exact);
}

// What one year should show, with amounts in whole cents so that sums compare exactly.
struct Sums {
    int payments = 0;
    std::int64_t interest = 0;
    std::int64_t principal = 0;
    std::int64_t extra = 0;
};

TEST(CliCalendarYears, EveryYearIsThePaymentsDatedInItOnEveryCycle) {
    // perYear is never passed to the tool; it serves only to work out the escrow expected for a
    // number of payments.
    const struct {
        const char* cycle;
        int perYear;
    } cycles[] = {{"Monthly", 12},
                  {"Weekly", 52},
                  {"Bi-Weekly", 26},
                  {"Bi-Monthly", 24},
                  {"Bi-Annual", 2},
                  {"Annually", 1},
                  {"Bi-Monthly: 1/2 monthly payment", 24},
                  {"Bi-Weekly: 1/2 monthly payment", 26}};
    const CliFolder folder;
    for (const auto& c : cycles) {
        SCOPED_TRACE(c.cycle);
        // Starting mid-year, with escrow and an extra payment of 25.
        const std::vector<std::string> loan = {
            "--amount",    "150000",  "--rate",     "6.25",  "--term",  "5",         "--cycle",
            c.cycle,       "--first", "2026-07-15", "--pmi", "80",      "--taxes",   "2400",
            "--insurance", "60",      "--extra",    "25",    "--today", "2026-01-01"};
        // Appends the same loan to each command, so the three outputs can be compared. It uses
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        const auto run = [&](std::vector<std::string> head) {
            head.insert(head.end(), loan.begin(), loan.end());
            const testing::CliRun result = folder.run(head);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            return result.out;
        };
        const auto payments = csvRows(run({"amortize", "--format", "csv"}));
        const auto years = csvRows(run({"amortize", "--by", "calendar-year", "--format", "csv"}));
        const nlohmann::json calc = nlohmann::json::parse(run({"calc"}));
        const std::int64_t plain = cents(calc["plain"]["payment"].get<std::string>());

        // Grouped here: rows are number, date, payment, interest, principal paid, remaining and
        // the running interest; a year's interest is its part of the running sum.
        std::map<int, Sums> expected;
        // The amount of --amount in cents; the two must change together. From here on it is the
        // balance before the payment being read.
        std::int64_t owed = 15'000'000;
        std::int64_t interestBefore = 0;
        for (const auto& row : payments) {
            // The first payment seen in a year creates its entry with zeros. The map keeps the
            // years ascending, which the walk alongside the tool's rows below relies on.
            Sums& year = expected[std::stoi(row[1].substr(0, 4))];
            ++year.payments;
            // The difference must be taken before interestBefore moves on. If the running interest
            // goes from 781.25 to 1550.00, this payment adds 768.75. Within a year the differences
            // collapse to last minus first, so no rounding builds up.
            year.interest += cents(row[6]) - interestBefore;
            interestBefore = cents(row[6]);
            // Principal is the fall in the remaining balance, so it includes whatever the extra
            // payment paid off.
            year.principal += owed - cents(row[5]);
            owed = cents(row[5]);
            // A closing payment can be smaller than the plain one. Without the floor at 0, a last
            // payment of 1000.00 against a plain 2900.00 would take 1900.00 off the year's extra.
            year.extra += std::max<std::int64_t>(0, cents(row[2]) - plain);
        }
        // Stops here on a mismatch, since the loop below advances want once per row and would run
        // past the end of the map.
        ASSERT_EQ(years.size(), expected.size());
        std::int64_t interest = 0;
        std::int64_t principal = 0;
        auto want = expected.begin();
        for (const auto& year : years) {
            // Stops as well, because once the years are out of step every later comparison would
            // pair different years.
            ASSERT_EQ(std::stoi(year[0]), want->first);
            EXPECT_EQ(std::stoi(year[1]), want->second.payments) << year[0];
            EXPECT_EQ(cents(year[2]), want->second.interest) << year[0];
            EXPECT_EQ(cents(year[3]), want->second.principal) << year[0];
            // Without a home value every payment carries the PMI.
            EXPECT_EQ(cents(year[4]), escrowCents(8000, want->second.payments, c.perYear));
            // Taxes are given per year, unlike PMI and insurance, so there is no factor of 12: six
            // monthly payments carry 240000 * 6 / 12 = 120000 cents.
            EXPECT_EQ(cents(year[5]), std::llround(240000.0L * want->second.payments / c.perYear));
            EXPECT_EQ(cents(year[6]), escrowCents(6000, want->second.payments, c.perYear));
            EXPECT_EQ(cents(year[7]), want->second.extra) << year[0];
            interest += cents(year[2]);
            principal += cents(year[3]);
            ++want;
        }
        // The years add up to the loan: its total interest and its amount.
        EXPECT_EQ(interest, cents(calc["totalInterest"].get<std::string>()));
        // Holds only if the last payment brings the balance to zero.
        EXPECT_EQ(principal, 15'000'000);
    }
}

TEST(CliCalendarYears, TheExamplesFirstLoanSumsToItsTotalInterest) {
    const CliFolder folder;
    const auto portfolio = (folder.work() / "E.tvq").string();
    // Writes the portfolio that all the runs below read, so nothing further makes sense if it
    // fails.
    ASSERT_EQ(folder.run({"example", portfolio, "--today", "2026-01-15"}).exitCode, 0);
    for (const char* place : {"1", "3", "4"}) {
        SCOPED_TRACE(place);
        const testing::CliRun years =
            folder.run({"amortize", "--portfolio", portfolio, "--loan-at", place, "--by",
                        "calendar-year", "--format", "json", "--today", "2026-01-15"});
        ASSERT_EQ(years.exitCode, 0) << years.err;
        const testing::CliRun calc = folder.run(
            {"calc", "--portfolio", portfolio, "--loan-at", place, "--today", "2026-01-15"});
        const nlohmann::json figures = nlohmann::json::parse(calc.out);
        std::int64_t interest = 0;
        // An empty list would leave the sum at 0 and fail against any nonzero total.
        for (const auto& year : nlohmann::json::parse(years.out)) {
            interest += cents(year["interest"].get<std::string>());
        }
        EXPECT_EQ(interest, cents(figures["totalInterest"].get<std::string>()));
    }
    // The example's first loan as a spreadsheet reads it: the CSV's interest column.
    const testing::CliRun csv =
        folder.run({"amortize", "--portfolio", portfolio, "--loan-at", "1", "--by", "calendar-year",
                    "--format", "csv", "--today", "2026-01-15"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const nlohmann::json first = nlohmann::json::parse(
        folder.run({"calc", "--portfolio", portfolio, "--loan-at", "1", "--today", "2026-01-15"})
            .out);
    std::int64_t interest = 0;
    for (const auto& year : csvRows(csv.out)) {
        // Field 2 is the interest, after the year and the number of payments.
        interest += cents(year[2]);
    }
    EXPECT_EQ(interest, cents(first["totalInterest"].get<std::string>()));
}

TEST(CliCalendarYears, AsTextTheTableGoesToItsOwnFileBesideTheAmortizationTable) {
    const CliFolder folder;
    const std::vector<std::string> loan = {"--amount", "150000", "--rate",  "6.25",
                                           "--term",   "5",      "--first", "2026-07-15",
                                           "--extra",  "25",     "--today", "2026-01-01"};
    const auto run = [&](std::vector<std::string> head) {
        head.insert(head.end(), loan.begin(), loan.end());
        const testing::CliRun result = folder.run(head);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    run({"amortize"});
    // Read before the calendar-year run, so that the comparison after it shows that run left the
    // table's bytes alone.
    const std::string amort = testing::readBytes(folder.work() / "amort.txt");
    ASSERT_FALSE(amort.empty());
    run({"amortize", "--by", "calendar-year"});
    EXPECT_EQ(testing::readBytes(folder.work() / "amort.txt"), amort);
    const std::string text = testing::readBytes(folder.work() / "calendar-years.txt");
    const auto years = csvRows(run({"amortize", "--by", "calendar-year", "--format", "csv"}));

    // Starting principal, an empty line, the header, a row per year, an empty line, the total.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // An empty line of the table arrives here as a lone CR, so a truly empty string means the
        // CR is missing.
        ASSERT_FALSE(line.empty() || line.back() != '\r') << "every line ends in CR LF";
        line.pop_back();
        lines.push_back(line);
    }
    // The five are the starting principal, two empty lines, the header and the total. Six years
    // make 11 lines: rows at 3 to 8, an empty line at 9, the total at 10. The indexing below
    // depends on this.
    ASSERT_EQ(lines.size(), years.size() + 5);
    EXPECT_EQ(lines[0], "Starting Principal =      150,000.00");
    EXPECT_EQ(lines[2],
              "Year    Interest     Principal       PMI      Taxes  Insurance      Extra");
    std::int64_t interest = 0;
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i][0]);
        // Each row shows the CSV's figures but the number of payments, the amounts grouped.
        std::istringstream row(lines[3 + i]);
        std::vector<std::string> shown;
        // Reading by whitespace ignores the column padding, while the digits must still match the
        // CSV as text.
        for (std::string field; row >> field;) {
            field.erase(std::remove(field.begin(), field.end(), ','), field.end());
            shown.push_back(field);
        }
        std::vector<std::string> figures = years[i];
        // Erases from a copy, so years[i] keeps its interest at index 2 for the sum below.
        figures.erase(figures.begin() + 1);
        EXPECT_EQ(shown, figures);
        interest += cents(years[i][2]);
    }
    EXPECT_EQ(lines[lines.size() - 2], "");
    const std::string total = lines.back();
    // rfind with position 0 tests only the start of the line. The prefix is 17 characters long,
    // hence the 17 below, from where any padding before the figure is skipped.
    ASSERT_EQ(total.rfind("Total Interest:  ", 0), 0U) << total;
    std::string figure = total.substr(total.find_first_not_of(' ', 17));
    figure.erase(std::remove(figure.begin(), figure.end(), ','), figure.end());
    EXPECT_EQ(cents(figure), interest);
}

TEST(CliCalendarYears, WhatHasNoCalendarYearsIsRefused) {
    const CliFolder folder;
    // The same undated loan is refused for CSV and for text alike, with the message on the error
    // stream and nothing on standard output.
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "1", "--by", "calendar-year",
          "--format", "csv"},
         "quillon-cli: A loan without a first payment date (--first) has no calendar years.\n"},
        {{"amortize", "--amount", "1000", "--rate", "6", "--term", "1", "--by", "calendar-year"},
         "quillon-cli: A loan without a first payment date (--first) has no calendar years.\n"},
    };
    for (const auto& c : cases) {
        const testing::CliRun run = folder.run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.problem);
        EXPECT_EQ(run.out, "");
    }
    // This loan has a first date, so the refusal comes from asking for --yearly together with --by
    // calendar-year. Only the exit code is checked, not the wording.
    EXPECT_EQ(folder
                  .run({"amortize", "--amount", "1000", "--rate", "6", "--term", "1", "--first",
                        "2026-01-01", "--by", "calendar-year", "--yearly", "--format", "csv"})
                  .exitCode,
              2);
}

} // namespace
} // namespace quillon
