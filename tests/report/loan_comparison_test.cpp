// SPDX-License-Identifier: GPL-3.0-or-later
// Loans side by side: the figures are the loan's own totals, the differences the subtraction,
// and the table's texts and CSV what a reader of them expects.
#include "core/calculate.hpp"
#include "core/pictures.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/comparison_table.hpp"
#include "report/csv_field.hpp"
#include "report/loan_comparison.hpp"
#include "report/loan_totals.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::LoanEntry;
using testing::SampleLoan;

// The loan shown under `name`, refused or not, as the compare window takes it.
SampleLoan shownAs(LoanEntry loan, const std::string& name) {
    loan.title = name;
    return testing::shownLoan(loan);
}

ComparedLoan compared(const LoanEntry& loan, const std::string& name) {
    const SampleLoan s = shownAs(loan, name);
    return compareFigures(s.mov, *s.work, testing::fixedToday());
}

const LoanEntry k30{.amount = "187500", .rate = "6.375", .term = 30, .first = day(2001, 3, 15)};
const LoanEntry k15{.amount = "187500", .rate = "5.875", .term = 15, .first = day(2001, 3, 15)};
const LoanEntry kBiWeekly{.amount = "187500",
                          .rate = "6.375",
                          .term = 30,
                          .cycle = "Bi-Weekly: 1/2 monthly payment",
                          .extra = "100",
                          .first = day(2001, 3, 15),
                          .taxes = "2400"};
const LoanEntry kRefused{.term = 31, .cycle = "Weekly"};

TEST(LoanComparison, FiguresAreTheLoansOwnTotals) {
    struct Case {
        LoanEntry loan;
        // The last line of `quillon-cli amortize --format csv` for the loan: its table ends
        // there, while the 365-day estimate (PAYOFFDATE) says 2031-03-08, 2016-03-10 and
        // 2021-06-02.
        DateNumber lastPayment;
        int periodsPerYear;
    };
    for (const Case& want : {Case{k30, day(2031, 2, 1), 12}, Case{k15, day(2016, 2, 1), 12},
                             Case{kBiWeekly, day(2021, 4, 29), 26}}) {
        const LoanEntry& loan = want.loan;
        SCOPED_TRACE(loan.cycle + " " + loan.rate);
        SampleLoan s = shownAs(loan, "Loan");
        const ComparedLoan c = compareFigures(s.mov, *s.work, testing::fixedToday());
        ASSERT_TRUE(c.outcome.ok()) << c.outcome.reason();
        ASSERT_TRUE(calculate(s.mov, *s.work, testing::fixedToday()).ok());
        const LoanTotals totals = loanTotals(s.mov, *s.work, testing::fixedToday());
        EXPECT_EQ(c.figures.name, "Loan");
        EXPECT_EQ(c.figures.amount, dec(loan.amount));
        EXPECT_EQ(c.figures.rate, dec(loan.rate));
        EXPECT_EQ(c.figures.term, loan.term);
        EXPECT_EQ(c.figures.payCycle, loan.cycle);
        EXPECT_EQ(c.figures.extraPayment, dec(loan.extra));
        EXPECT_EQ(c.figures.payment, s.work->payment.value());
        EXPECT_NE(s.work->payoffDate, want.lastPayment);
        EXPECT_EQ(c.figures.paidOff, want.lastPayment);
        EXPECT_EQ(c.figures.periodsPerYear, want.periodsPerYear);
        EXPECT_EQ(c.figures.monthlyOutlay, totals.monthlyOutlay.value());
        EXPECT_EQ(c.figures.noPayments, totals.schedule.noPayments);
        EXPECT_EQ(c.figures.totalInterest, totals.schedule.totalInterest.value());
        EXPECT_EQ(c.figures.totalPaid, totals.schedule.totalPaid.value());
    }
}

