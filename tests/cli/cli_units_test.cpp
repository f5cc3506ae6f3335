// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's units: filling the working record from the LOAN options, ISO dates, and the JSON
// of a calculation.
#include "cli/calc_json.hpp"
#include "cli/compare_json.hpp"
#include "cli/loan_options.hpp"
#include "core/calculate.hpp"
#include "core/iso_date.hpp"
#include "report/loan_comparison.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

namespace quillon::cli {
namespace {

// Checks the path from LOAN options, given as text, to the JSON the tool prints, calling the units
// directly instead of starting a process. Options go through fillLoan or loadLoan into a
// LoanRecord and its WorkingStorage; the calculation works on that pair, and calcJson or
// compareJson writes the result, which is parsed back and compared. Fixed clocks stand in for the
// current date, so expected figures do not change from day to day. Expected decimals are built
// with dec, which dereferences the parse result unchecked and so must be given a valid number.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// The smallest loan the tests start from: amount, rate and term only. A test sets further options
// on its own copy, so whatever it does not set stays absent.
LoanOptions plainLoan() {
    LoanOptions options;
    options.amount = "187500.25";
    options.rate = "6.375";
    options.term = "30";
    return options;
}

TEST(FillLoan, EachOptionLandsInItsField) {
    LoanOptions options = plainLoan();
    options.cycle = "Weekly";
    options.compound = "Same as Payment Cycle";
    options.extra = "125.50";
    options.first = "2001-03-15";
    options.pmi = "40";
    options.taxes = "1800.06";
    options.insurance = "55.5";
    options.name = "Lake house";
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    // Whatever the record and the storage held before is cleared first.
    mov->setTodayIndex(99);
    ASSERT_TRUE(mov->setPmtArray(3, dec("5")));
    work->oldPayoff = 77;
    // fillLoan returns the text of a problem, or nothing when the record was filled, so false
    // means success.
    ASSERT_FALSE(fillLoan(options, *mov, *work));
    EXPECT_EQ(mov->amount(), dec("187500.25"));
    EXPECT_EQ(mov->annualRate(), dec("6.375"));
    EXPECT_EQ(mov->termYears(), 30);
    // Text fields keep a fixed width and are padded with spaces: 6 letters and 34 spaces make the
    // 40 of the pay cycle, and below 21 and 9 make the 30 of the compounding.
    EXPECT_EQ(mov->payCycle(), "Weekly" + std::string(34, ' '));
    EXPECT_EQ(mov->compound(), "Same as Payment Cycle" + std::string(9, ' '));
    EXPECT_EQ(mov->extraPayment(), dec("125.5"));
    EXPECT_EQ(mov->firstPaymentDate(), date(3, 15, 2001, 2001));
    EXPECT_EQ(mov->pmi(), dec("40"));
    EXPECT_EQ(mov->taxes(), dec("1800.06"));
    EXPECT_EQ(mov->insurance(), dec("55.5"));
    EXPECT_EQ(mov->title().substr(0, 11), "Lake house ");
    // Resolved in this order: the pay cycle, then the compounding that follows it.
    EXPECT_EQ(mov->paymentsPerYear(), 52);
    // Follows from the pay cycle just resolved: weekly gives 52 payments, and compounding the same
    // way gives 52 as well.
    EXPECT_EQ(mov->compoundsPerYear(), 52);
    EXPECT_EQ(mov->todayIndex(), 0);
    EXPECT_EQ(mov->pmtArray(3), Decimal());
    EXPECT_EQ(work->oldPayoff, 0);
}

TEST(FillLoan, AbsentOptionsLeaveBlanksAndZeros) {
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    ASSERT_FALSE(fillLoan(plainLoan(), *mov, *work));
    EXPECT_EQ(mov->payCycle(), "Monthly" + std::string(33, ' ')); // blank, resolved
    // Unlike the pay cycle, a blank compounding stays blank in the record; only the count derived
    // from it is set, to the 12 of monthly payments.
    EXPECT_EQ(mov->compound(), std::string(30, ' '));
    EXPECT_EQ(mov->compoundsPerYear(), 12);
    // 0 stands for no date; isoDate has no text for it either.
    EXPECT_EQ(mov->firstPaymentDate(), 0);
    EXPECT_EQ(mov->extraPayment(), Decimal());
    EXPECT_EQ(mov->title(), std::string(150, ' '));
    // An amount with more places is rounded half up to the field's places.
    LoanOptions options = plainLoan();
    // Exactly halfway between two cents, which tells rounding half up, to 1000.01, from rounding
    // half to even or cutting off, both 1000.00. The record is filled a second time without being
    // cleared here.
    options.amount = "1000.005";
    ASSERT_FALSE(fillLoan(options, *mov, *work));
    EXPECT_EQ(mov->amount(), dec("1000.01"));
}

TEST(FillLoan, ProblemsNameTheirOption) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(LoanOptions&);
        const char* problem;
    };
    // The size cases sit just past their limits where the limit is a count: 6 digits against 5 for
    // the rate, 10 against 9 for the PMI, 41 and 31 characters against 40 and 30. The messages are
    // compared in full, so a change of wording must be made here too.
    const Case cases[] = {
        {[](LoanOptions& o) { o.amount = ""; }, "--amount: \"\" is not a number."},
        {[](LoanOptions& o) { o.amount = " 5"; }, "--amount: \" 5\" is not a number."},
        {[](LoanOptions& o) { o.rate = "1e5"; }, "--rate: \"1e5\" is not a number."},
        {[](LoanOptions& o) { o.rate = "100000"; },
         "--rate 100000: too large for the interest rate (at most 5 digits before the decimal "
         "point)."},
        {[](LoanOptions& o) { o.term = "thirty"; },
         "--term: \"thirty\" is not a whole number of years."},
        {[](LoanOptions& o) { o.term = "30.0"; },
         "--term: \"30.0\" is not a whole number of years."},
        {[](LoanOptions& o) { o.term = "40000"; },
         "--term 40000: too large for the term (at most 32767 years)."},
        {[](LoanOptions& o) { o.pmi = "1000000000"; },
         "--pmi 1000000000: too large for the PMI (at most 9 digits before the decimal point)."},
        {[](LoanOptions& o) { o.taxes = "x"; }, "--taxes: \"x\" is not a number."},
        {[](LoanOptions& o) { o.insurance = "-"; }, "--insurance: \"-\" is not a number."},
        {[](LoanOptions& o) { o.first = "2001-3-15"; },
         "--first: \"2001-3-15\" is not a date (YYYY-MM-DD)."},
        {[](LoanOptions& o) { o.cycle = std::string(41, 'W'); },
         "--cycle is longer than the 40 characters of the pay cycle."},
        {[](LoanOptions& o) { o.compound = std::string(31, 'W'); },
         "--compound is longer than the 30 characters of the compounding."},
    };
    for (const Case& c : cases) {
        // Starting from a valid loan each time leaves one thing wrong, so the problem reported can
        // only be that of the changed option.
        LoanOptions options = plainLoan();
        c.change(options);
        auto mov = std::make_unique<LoanRecord>();
        auto work = std::make_unique<WorkingStorage>();
        const auto problem = fillLoan(options, *mov, *work);
        ASSERT_TRUE(problem) << c.problem;
        EXPECT_EQ(*problem, c.problem);
    }
}

