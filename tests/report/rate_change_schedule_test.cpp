// SPDX-License-Identifier: GPL-3.0-or-later
// Where the rate changes, everywhere the schedule goes: the lines of the amortization table, the
// schedule's rows as figures (and their CSV), the series behind the charts and the comparison.
// The figures expected are recomputed here in long double from the annuity formula, not taken
// from the calculation under test:
//   payment P = A i / (1 - (1 + i)^-n), to the cent;
//   owed after m payments B = A (1 + i)^m - P ((1 + i)^m - 1) / i;
//   recast payment = B (to the cent) j / (1 - (1 + j)^-(n - m)) at the new rate j.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"
#include "report/comparison_table.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_comparison.hpp"
#include "report/schedule_rows.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::LoanEntry;
using testing::SampleLoan;

long double cents(long double value) {
    return std::round(value * 100.0L) / 100.0L;
}

long double levelPayment(long double amount, long double i, int n) {
    return amount * i / (1.0L - std::pow(1.0L + i, static_cast<long double>(-n)));
}

long double owedAfter(long double amount, long double i, long double payment, int m) {
    const long double growth = std::pow(1.0L + i, static_cast<long double>(m));
    return amount * growth - payment * (growth - 1.0L) / i;
}

// "2,154.63" for 2154.63, as the table's pictures group an amount.
std::string grouped(long double amount) {
    const long long whole = std::llround(amount * 100.0L);
    const std::string digits = std::to_string(whole / 100);
    std::string text;
    for (std::size_t n = 0; n < digits.size(); ++n) {
        if (n > 0 && (digits.size() - n) % 3 == 0) {
            text += ',';
        }
        text += digits[n];
    }
    const long long fraction = whole % 100;
    return text + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

RateChange at(int period, const char* rate) {
    RateChange change{.period = period, .date = 0, .rate = {}};
    [[maybe_unused]] const bool fits = change.rate.store(dec(rate));
    return change;
}

// The loan of the example: 300,000 over 30 years, monthly, at 6 %, changed to 8 % at payment 61.
const LoanEntry kExample{
    .amount = "300000", .rate = "6", .term = 30, .first = day(2025, 1, 1), .title = "Example"};
const RateChanges kToEight{at(61, "8")};

struct ExampleFigures {
    long double payment;
    // Owed at the start of payment 61, and that to the cent as the recast takes it.
    long double owedExactly;
    long double owedAt61;
    long double recast;
};

ExampleFigures exampleFigures() {
    const long double i = 0.06L / 12.0L;
    const long double payment = cents(levelPayment(300000.0L, i, 360));
    const long double owed = owedAfter(300000.0L, i, payment, 60);
    return {payment, owed, cents(owed), cents(levelPayment(cents(owed), 0.08L / 12.0L, 300))};
}

AmortizationTable tableOf(const LoanEntry& loan, const RateChanges& changes, bool yearly) {
    SampleLoan shown = testing::shownLoan(loan);
    return amortizationTable(shown.mov, *shown.work, testing::fixedToday(), yearly, changes);
}

// The line that follows `line` among the table's lines.
std::string after(const AmortizationTable& table, const std::string& line) {
    for (std::size_t n = 0; n + 1 < table.lines.size(); ++n) {
        if (table.lines[n] == line) {
            return table.lines[n + 1];
        }
    }
    return "(no such line: " + line + ")";
}

std::string paddedLeft(const std::string& text, std::size_t width) {
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

TEST(RateChangeTable, TheExampleShowsTheRecastPaymentFromPayment61InEveryForm) {
    const ExampleFigures want = exampleFigures();
    // 1,798.65 at 6 %; 279,163.18 owed after payment 60; 2,154.63 over 300 payments at 8 %.
    ASSERT_EQ(grouped(want.payment), "1,798.65");
    ASSERT_EQ(grouped(want.owedAt61), "279,163.18");
    ASSERT_EQ(grouped(want.recast), "2,154.63");
    const std::string line =
        "Rate Change =    8.000 %   Payment = " + paddedLeft(grouped(want.recast), 13);

    const AmortizationTable byDate = tableOf(kExample, kToEight, false);
    ASSERT_TRUE(byDate.outcome.ok()) << byDate.outcome.reason();
    ASSERT_EQ(byDate.rateChangeLines.size(), 1u);
    // After the heading lines and the rows of payments 1 .. 60.
    const auto changeLine = static_cast<std::size_t>(byDate.rateChangeLines[0]);
    EXPECT_EQ(changeLine, 3u + 60u);
    EXPECT_EQ(byDate.lines[changeLine], line);
    EXPECT_TRUE(byDate.lines[changeLine - 1].starts_with("12-29      1,798.65"))
        << byDate.lines[changeLine - 1];
    EXPECT_TRUE(byDate.lines[changeLine + 1].starts_with("01-30      2,154.63"))
        << byDate.lines[changeLine + 1];
    // Payment 61's interest is the principal owed at its start at 8 % / 12.
    const long double interest61 = cents(want.owedAt61 * 0.08L / 12.0L);
    EXPECT_EQ(byDate.lines[changeLine + 1].substr(19, 12), paddedLeft(grouped(interest61), 12));
    // 360 rows and the one line more.
    EXPECT_EQ(byDate.lines.size(), 3u + 360u + 1u + 2u);

    const AmortizationTable yearly = tableOf(kExample, kToEight, true);
    ASSERT_EQ(yearly.rateChangeLines.size(), 1u);
    EXPECT_EQ(yearly.lines[static_cast<std::size_t>(yearly.rateChangeLines[0])],
              line + "   from payment 61");
    // Between the rows of years 5 and 6: year 6 pays twelve recast payments.
    EXPECT_EQ(yearly.rateChangeLines[0], 3 + 5);
    EXPECT_TRUE(yearly.lines[9].starts_with("   6      25,855.56")) << yearly.lines[9];
    for (const std::string& text : yearly.lines) {
        EXPECT_LE(text.size(), 70u) << text;
    }
}

TEST(RateChangeTable, ATableByNumberMarksItsChangeAndTwoChangesInAYearGiveTwoLines) {
    // 80,000 over 10 years paid annually at 7 %: 11,390.20; after 3 payments 61,385.09 is owed,
    // which at 5.5 % over the 7 payments left is 10,801.59 a year.
    const long double payment = cents(levelPayment(80000.0L, 0.07L, 10));
    const long double owed = cents(owedAfter(80000.0L, 0.07L, payment, 3));
    const long double recast = cents(levelPayment(owed, 0.055L, 7));
    ASSERT_EQ(grouped(payment), "11,390.20");
    ASSERT_EQ(grouped(recast), "10,801.59");
    const LoanEntry annual{
        .amount = "80000", .rate = "7", .term = 10, .cycle = "Annually", .compound = "Annually"};
    const AmortizationTable table = tableOf(annual, {at(4, "5.5")}, false);
    ASSERT_EQ(table.rateChangeLines.size(), 1u);
    EXPECT_EQ(table.lines[static_cast<std::size_t>(table.rateChangeLines[0])],
              "Rate Change =    5.500 %   Payment = " + paddedLeft(grouped(recast), 13));
    EXPECT_TRUE(after(table, table.lines[static_cast<std::size_t>(table.rateChangeLines[0])])
                    .starts_with("   4      10,801.59"));

    // Two changes within loan year 6 of the example: both lines before the year's row, in order.
    const AmortizationTable twoInAYear = tableOf(kExample, {at(61, "8"), at(67, "9.125")}, true);
    ASSERT_EQ(twoInAYear.rateChangeLines.size(), 2u);
    EXPECT_EQ(twoInAYear.rateChangeLines[0], 8);
    EXPECT_EQ(twoInAYear.rateChangeLines[1], 9);
    EXPECT_TRUE(twoInAYear.lines[8].ends_with("from payment 61"));
    EXPECT_TRUE(twoInAYear.lines[9].starts_with("Rate Change =    9.125 %"));
    EXPECT_TRUE(twoInAYear.lines[9].ends_with("from payment 67"));
    EXPECT_TRUE(twoInAYear.lines[10].starts_with("   6  "));
}

std::string golden(const char* name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string bytesOf(const AmortizationTable& table) {
    std::string bytes;
    for (const std::string& line : table.lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// The golden tables are those of a loan without changes; a change the loan never reaches running
// (beyond its term) is a loan without changes too.
TEST(RateChangeTable, ALoanWithoutAppliedChangesKeepsItsTableByteForByte) {
    LoanEntry halfBiWeekly = testing::goldenLoan();
    halfBiWeekly.cycle = "Bi-Weekly: 1/2 monthly payment";
    const struct {
        const char* file;
        LoanEntry loan;
        bool yearly;
    } cases[] = {
        {"monthly_by_date.txt", testing::goldenLoan(), false},
        {"monthly_yearly.txt", testing::goldenLoan(), true},
        {"half_biweekly_by_number.txt", halfBiWeekly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected = golden(c.file);
        ASSERT_FALSE(expected.empty());
        for (const RateChanges& changes : {RateChanges{}, RateChanges{at(1000, "12")}}) {
            const AmortizationTable table = tableOf(c.loan, changes, c.yearly);
            EXPECT_EQ(bytesOf(table), expected);
            EXPECT_TRUE(table.rateChangeLines.empty());
        }
    }
}

// Today (15 June 2024) is 1,627 days after the first payment of 1 January 2020: the current
// period is 1627 x 12 / 365 + 2 = 55 (truncated), July 2024, in loan year 5. Its row comes after
// the line of the change at payment 40, in both forms.
TEST(RateChangeTable, TodaysLineIsTheRowOfTodaysPaymentBelowTheChangeLines) {
    LoanEntry started = kExample;
    started.first = day(2020, 1, 1);
    const AmortizationTable byDate = tableOf(started, {at(40, "7"), at(200, "5")}, false);
    ASSERT_EQ(byDate.rateChangeLines.size(), 2u);
    ASSERT_GE(byDate.todayLine, 0);
    EXPECT_TRUE(byDate.lines[static_cast<std::size_t>(byDate.todayLine)].starts_with("07-24"))
        << byDate.lines[static_cast<std::size_t>(byDate.todayLine)];
    const AmortizationTable yearly = tableOf(started, {at(40, "7"), at(200, "5")}, true);
    ASSERT_GE(yearly.todayLine, 0);
    EXPECT_TRUE(yearly.lines[static_cast<std::size_t>(yearly.todayLine)].starts_with("   5  "))
        << yearly.lines[static_cast<std::size_t>(yearly.todayLine)];
}

TEST(RateChangeRows, EveryRowCarriesItsRateAndRegularPayment) {
    const ExampleFigures want = exampleFigures();
    SampleLoan shown = testing::shownLoan(kExample);
    // A payment typed at 100 stays what it is; the regular payment there is still the recast one.
    ASSERT_TRUE(calculate(shown.mov, *shown.work, testing::fixedToday(), kToEight).ok());
    shown.work->oldPayoff = shown.mov.payoffPeriod();
    shown.mov.setPmtArrayUnits(100, 500000);
    ASSERT_TRUE(amortizationTable(shown.mov, *shown.work, testing::fixedToday(), false, kToEight)
                    .outcome.ok());
    const std::vector<ScheduleRow> rows = scheduleRows(shown.mov, *shown.work, false);
    ASSERT_GE(rows.size(), 100u);
    EXPECT_EQ(scheduleRateText(rows[59].rate), "6.000");
    EXPECT_EQ(rows[59].regularPayment.toFixed(2), "1798.65");
    EXPECT_EQ(scheduleRateText(rows[60].rate), "8.000");
    EXPECT_EQ(rows[60].regularPayment.toFixed(2), "2154.63");
    EXPECT_EQ(rows[99].payment.toFixed(2), "5000.00");
    EXPECT_EQ(rows[99].regularPayment.toFixed(2), "2154.63");
    ASSERT_EQ(grouped(want.recast), "2,154.63");

    const std::vector<std::string> csv = scheduleCsvLines(rows, false);
    EXPECT_EQ(csv.front(), "Number,Date,Payment,Interest,Principal Paid,Remaining Principal,"
                           "Cumulative Interest,Rate,Regular Payment");
    EXPECT_TRUE(csv[61].starts_with("61,2030-01-01,2154.63,")) << csv[61];
    EXPECT_TRUE(csv[61].ends_with(",8.000,2154.63")) << csv[61];
    EXPECT_TRUE(csv[100].ends_with(",8.000,2154.63")) << csv[100];

    // A yearly row gives the rate and the regular payment of its last payment.
    const std::vector<ScheduleRow> years = scheduleRows(shown.mov, *shown.work, true);
    EXPECT_EQ(scheduleRateText(years[4].rate), "6.000");
    EXPECT_EQ(scheduleRateText(years[5].rate), "8.000");
    EXPECT_EQ(years[5].regularPayment.toFixed(2), "2154.63");
}

TEST(RateChangeRows, ALoanWithoutChangesGivesItsOwnRateAndPayment) {
    SampleLoan shown = testing::shownLoan(testing::goldenLoan());
    ASSERT_TRUE(
        amortizationTable(shown.mov, *shown.work, testing::fixedToday(), false).outcome.ok());
    for (const ScheduleRow& row : scheduleRows(shown.mov, *shown.work, false)) {
        ASSERT_EQ(scheduleRateText(row.rate), "6.375") << row.number;
        ASSERT_EQ(row.regularPayment.toFixed(2), "1169.76") << row.number;
    }
    EXPECT_EQ(scheduleRateText(dec("6.1234")), "6.1234");
    EXPECT_EQ(scheduleRateText(dec("7")), "7.000");
    EXPECT_EQ(scheduleRateText(dec("0")), "0.000");
}

TEST(RateChangeChartSeries, ThePaymentAndTheRateStepWhereTheRateChanges) {
    const SampleLoan shown = testing::shownLoan(kExample);
    const LoanChartSeries series =
        loanChartSeries(shown.mov, *shown.work, testing::fixedToday(), kToEight);
    ASSERT_TRUE(series.outcome.ok()) << series.outcome.reason();
    EXPECT_TRUE(series.rateChanges);
    ASSERT_EQ(series.regularPayment.size(), 360u);
    ASSERT_EQ(series.rate.size(), 360u);
    for (std::size_t k = 0; k < 360; ++k) {
        const bool changed = k >= 60;
        ASSERT_EQ(series.regularPayment[k].number, static_cast<int>(k) + 1);
        ASSERT_EQ(series.regularPayment[k].value.toFixed(2), changed ? "2154.63" : "1798.65") << k;
        ASSERT_EQ(scheduleRateText(series.rate[k].value), changed ? "8.000" : "6.000") << k;
    }
    EXPECT_EQ(series.regularPayment[60].date, day(2030, 1, 1));
    // Without an extra payment or an edit the plain schedule is the schedule itself, changes and
    // all: no second line.
    EXPECT_TRUE(series.plainBalance.empty());

    const LoanChartSeries fixed = loanChartSeries(shown.mov, *shown.work, testing::fixedToday());
    EXPECT_FALSE(fixed.rateChanges);
    EXPECT_EQ(fixed.regularPayment.back().value.toFixed(2), "1798.65");
}

// The plain schedule the chart sets against a loan with an extra payment keeps the loan's rate
// changes: it is the same loan without the extra payment.
TEST(RateChangeChartSeries, ThePlainScheduleKeepsTheRateChanges) {
    LoanEntry extra = kExample;
    extra.extra = "200";
    const SampleLoan withExtra = testing::shownLoan(extra);
    const LoanChartSeries series =
        loanChartSeries(withExtra.mov, *withExtra.work, testing::fixedToday(), kToEight);
    ASSERT_TRUE(series.outcome.ok()) << series.outcome.reason();
    const SampleLoan plain = testing::shownLoan(kExample);
    const LoanChartSeries plainSeries =
        loanChartSeries(plain.mov, *plain.work, testing::fixedToday(), kToEight);
    ASSERT_EQ(series.plainBalance.size(), plainSeries.balance.size());
    for (std::size_t n = 0; n < series.plainBalance.size(); ++n) {
        ASSERT_EQ(series.plainBalance[n].value, plainSeries.balance[n].value) << n;
    }
    // Owed after payment 61 on the plain schedule: what was owed at its start with a month's
    // interest at 8 %, less the recast 2,154.63.
    const ExampleFigures want = exampleFigures();
    std::string owed = grouped(want.owedExactly * (1.0L + 0.08L / 12.0L) - want.recast);
    std::erase(owed, ',');
    EXPECT_EQ(series.plainBalance[61].value.toFixed(2), owed);
}

TEST(RateChangeComparison, AFixedAndAnAdjustableLoanSideBySide) {
    const ExampleFigures want = exampleFigures();
    const SampleLoan fixedLoan = testing::shownLoan(kExample);
    const SampleLoan adjustable = testing::shownLoan(kExample);
    std::vector<ComparedLoan> loans{
        compareFigures(fixedLoan.mov, *fixedLoan.work, testing::fixedToday()),
        compareFigures(adjustable.mov, *adjustable.work, testing::fixedToday(), HomeValue(),
                       kToEight)};
    setDifferences(loans);
    ASSERT_TRUE(loans[1].outcome.ok()) << loans[1].outcome.reason();
    EXPECT_FALSE(loans[0].figures.rateChanges);
    EXPECT_TRUE(loans[1].figures.rateChanges);
    EXPECT_EQ(loans[1].figures.highestPaymentPeriod, 61);
    EXPECT_EQ(loans[1].figures.highestPaymentDate, day(2030, 1, 1));
    // The adjustable loan pays 60 x 1,798.65 and then 2,154.63 until its final payment: more
    // interest than the fixed loan's, by the 2 points on the balance after payment 60.
    EXPECT_GT(loans[1].againstFirst->totalInterest, Decimal());

    const std::vector<ComparisonRow> rows = comparisonRows(loans, TableStyle::shown);
    const auto rowOf = [&rows](const std::string& label) -> std::vector<std::string> {
        for (const ComparisonRow& row : rows) {
            if (row.label == label) {
                return row.cells;
            }
        }
        return {};
    };
    EXPECT_EQ(rowOf("Payment"), (std::vector<std::string>{"1,798.65", "1,798.65"}));
    EXPECT_EQ(rowOf("Highest payment"),
              (std::vector<std::string>{grouped(want.payment), grouped(want.recast)}));
    EXPECT_EQ(rowOf("Highest payment from"),
              (std::vector<std::string>{"1/01/2025 (payment 1)", "1/01/2030 (payment 61)"}));
    EXPECT_EQ(rowOf("Highest rate"), (std::vector<std::string>{"6 %", "8 %"}));

    const std::vector<std::string> csv = comparisonCsvLines(loans);
    EXPECT_NE(std::find(csv.begin(), csv.end(), "Highest payment,1798.65,2154.63"), csv.end());
    EXPECT_NE(
        std::find(csv.begin(), csv.end(), "Highest payment from (date),2025-01-01,2030-01-01"),
        csv.end());

    // Two fixed loans compare as they always did: no rows of rate changes.
    std::vector<ComparedLoan> fixedOnly{loans[0], loans[0]};
    setDifferences(fixedOnly);
    for (const ComparisonRow& row : comparisonRows(fixedOnly, TableStyle::data)) {
        EXPECT_FALSE(row.label.starts_with("Highest")) << row.label;
    }
}

} // namespace
} // namespace quillon