TEST(LoanComparison, DifferencesAreEachLoanLessTheFirst) {
    std::vector<ComparedLoan> loans = {compared(k30, "30"), compared(k15, "15"),
                                       compared(kBiWeekly, "bi-weekly"),
                                       compared(kRefused, "too long")};
    setDifferences(loans);
    EXPECT_FALSE(loans[0].againstFirst);
    for (std::size_t n : {1u, 2u}) {
        ASSERT_TRUE(loans[n].againstFirst);
        const LoanDifference& d = *loans[n].againstFirst;
        const LoanFigures& a = loans[0].figures;
        const LoanFigures& b = loans[n].figures;
        EXPECT_EQ(d.totalInterest + a.totalInterest, b.totalInterest);
        EXPECT_EQ(d.totalPaid + a.totalPaid, b.totalPaid);
        EXPECT_EQ(d.monthlyOutlay + a.monthlyOutlay, b.monthlyOutlay);
        ASSERT_TRUE(d.payoffDays);
        EXPECT_EQ(*d.payoffDays + a.paidOff, b.paidOff);
    }
    // The 15-year loan costs less interest and ends sooner: 180 payments and as many months.
    EXPECT_TRUE(loans[1].againstFirst->totalInterest.isNegative());
    EXPECT_LT(*loans[1].againstFirst->payoffDays, 0);
    EXPECT_EQ(loans[1].againstFirst->payments, -180);
    EXPECT_EQ(loans[1].againstFirst->payoffMonths, -180);
    EXPECT_EQ(loans[1].againstFirst->payoffTimeSign, -1);
    // 526 half-monthly payments every two weeks, 26 a year, against 360 monthly ones: counts of
    // different cycles do not compare; the time does, 526 x 12 / 26 = 242.77 months against 360,
    // 117 whole months shorter.
    EXPECT_EQ(loans[2].figures.noPayments, 526);
    EXPECT_FALSE(loans[2].againstFirst->payments);
    EXPECT_EQ(loans[2].againstFirst->payoffMonths, -117);
    EXPECT_EQ(loans[2].againstFirst->payoffTimeSign, -1);
    EXPECT_FALSE(loans[3].outcome.ok());
    EXPECT_FALSE(loans[3].againstFirst);

    // Nothing is set against a first loan that is refused.
    std::vector<ComparedLoan> refusedFirst = {compared(kRefused, "too long"), compared(k30, "30")};
    setDifferences(refusedFirst);
    EXPECT_FALSE(refusedFirst[1].againstFirst);
}

std::string cell(const std::vector<ComparisonRow>& rows, const std::string& label, int loan) {
    for (const ComparisonRow& row : rows) {
        if (row.label == label) {
            return row.cells.at(static_cast<std::size_t>(loan));
        }
    }
    ADD_FAILURE() << "no row " << label;
    return {};
}

TEST(ComparisonTable, ShowsFiguresAndDifferencesInWords) {
    std::vector<ComparedLoan> loans = {compared(k30, "30"), compared(k15, "15"),
                                       compared(k30, "30 again"), compared(kRefused, "too long")};
    setDifferences(loans);
    const auto rows = comparisonRows(loans, TableStyle::shown);
    EXPECT_EQ(cell(rows, "Loan", 1), "15");
    EXPECT_EQ(cell(rows, "Amount", 0), "187,500.00");
    EXPECT_EQ(cell(rows, "Interest rate", 1), "5.875 %");
    EXPECT_EQ(cell(rows, "Term", 1), "15 years");
    EXPECT_EQ(cell(rows, "Payment", 0), "1,169.76");
    EXPECT_EQ(cell(rows, "Total interest", 0), "233,609.35"); // the golden table's last line
    EXPECT_EQ(cell(rows, "Number of payments", 0), "360");
    const Decimal less = loans[0].figures.totalInterest - loans[1].figures.totalInterest;
    std::string grouped = formatDecimal(less, "n15.2");
    grouped.erase(0, grouped.find_first_not_of(' '));
    EXPECT_EQ(cell(rows, "Interest against the first", 1), grouped + " less");
    EXPECT_NE(grouped.find(','), std::string::npos);
    EXPECT_EQ(cell(rows, "Interest against the first", 2), "the same");
    EXPECT_EQ(cell(rows, "Payments against the first", 1), "180 fewer");
    // Paid off on the last payment's date, which the table and its CSV end on: 180 monthly
    // payments on the first of the month are exactly 15 calendar years.
    EXPECT_EQ(cell(rows, "Paid off", 0), "2/01/2031");
    EXPECT_EQ(cell(rows, "Paid off", 1), "2/01/2016");
    EXPECT_EQ(cell(rows, "Paid off against the first", 1), "15 years earlier");
    EXPECT_EQ(cell(rows, "Paid off against the first", 2), "the same day");
    // Loans of one cycle compare by the count: no row of times.
    for (const ComparisonRow& row : rows) {
        EXPECT_EQ(row.label.find("Time to pay off"), std::string::npos);
    }
    EXPECT_EQ(cell(rows, "Interest against the first", 0), "");
    // The refused loan keeps its fields and its reason, and shows no figures.
    EXPECT_EQ(cell(rows, "Term", 3), "31 years");
    EXPECT_NE(cell(rows, "Refused", 3).find("1560"), std::string::npos);
    EXPECT_EQ(cell(rows, "Refused", 0), "");
    EXPECT_EQ(cell(rows, "Payment", 3), "");
    EXPECT_EQ(cell(rows, "Interest against the first", 3), "");
}