TEST(IsoDate, ReadAndWritten) {
    // 4 is the number of the earliest date accepted; the day before it heads the refused list
    // below.
    EXPECT_EQ(parseIsoDate("1801-01-01"), 4);
    EXPECT_EQ(parseIsoDate("9999-12-31"), kLastDateNumber);
    EXPECT_EQ(parseIsoDate("2000-02-29"), date(2, 29, 2000, 2000));
    // Refused for the calendar (29 February in a common year, month 13 or 00, day 00), for a year
    // before 1801, or for the form: a missing zero, another order or separator, no separators,
    // nothing at all, a trailing space.
    for (const char* bad :
         {"1800-12-31", "2001-02-29", "2001-13-01", "2001-00-10", "2001-01-00", "2001-1-01",
          "01-01-2001", "2001/01/01", "20010101", "", "0099-01-01", "2001-01-01 "}) {
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
    }
    EXPECT_EQ(isoDate(4), "1801-01-01");
    EXPECT_EQ(isoDate(date(3, 8, 2031, 2031)), "2031-03-08");
    EXPECT_FALSE(isoDate(0));
    EXPECT_FALSE(isoDate(kLastDateNumber + 1));
    // Steps of 1009 days sample the whole range of dates in a short time; writing a date and
    // reading it back must give the same number.
    for (DateNumber d = 4; d <= kLastDateNumber; d += 1009) {
        ASSERT_EQ(parseIsoDate(*isoDate(d)), d);
    }
}

