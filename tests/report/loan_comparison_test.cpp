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
    for (const LoanEntry& loan : {k30, k15, kBiWeekly}) {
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
        EXPECT_EQ(c.figures.payoffDate, s.work->payoffDate);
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
        EXPECT_EQ(d.payments + a.noPayments, b.noPayments);
        ASSERT_TRUE(d.payoffDays);
        EXPECT_EQ(*d.payoffDays + a.payoffDate, b.payoffDate);
    }
    // The 15-year loan costs less interest and ends sooner.
    EXPECT_TRUE(loans[1].againstFirst->totalInterest.isNegative());
    EXPECT_LT(*loans[1].againstFirst->payoffDays, 0);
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
    // The paid-off dates count 365 / 12 days a period: 180 periods are 15 x 365 days, which
    // the leap days make a little less than 15 calendar years.
    EXPECT_EQ(loans[0].figures.payoffDate - loans[1].figures.payoffDate, 15 * 365);
    EXPECT_EQ(cell(rows, "Paid off against the first", 1), "14 years 11 months earlier");
    EXPECT_EQ(cell(rows, "Paid off against the first", 2), "the same day");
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
    EXPECT_EQ(cell(rows, "Paid off against the first (days)", 1),
              std::to_string(loans[1].figures.payoffDate - loans[0].figures.payoffDate));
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
                  std::to_string(loans[1].figures.payoffDate - loans[0].figures.payoffDate));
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
