// SPDX-License-Identifier: GPL-3.0-or-later
// Refinancing against a replay worked apart from the code: a short Python walk of the schedule
// as the calculation defines it (balance x (1 + rate / 1200) - payment, the final payment the
// balance owed without its period's interest, every payment to the cent), whose figures are
// quoted with each case. The replay:
//
//   def schedule(A, rate, n, extra=0, edits={}):
//       i = rate / 1200; p = round_half_up(A * i / (1 - (1 + i) ** -n)) + extra; b = A
//       for k in 1 .. n:
//           if k > 1 and p > b: pay round_half_up(b); stop
//           m = edits.get(k, p); pay m; b = b * (1 + i) - m
//
// The old loan's payments after the refinance date are set against the new loan's payment by
// payment (both monthly, on the same days), and the break-even is the first new payment at which
// the sum of the differences reaches the costs paid in cash.
#include "core/calculate.hpp"
#include "fixtures/loan_builder.hpp"
#include "report/refinance.hpp"
#include "report/schedule_rows.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace quillon {
namespace {

using testing::day;
using testing::dec;
using testing::LoanEntry;

struct Expected {
    const char* owed;
    std::int32_t made;
    const char* oldPayment;
    const char* newPayment;
    std::int32_t oldPaymentsLeft;
    const char* oldInterest;
    const char* newInterest;
    const char* oldTotalPaid;
    const char* newTotalPaid;
    // 0: never.
    std::int32_t breakEven;
    const char* saved;
};

struct Case {
    const char* name;
    LoanEntry loan;
    // A payment typed into the old loan's table: period and amount (period 0: none).
    int editedPeriod;
    const char* editedAmount;
    DateNumber date;
    const char* rate;
    int term;
    const char* costs;
    Expected expected;
};

LoanEntry monthly(const char* amount, const char* rate, DateNumber first, const char* extra = "0") {
    return {.amount = amount,
            .rate = rate,
            .term = 30,
            .compound = "Monthly",
            .extra = extra,
            .first = first};
}

// The loan as the main window shows it: calculated once, then any typed payment put in.
struct ShownLoan {
    std::unique_ptr<LoanRecord> mov = std::make_unique<LoanRecord>();
    std::unique_ptr<WorkingStorage> work = std::make_unique<WorkingStorage>();
};

ShownLoan shown(const LoanEntry& entry, int editedPeriod = 0, const char* editedAmount = "0") {
    ShownLoan loan;
    testing::fill(*loan.mov, entry);
    EXPECT_TRUE(calculate(*loan.mov, *loan.work, testing::fixedToday()).ok());
    if (editedPeriod != 0) {
        EXPECT_TRUE(loan.mov->setPmtArray(editedPeriod, dec(editedAmount)));
    }
    return loan;
}

RefinanceTerms termsOf(DateNumber date, const char* rate, int term, const char* costs) {
    RefinanceTerms terms;
    terms.date = date;
    terms.annualRate = dec(rate);
    terms.termYears = term;
    terms.compounding = "Monthly";
    terms.closingCosts = dec(costs);
    return terms;
}

TEST(Refinance, FiguresFromTheDateAgreeWithTheReplay) {
    const Case cases[] = {
        // The example's 30-year loan (320,000 at 6.75 % from 2024-03-01) on 2027-01-01 at 5.5 %:
        // saving 2075.51 - 1756.60 = 318.91 a month, 3000 / 318.91 = 9.4, so the 10th payment.
        {"example loan, 30 years at 5.5 %",
         monthly("320000", "6.75", day(2024, 3, 1)),
         0,
         "0",
         day(2027, 1, 1),
         "5.5",
         30,
         "3000",
         {"309375.34", 35, "2075.51", "1756.60", 325, "365158.32", "322991.88", "674533.66",
          "635367.22", 10, "3189.10"}},
        // The same at 15 years: the payment rises to 2527.85, nothing is ever saved.
        {"a shorter term that raises the payment",
         monthly("320000", "6.75", day(2024, 3, 1)),
         0,
         "0",
         day(2027, 1, 1),
         "5.5",
         15,
         "3000",
         {"309375.34", 35, "2075.51", "2527.85", 325, "365158.32", "145627.44", "674533.66",
          "458002.78", 0, ""}},
        // A lump sum of 20,000 typed as payment 13 of 200,000 at 6 % from 2020-01-01.
        {"a lump sum",
         monthly("200000", "6", day(2020, 1, 1)),
         13,
         "20000",
         day(2022, 1, 1),
         "5",
         30,
         "2500",
         {"174751.58", 25, "1199.10", "938.10", 262, "138860.40", "162964.06", "313611.98",
          "340215.64", 10, "2610.00"}},
        // 200 a month paid beyond the regular 1199.10.
        {"an extra payment",
         monthly("200000", "6", day(2020, 1, 1), "200"),
         0,
         "0",
         day(2022, 1, 1),
         "5",
         30,
         "2500",
         {"189400.26", 25, "1399.10", "1016.74", 227, "127494.88", "176623.21", "316895.14",
          "368523.47", 7, "2676.52"}},
        // Ten years left stretched over thirty: the payment halves and breaks even at once, but
        // the interest triples.
        {"a longer term that lowers the payment",
         monthly("200000", "6", day(2000, 1, 1)),
         0,
         "0",
         day(2019, 12, 1),
         "5.5",
         30,
         "2000",
         {"108007.66", 240, "1199.10", "613.26", 120, "35879.42", "112759.15", "143887.08",
          "222766.81", 4, "2343.36"}},
        // A year left: 3.11 a month saved never covers 3,000 before the old loan ends.
        {"never within the old loan's last year",
         monthly("200000", "6", day(2000, 1, 1)),
         0,
         "0",
         day(2028, 12, 1),
         "5.5",
         1,
         "3000",
         {"13933.26", 348, "1199.10", "1195.99", 12, "451.02", "413.12", "14384.28", "17346.38", 0,
          ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownLoan loan = shown(c.loan, c.editedPeriod, c.editedAmount);
        const Refinance refinance = refinanceLoan(*loan.mov, *loan.work, testing::fixedToday(),
                                                  termsOf(c.date, c.rate, c.term, c.costs));
        ASSERT_TRUE(refinance.outcome.ok()) << refinance.outcome.reason();
        const Expected& e = c.expected;
        EXPECT_EQ(refinance.owed.toFixed(2), e.owed);
        EXPECT_EQ(refinance.newAmount.toFixed(2), e.owed);
        EXPECT_EQ(refinance.oldPaymentsMade, e.made);
        EXPECT_EQ(refinance.costsInCash.toFixed(2), dec(c.costs).toFixed(2));
        EXPECT_EQ(refinance.oldLoan.payment.toFixed(2), e.oldPayment);
        EXPECT_EQ(refinance.newLoan.payment.toFixed(2), e.newPayment);
        EXPECT_EQ(refinance.oldLoan.payments, e.oldPaymentsLeft);
        EXPECT_EQ(refinance.newLoan.payments, c.term * 12);
        EXPECT_EQ(refinance.oldLoan.interest.toFixed(2), e.oldInterest);
        EXPECT_EQ(refinance.newLoan.interest.toFixed(2), e.newInterest);
        EXPECT_EQ(refinance.oldLoan.totalPaid.toFixed(2), e.oldTotalPaid);
        EXPECT_EQ(refinance.newLoan.totalPaid.toFixed(2), e.newTotalPaid);
        if (e.breakEven == 0) {
            EXPECT_FALSE(refinance.breakEven.has_value());
        } else {
            ASSERT_TRUE(refinance.breakEven.has_value());
            EXPECT_EQ(refinance.breakEven->payment, e.breakEven);
            EXPECT_EQ(refinance.breakEven->saved.toFixed(2), e.saved);
            // Monthly, the new loan's payment n falls n months after the date.
            EXPECT_EQ(refinance.breakEven->date, paymentDate(refinance.newLoanRecord, e.breakEven));
        }
        // The new loan pays from one month after the date.
        EXPECT_EQ(refinance.newLoanRecord.firstPaymentDate(),
                  day(year(c.date) + (month(c.date) == 12 ? 1 : 0), month(c.date) % 12 + 1, 1));
        // Nothing of the loan shown changed.
        EXPECT_EQ(loan.mov->pmtArray(13).toFixed(2), c.editedPeriod == 13
                                                         ? std::string("20000.00")
                                                         : loan.work->payment.value().toFixed(2));
    }
}

TEST(Refinance, TheCumulativeCostOfTheNewLoanFallsToTheOldOneAtTheBreakEven) {
    const ShownLoan loan = shown(monthly("320000", "6.75", day(2024, 3, 1)));
    const Refinance refinance = refinanceLoan(*loan.mov, *loan.work, testing::fixedToday(),
                                              termsOf(day(2027, 1, 1), "5.5", 30, "3000"));
    ASSERT_TRUE(refinance.outcome.ok());
    ASSERT_TRUE(refinance.breakEven.has_value());
    ASSERT_FALSE(refinance.cumulativeCost.empty());
    EXPECT_EQ(refinance.cumulativeCost.front().date, day(2027, 1, 1));
    EXPECT_EQ(refinance.cumulativeCost.front().newLoan.toFixed(2), "3000.00");
    for (const CumulativeCost& point : refinance.cumulativeCost) {
        if (point.date < refinance.breakEven->date) {
            EXPECT_GT(point.newLoan, point.oldLoan) << point.date;
        } else if (point.date == refinance.breakEven->date) {
            EXPECT_LE(point.newLoan, point.oldLoan);
        }
    }
    EXPECT_EQ(refinance.cumulativeCost.back().oldLoan.toFixed(2), "674533.66");
    EXPECT_EQ(refinance.cumulativeCost.back().newLoan.toFixed(2), "635367.22");
}

TEST(Refinance, FinancedCostsAndPointsAreAddedToTheNewAmount) {
    // Owed 309,375.34, closing costs 3,000 and 1 point financed: the new amount is
    // 312,375.34 / 0.99 = 315,530.6465 -> 315,530.65, of which the points are 3,155.31 (1 % of
    // it, to the cent). Nothing is paid in cash, so the break-even is the first lower payment;
    // both costs are finance charges: 315,530.65 - 6,155.31 = 309,375.34 financed.
    const ShownLoan loan = shown(monthly("320000", "6.75", day(2024, 3, 1)));
    RefinanceTerms terms = termsOf(day(2027, 1, 1), "5.5", 30, "3000");
    terms.pointsPercent = dec("1");
    terms.costsFinanced = true;
    const Refinance financed = refinanceLoan(*loan.mov, *loan.work, testing::fixedToday(), terms);
    ASSERT_TRUE(financed.outcome.ok()) << financed.outcome.reason();
    EXPECT_EQ(financed.newAmount.toFixed(2), "315530.65");
    EXPECT_EQ(financed.points.toFixed(2), "3155.31");
    EXPECT_EQ(financed.costsFinanced.toFixed(2), "6155.31");
    EXPECT_EQ(financed.costsInCash.toFixed(2), "0.00");
    EXPECT_EQ(financed.amountFinanced.toFixed(2), "309375.34");
    ASSERT_TRUE(financed.breakEven.has_value());
    EXPECT_EQ(financed.breakEven->payment, 1);
    // The same in cash: points of 1 % of 309,375.34 = 3,093.75, so 6,093.75 paid at closing;
    // the closing costs outside the APR leave only the points as finance charges.
    terms.costsFinanced = false;
    terms.closingCostsAreFinanceCharges = false;
    terms.cashOut = dec("10000");
    const Refinance inCash = refinanceLoan(*loan.mov, *loan.work, testing::fixedToday(), terms);
    ASSERT_TRUE(inCash.outcome.ok());
    EXPECT_EQ(inCash.newAmount.toFixed(2), "319375.34");
    EXPECT_EQ(inCash.points.toFixed(2), "3193.75");
    EXPECT_EQ(inCash.costsInCash.toFixed(2), "6193.75");
    EXPECT_EQ(inCash.amountFinanced.toFixed(2), "316181.59");
}

TEST(Refinance, WhatCannotBeRefinancedIsRefusedWithASentence) {
    const ShownLoan loan = shown(monthly("200000", "6", day(2000, 1, 1)));
    const auto refusal = [&](const RefinanceTerms& terms, const LoanRecord& mov) {
        const Refinance refinance = refinanceLoan(mov, *loan.work, testing::fixedToday(), terms);
        EXPECT_FALSE(refinance.outcome.ok());
        return refinance.outcome.ok() ? std::string() : refinance.outcome.reason();
    };
    EXPECT_EQ(refusal(termsOf(day(2030, 1, 1), "5", 30, "0"), *loan.mov),
              "The loan is paid off by 2029-12-01: nothing is left to refinance.");
    RefinanceTerms points = termsOf(day(2010, 1, 1), "5", 30, "0");
    points.pointsPercent = dec("100");
    EXPECT_NE(refusal(points, *loan.mov).find("points"), std::string::npos);
    EXPECT_NE(refusal(termsOf(day(2010, 1, 1), "-1", 30, "0"), *loan.mov).find("rate"),
              std::string::npos);
    EXPECT_NE(refusal(termsOf(day(2010, 1, 1), "5", 0, "0"), *loan.mov).find("term"),
              std::string::npos);
    EXPECT_NE(refusal(termsOf(day(2010, 1, 1), "5", 200, "0"), *loan.mov).find("1560"),
              std::string::npos);
    EXPECT_NE(refusal(termsOf(0, "5", 30, "0"), *loan.mov).find("date"), std::string::npos);
    LoanRecord undated = *loan.mov;
    undated.setFirstPaymentDate(0);
    EXPECT_NE(refusal(termsOf(day(2010, 1, 1), "5", 30, "0"), undated).find("first payment"),
              std::string::npos);
}

TEST(Refinance, TheProposedDateIsTheNextPaymentAfterTodayAndTheNameCarriesTheDate) {
    // Today is 2024-06-15 in the tests: the next payment of a loan paid on the 1st is July's.
    const ShownLoan loan = shown(monthly("200000", "6", day(2020, 1, 1)));
    EXPECT_EQ(proposedRefinanceDate(*loan.mov, *loan.work, testing::fixedToday()), day(2024, 7, 1));
    const ShownLoan paidOff = shown(monthly("200000", "6", day(1980, 1, 1)));
    EXPECT_EQ(proposedRefinanceDate(*paidOff.mov, *paidOff.work, testing::fixedToday()),
              day(2024, 6, 15));
    EXPECT_EQ(refinancedLoanName("House   ", day(2027, 1, 1)), "House refinanced 2027-01-01");
    const std::string longName(150, 'x');
    const std::string cut = refinancedLoanName(longName, day(2027, 1, 1));
    EXPECT_EQ(cut.size(), 150U);
    EXPECT_EQ(cut.substr(cut.size() - 22), " refinanced 2027-01-01");
    // A character of two bytes cut in two goes whole.
    const std::string accented = std::string(127, 'x') + "\xc3\xa9" + "yy";
    EXPECT_EQ(refinancedLoanName(accented, day(2027, 1, 1)),
              std::string(127, 'x') + " refinanced 2027-01-01");
}

} // namespace
} // namespace quillon
