// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization tables of three loans against golden files, byte for byte. The golden files
// were checked by tests/report/golden/independent_check.py, a separate implementation that
// recomputes them and checks their figures against the closed-form annuity and their sums;
// this test also checks the payment and the year sums from the files' own text.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::LoanEntry;

std::string golden(const char* name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const LoanEntry kLoan = testing::goldenLoan();

std::string tableBytes(const LoanEntry& loan, bool yearly) {
    testing::SampleLoan shown = testing::acceptedLoan(loan);
    const AmortizationTable table =
        amortizationTable(shown.mov, *shown.work, testing::fixedToday(), yearly);
    EXPECT_TRUE(table.outcome.ok());
    std::string bytes;
    for (const std::string& line : table.lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return {lines.begin() + 3, lines.end() - 2};
}

// A shown amount back as a decimal: "  1,169.76" -> 1169.76.
Decimal amountIn(const std::string& row, int end, int width) {
    std::string text =
        row.substr(static_cast<std::size_t>(end - width), static_cast<std::size_t>(width));
    std::erase(text, ',');
    std::erase(text, ' ');
    return dec(text);
}

TEST(AmortizationGolden, TablesMatchByteForByte) {
    struct Case {
        const char* file;
        LoanEntry loan;
        bool yearly;
    };
    LoanEntry halfBiWeekly = kLoan;
    halfBiWeekly.cycle = "Bi-Weekly: 1/2 monthly payment";
    const Case cases[] = {
        {"monthly_by_date.txt", kLoan, false},
        {"monthly_yearly.txt", kLoan, true},
        {"half_biweekly_by_number.txt", halfBiWeekly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string expected = golden(c.file);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(tableBytes(c.loan, c.yearly), expected);
    }
}

// 187,500 at 6.375 % for 360 months: A i / (1 - (1 + i)^-360) = 1169.75606... (50-digit
// decimal arithmetic), here in long double.
TEST(AmortizationGolden, PaymentIsTheClosedFormAnnuity) {
    const long double i = 0.06375L / 12.0L;
    const long double exact = 187500.0L * i / (1.0L - std::pow(1.0L + i, -360.0L));
    EXPECT_NEAR(static_cast<double>(exact), 1169.75606, 0.00001);
    const auto monthly = rowsOf(golden("monthly_by_date.txt"));
    EXPECT_EQ(amountIn(monthly.front(), 19, 13), dec("1169.76"));
    const auto half = rowsOf(golden("half_biweekly_by_number.txt"));
    EXPECT_EQ(amountIn(half.front(), 19, 13), dec("584.88")); // 1169.76 / 2
}

TEST(AmortizationGolden, YearsSumTheirMonths) {
    const auto monthly = rowsOf(golden("monthly_by_date.txt"));
    const auto yearly = rowsOf(golden("monthly_yearly.txt"));
    ASSERT_EQ(monthly.size(), 360u);
    ASSERT_EQ(yearly.size(), 30u);
    for (std::size_t y = 0; y < 30; ++y) {
        SCOPED_TRACE(y + 1);
        Decimal payments;
        for (std::size_t m = 12 * y; m < 12 * y + 12; ++m) {
            payments = payments + amountIn(monthly[m], 19, 13);
        }
        EXPECT_EQ(amountIn(yearly[y], 19, 13), payments);
        EXPECT_EQ(amountIn(yearly[y], 70, 15), amountIn(monthly[12 * y + 11], 66, 15));
    }
}

} // namespace
} // namespace quillon