TEST(ComparisonTable, DataRowsArePlainNumbers) {
    std::vector<ComparedLoan> loans = {compared(k30, "30"), compared(k15, "15")};
    setDifferences(loans);
    const auto rows = comparisonRows(loans, TableStyle::data);
    EXPECT_EQ(cell(rows, "Amount", 0), "187500.00");
    EXPECT_EQ(cell(rows, "Interest rate", 0), "6.375");
    EXPECT_EQ(cell(rows, "Term", 0), "30");
    EXPECT_EQ(cell(rows, "Paid off", 0).size(), 10u); // an ISO date
    EXPECT_EQ(cell(rows, "Payments against the first", 1), "-180");
    EXPECT_EQ(cell(rows, "Interest against the first", 1),
              (loans[1].figures.totalInterest - loans[0].figures.totalInterest).toFixed(2));
    EXPECT_EQ(cell(rows, "Paid off", 0), "2031-02-01");
    EXPECT_EQ(cell(rows, "Paid off against the first (days)", 1),
              std::to_string(day(2016, 2, 1) - day(2031, 2, 1)));
    EXPECT_EQ(cell(rows, "Time to pay off against the first (months)", 1), "-180");
}

// A loan without a first payment date has no paid-off date: the window says so, the data
// leaves the cell empty, and no days are set against it.
TEST(ComparisonTable, ALoanWithoutDatesIsPaidOffOnNoDate) {
    LoanEntry undated = k15;
    undated.first = 0;
    std::vector<ComparedLoan> loans = {compared(k30, "30"), compared(undated, "undated")};
    setDifferences(loans);
    ASSERT_TRUE(loans[1].outcome.ok()) << loans[1].outcome.reason();
    EXPECT_EQ(loans[1].figures.paidOff, 0);
    ASSERT_TRUE(loans[1].againstFirst);
    EXPECT_FALSE(loans[1].againstFirst->payoffDays);
    EXPECT_EQ(loans[1].againstFirst->payments, -180);
    const auto shown = comparisonRows(loans, TableStyle::shown);
    EXPECT_EQ(cell(shown, "Paid off", 1), "no date");
    EXPECT_EQ(cell(shown, "Paid off against the first", 1), "");
    const auto data = comparisonRows(loans, TableStyle::data);
    EXPECT_EQ(cell(data, "Paid off", 1), "");
    EXPECT_EQ(cell(data, "Paid off", 0), "2031-02-01");
}