TEST(CalcJson, NumbersReadBackExactly) {
    for (const double value :
         {0.0053125000000000533, 187500.0, 0.1, 1.0 / 3.0, 1e-300, 123456789.12345678, -2.5}) {
        const std::string text = roundTripNumber(value);
        // 17 significant digits are enough to tell any two doubles apart, so exact equality is
        // right here, both for the C library's reader and for the JSON parser.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        EXPECT_EQ(nlohmann::json::parse(text).get<double>(), value) << text;
    }
    // The price of exactness is that 0.1 shows its binary error, while a whole number gets neither
    // a decimal point nor trailing zeros.
    EXPECT_EQ(roundTripNumber(0.1), "0.10000000000000001");
    EXPECT_EQ(roundTripNumber(187500.0), "187500");
}

// The text is printf's %.17g, byte for byte, whatever the magnitude: balances, rates, exponents
// both ways, subnormals, negative zero; infinities and NaN are null.
TEST(CalcJson, NumbersAreWrittenAsPrintfWritesThem) {
    // Picked around the places where %.17g changes form: 1e16 is written out in digits but 1e17 as
    // 1e+17, and 1e-4 is plain where 1e-5 has an exponent. The extremes are the smallest
    // subnormal, the smallest normal and the largest finite double.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e-5,
                                  1e-4,
                                  9.999999999999999e16,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  199714.99999999997,
                                  0.0054166666666666669};
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other values in another one.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int n = 0; n < 20000; ++n) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(n % 2 == 0 ? value : -value);
    }
    for (const double value : values) {
        // The longest text has 24 characters, as in -1.7976931348623157e+308, so 40 leaves room
        // for the terminating zero.
        std::array<char, 40> expected{};
        std::snprintf(expected.data(), expected.size(), "%.17g", value);
        ASSERT_EQ(roundTripNumber(value), expected.data());
    }
    for (const double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        // JSON has no way to write infinities or NaN as numbers.
        EXPECT_EQ(roundTripNumber(value), "null");
    }
}

// What calc prints for the loan of `options`, read back as JSON.
void calcJsonOf(const LoanOptions& options, nlohmann::json& json) {
    // The result goes out through a reference because the fatal ASSERT macros need a function
    // returning void. They leave only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    ASSERT_FALSE(fillLoan(options, *mov, *work));
    const FixedClock clock(LocalDateTime{2024, 6, 15});
    // Must come before the totals and the JSON, which are taken from the record and storage it
    // works on.
    ASSERT_TRUE(calculate(*mov, *work, clock).ok());
    json = nlohmann::json::parse(calcJson(*mov, *work, loanTotals(*mov, *work, clock), clock));
}

TEST(CalcJson, ATermOfZeroHasEmptyArraysAndNoDate) {
    LoanOptions options = plainLoan();
    options.term = "0";
    nlohmann::json json;
    ASSERT_NO_FATAL_FAILURE(calcJsonOf(options, json));
    EXPECT_EQ(json["payment"], "0.00");
    EXPECT_EQ(json["remainingPrincipal"], "0.000");
    // A loan without payments has no payoff: the number stays 0 and its text is null rather than a
    // made-up date.
    EXPECT_EQ(json["payoffDateNumber"], 0);
    EXPECT_TRUE(json["payoffDate"].is_null());
    EXPECT_EQ(json["payments"], nlohmann::json::array());
    EXPECT_EQ(json["principal"], nlohmann::json::array());
}

TEST(CalcJson, TextsAreQuotedAsJson) {
    LoanOptions options = plainLoan();
    options.cycle = "Bi-Weekly: 1/2 monthly payment";
    nlohmann::json json;
    ASSERT_NO_FATAL_FAILURE(calcJsonOf(options, json));
    // The 30 characters come back without the spaces that pad the field to 40.
    EXPECT_EQ(json["payCycle"], "Bi-Weekly: 1/2 monthly payment");
    EXPECT_EQ(json["biweek"], 1);
    EXPECT_EQ(json["bimonth"], 0);
    // Half the monthly payment of about 1169.76, paid 26 times a year, which gives 30 * 26 = 780
    // payments.
    EXPECT_EQ(json["payment"], "584.88");
    EXPECT_EQ(json["noPayments"], 780);
    EXPECT_EQ(json["payments"].size(), 780u);
}

// 300,000 over 30 years at 6 % beside the same loan changed to 8 % at payment 61, whose
// payment is recast to 2,154.63 there (recomputed in tests/report/rate_change_schedule_test.cpp).
TEST(CompareJson, AFixedAndAnAdjustableLoanSayWhereTheirPaymentIsHighest) {
    const FixedClock today(LocalDateTime{2024, 6, 15, 12});
    LoanOptions options;
    options.amount = "300000";
    options.rate = "6";
    options.term = "30";
    options.first = "2025-01-01";
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    HomeValue homeValue;
    RateSchedule stored;
    ASSERT_FALSE(loadLoan(options, *mov, *work, homeValue, stored).has_value());
    // The change is placed by payment number, so its date is left at 0.
    RateChange change{.period = 61, .date = 0, .rate = {}};
    ASSERT_TRUE(change.rate.store(dec("8")));
    // Both entries come from the same loan, the second with the change added, so a difference
    // between them is due to the change alone.
    std::vector<ComparedLoan> loans{compareFigures(*mov, *work, today),
                                    compareFigures(*mov, *work, today, homeValue, {change})};
    // Runs once the list is complete, since it compares the loans with one another, and before the
    // JSON is written from them.
    setDifferences(loans);
    const nlohmann::json parsed = nlohmann::json::parse(compareJson(loans));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["rateChanges"], false);
    EXPECT_EQ(parsed[0]["highestRate"], "6");
    EXPECT_EQ(parsed[0]["highestPayment"], "1798.65");
    // With a level payment the highest is reached at once, so the first period is the one named.
    EXPECT_EQ(parsed[0]["highestPaymentPeriod"], 1);
    EXPECT_EQ(parsed[0]["highestPaymentDate"], "2025-01-01");
    EXPECT_EQ(parsed[1]["rateChanges"], true);
    // The payment is still the one the loan starts with. The recast one, which spreads the balance
    // left after 60 payments over the remaining 300 at 8 %, appears only as the highest.
    EXPECT_EQ(parsed[1]["payment"], "1798.65");
    EXPECT_EQ(parsed[1]["highestRate"], "8");
    EXPECT_EQ(parsed[1]["highestPayment"], "2154.63");
    EXPECT_EQ(parsed[1]["highestPaymentPeriod"], 61);
    // Payment 61 falls 60 months after the first one on 2025-01-01.
    EXPECT_EQ(parsed[1]["highestPaymentDate"], "2030-01-01");
}

} // namespace
} // namespace quillon::cli