// A 30-year loan paid every two weeks makes 780 payments where a 15-year monthly one makes
// 180: the window sets the times against each other, 30 years against 15, not the counts; the
// data keeps the count where the cycles have as many payments a year. The rates lose their
// trailing zeros, the point with them.
TEST(ComparisonTable, LoansOfDifferentCyclesCompareTheTimeToPayOff) {
    LoanEntry biWeekly = k30;
    biWeekly.cycle = "Bi-Weekly";
    biWeekly.rate = "7";
    LoanEntry k15AtHalf = k15;
    k15AtHalf.rate = "6.50";
    std::vector<ComparedLoan> loans = {compared(k15AtHalf, "15"), compared(biWeekly, "bi-weekly"),
                                       compared(k30, "30")};
    setDifferences(loans);
    ASSERT_EQ(loans[1].figures.noPayments, 780);
    ASSERT_EQ(loans[0].figures.noPayments, 180);
    const auto shown = comparisonRows(loans, TableStyle::shown);
    EXPECT_EQ(cell(shown, "Interest rate", 0), "6.5 %");
    EXPECT_EQ(cell(shown, "Interest rate", 1), "7 %");
    EXPECT_EQ(cell(shown, "Time to pay off against the first", 1), "15 years longer");
    EXPECT_EQ(cell(shown, "Time to pay off against the first", 2), "15 years longer");
    EXPECT_EQ(cell(shown, "Time to pay off against the first", 0), "");
    for (const ComparisonRow& row : shown) {
        EXPECT_NE(row.label, "Payments against the first");
    }
    const auto data = comparisonRows(loans, TableStyle::data);
    EXPECT_EQ(cell(data, "Interest rate", 0), "6.5");
    EXPECT_EQ(cell(data, "Interest rate", 1), "7");
    EXPECT_EQ(cell(data, "Payments against the first", 1), "");
    EXPECT_EQ(cell(data, "Payments against the first", 2), "180");
    EXPECT_EQ(cell(data, "Time to pay off against the first (months)", 1), "180");
    EXPECT_EQ(cell(data, "Time to pay off against the first (months)", 2), "180");
}

// The time the payments take, payments / periods a year, set against the first's in whole
// months, with a word for less than a month.
TEST(ComparisonTable, TimeToPayOffInWholeMonths) {
    struct Case {
        std::int32_t firstPayments;
        int firstPerYear;
        std::int32_t payments;
        int perYear;
        std::int32_t months;
        const char* shown;
    };
    const auto loan = [](std::int32_t payments, int perYear) {
        ComparedLoan l;
        l.figures.noPayments = payments;
        l.figures.periodsPerYear = perYear;
        return l;
    };
    for (const Case c : {
             Case{180, 12, 780, 26, 180, "15 years longer"},
             Case{360, 12, 1560, 52, 0, "the same"},
             // 1558 weeks are 359.54 months.
             Case{360, 12, 1558, 52, 0, "less than a month shorter"},
             Case{1558, 52, 360, 12, 0, "less than a month longer"},
             // 290 payments twice a month are 145 months.
             Case{360, 12, 290, 24, -215, "17 years 11 months shorter"},
             Case{12, 12, 1, 1, 0, "the same"},
             Case{3, 2, 14, 12, -4, "4 months shorter"},
             Case{10, 1, 265, 26, 2, "2 months longer"},
         }) {
        SCOPED_TRACE(c.shown);
        std::vector<ComparedLoan> loans = {loan(c.firstPayments, c.firstPerYear),
                                           loan(c.payments, c.perYear)};
        setDifferences(loans);
        ASSERT_TRUE(loans[1].againstFirst);
        EXPECT_EQ(loans[1].againstFirst->payoffMonths, c.months);
        EXPECT_FALSE(loans[1].againstFirst->payments);
        EXPECT_EQ(
            cell(comparisonRows(loans, TableStyle::shown), "Time to pay off against the first", 1),
            c.shown);
    }
    // One cycle: the count, and the time beside it in the data.
    std::vector<ComparedLoan> same = {loan(360, 12), loan(361, 12)};
    setDifferences(same);
    EXPECT_EQ(same[1].againstFirst->payments, 1);
    EXPECT_EQ(same[1].againstFirst->payoffMonths, 1);
    EXPECT_EQ(cell(comparisonRows(same, TableStyle::shown), "Payments against the first", 1),
              "1 more");
}

TEST(StoredRateText, DropsTrailingZerosAndABarePoint) {
    struct Case {
        const char* rate;
        const char* text;
    };
    for (const Case c : {Case{"7", "7"}, Case{"7.0", "7"}, Case{"6.375", "6.375"},
                         Case{"6.50", "6.5"}, Case{"10", "10"}, Case{"0", "0"},
                         Case{"0.0000000001", "0.0000000001"}, Case{"100.25", "100.25"}}) {
        EXPECT_EQ(storedRateText(dec(c.rate)), c.text) << c.rate;
    }
}

TEST(ComparisonTable, CsvQuotesNamesThatNeedIt) {
    std::vector<ComparedLoan> loans = {compared(k30, "House, \"big\""),
                                       compared(k15, "Maison \xC3\xA9t\xC3\xA9")};
    setDifferences(loans);
    const std::vector<std::string> lines = comparisonCsvLines(loans);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Loan,\"House, \"\"big\"\"\",Maison \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(lines[1], "Amount,187500.00,187500.00");
    EXPECT_EQ(lines.back(),
              "Paid off against the first (days),," +
                  std::to_string(loans[1].figures.paidOff - loans[0].figures.paidOff));
}

// Names a spreadsheet would run as formulas are exported as text; the figures beside them,
// negative ones included, stay numbers.
TEST(ComparisonTable, CsvKeepsNamesFromBeingReadAsFormulas) {
    struct Case {
        const char* name;
        const char* field;
    };
    const Case cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+SUM(A1)", "'+SUM(A1)"},
        {"-2+3", "'-2+3"},
        {"@IMPORT", "'@IMPORT"},
        {"\tTab first", "'\tTab first"},
        {"\rReturn first", "\"'\rReturn first\""}, // a CR is quoted as well
        {"=1,2", "\"'=1,2\""},
        {"Plain = fine", "Plain = fine"},
        {"'quoted already", "'quoted already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ComparedLoan> loans = {compared(k30, c.name), compared(k15, "15")};
        setDifferences(loans);
        const std::vector<std::string> lines = comparisonCsvLines(loans);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string("Loan,") + c.field + ",15");
        const auto line = [&lines](const std::string& label) {
            for (const std::string& l : lines) {
                if (l.starts_with(label + ",")) {
                    return l;
                }
            }
            return std::string("<no line ") + label + ">";
        };
        const ComparedLoan& second = loans[1];
        EXPECT_EQ(line("Interest against the first"),
                  "Interest against the first,," + second.againstFirst->totalInterest.toFixed(2));
        EXPECT_EQ(line("Payments against the first"), "Payments against the first,,-180");
        EXPECT_TRUE(second.againstFirst->totalInterest.isNegative());
    }
}

TEST(CsvField, QuotesOnlyWhatRfc4180Needs) {
    struct Case {
        const char* text;
        const char* field;
    };
    for (const Case c :
         {Case{"plain", "plain"}, Case{"", ""}, Case{"a,b", "\"a,b\""},
          Case{"say \"hi\"", "\"say \"\"hi\"\"\""}, Case{"two\nlines", "\"two\nlines\""},
          Case{"cr\rhere", "\"cr\rhere\""}, Case{"  blanks  ", "  blanks  "}}) {
        EXPECT_EQ(csvField(c.text), c.field);
        EXPECT_EQ(csvFigure(c.text), c.field);
    }
    EXPECT_EQ(csvLine({"a", "b,c", ""}), "a,\"b,c\",");
    // Text that begins as a formula does is marked as text; a figure is left a number.
    for (const Case c :
         {Case{"-12.50", "'-12.50"}, Case{"+1", "'+1"}, Case{"=A1", "'=A1"}, Case{"@A1", "'@A1"},
          Case{"\tx", "'\tx"}, Case{"\rx", "\"'\rx\""}, Case{"a-b", "a-b"}}) {
        EXPECT_EQ(csvField(c.text), c.field);
    }
    EXPECT_EQ(csvFigure("-12.50"), "-12.50");
    EXPECT_EQ(csvLine({"-1", "=2,3"}), "'-1,\"'=2,3\"");
}

TEST(CalendarSpan, CountsWholeMonthsThenDays) {
    struct Case {
        DateNumber from;
        DateNumber to;
        const char* text;
    };
    for (const Case c : {Case{day(2001, 3, 15), day(2016, 3, 15), "15 years"},
                         Case{day(2016, 3, 15), day(2001, 3, 15), "15 years"},
                         Case{day(2001, 3, 15), day(2003, 6, 14), "2 years 2 months"},
                         Case{day(2001, 3, 15), day(2003, 6, 15), "2 years 3 months"},
                         Case{day(2001, 3, 15), day(2001, 4, 15), "1 month"},
                         Case{day(2001, 3, 15), day(2001, 4, 14), "30 days"},
                         Case{day(2001, 3, 15), day(2001, 3, 16), "1 day"},
                         Case{day(2001, 3, 15), day(2001, 3, 15), "the same day"}}) {
        EXPECT_EQ(calendarSpan(c.from, c.to), c.text);
    }
}

} // namespace
} // namespace quillon
