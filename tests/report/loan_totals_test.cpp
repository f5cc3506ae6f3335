// SPDX-License-Identifier: GPL-3.0-or-later
// The loan's totals against its amortization table, its savings against separate calculations
// and a hand replay, and the schedule's rows against the table's text.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "report/amortization.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace quillon {
namespace {

using testing::acceptedLoan;
using testing::day;
using testing::dec;
using testing::LoanEntry;
using testing::onCycle;
using testing::SampleLoan;

// The table's text for the loan (on copies), split into the whitespace-separated fields of
// each row; amounts lose their thousands commas, and "(12.34)" reads as -12.34.
struct TableText {
    // Fields of a row by index: 1 is the payment, 2 the interest, 3 the principal paid and 4 the
    // remaining principal; index 0 is read by no test here. They stay text so that they can be
    // compared with toFixed(2) digit for digit.
    std::vector<std::vector<std::string>> rows;
    std::string totalInterest;
};

// A failed table is recorded with EXPECT, so the calling test goes on with whatever lines there
// are. WorkingStorage is copied to the heap and not to the stack, as everywhere else in these
// tests.
TableText tableOf(const SampleLoan& loan, bool yearly) {
    LoanRecord mov = loan.mov;
    auto work = std::make_unique<WorkingStorage>(*loan.work);
    const AmortizationTable table = amortizationTable(mov, *work, testing::fixedToday(), yearly);
    EXPECT_TRUE(table.outcome.ok());
    TableText text;
    // The first three lines and the last two are not rows: a table of 17 lines gives rows for i
    // from 3 to 14, twelve in all. The bound is written as i + 2 because size() - 2 would wrap
    // round to a huge unsigned number for a table of fewer than two lines.
    for (std::size_t i = 3; i + 2 < table.lines.size(); ++i) {
        std::istringstream in(table.lines[i]);
        std::vector<std::string> fields;
        for (std::string field; in >> field;) {
            std::erase(field, ',');
            if (field.front() == '(') {
                // Takes the characters between the brackets: "(12.34)" has 7 characters, so 5 are
                // copied from index 1 on. The minus sign makes it the form that toFixed(2) is
                // compared with.
                field = std::string("-").append(field, 1, field.size() - 2);
            }
            fields.push_back(field);
        }
        text.rows.push_back(fields);
    }
    const std::string& last = table.lines.back();
    // Keeps what follows the first colon. Without a colon, find gives npos, and npos + 1 is 0, so
    // the whole line is kept and the comparison in the test shows it.
    std::string total = last.substr(last.find(':') + 1);
    std::erase(total, ',');
    std::erase(total, ' ');
    text.totalInterest = total;
    return text;
}

// Has to stay above kCases, which copies it: namespace-scope objects of one source file are
// initialised in the order they are defined.
const LoanEntry kGolden = testing::goldenLoan();

// Shared by the tests that must hold for every kind of loan: the pay cycles with and without an
// extra payment, a rate of zero and a term of zero. A case without an extra payment has to hold
// exactly "0", since the savings test compares that text and "0.00" would count as an extra.
const LoanEntry kCases[] = {
    kGolden,
    onCycle(kGolden, "Bi-Weekly: 1/2 monthly payment"),
    onCycle(kGolden, "Bi-Weekly: 1/2 monthly payment", "100"),
    onCycle(kGolden, "Bi-Monthly: 1/2 monthly payment"),
    onCycle(kGolden, "Weekly"),
    onCycle(kGolden, "Bi-Weekly", "25"),
    onCycle(kGolden, "Bi-Monthly"),
    onCycle(kGolden, "Bi-Annual"),
    onCycle(kGolden, "Annually", "1000"),
    onCycle(kGolden, "Monthly", "250"),
    LoanEntry{.amount = "1000", .rate = "0", .term = 2},
    LoanEntry{.amount = "50000", .rate = "9", .term = 0},
};

TEST(LoanTotals, AreTheFiguresOfTheAmortizationTable) {
    for (const LoanEntry& loan : kCases) {
        SCOPED_TRACE(loan.cycle + " extra " + loan.extra + " term " + std::to_string(loan.term));
        const SampleLoan s = acceptedLoan(loan);
        const LoanTotals totals = loanTotals(s.mov, *s.work, testing::fixedToday());
        ASSERT_TRUE(totals.outcome.ok()) << totals.outcome.reason();
        const TableText table = tableOf(s, false);
        EXPECT_EQ(totals.schedule.totalInterest.value().toFixed(2), table.totalInterest);
        // Adds up the payment column as printed, in exact decimals, so the total paid must equal
        // the sum of payments to the cent and not merely come near it.
        Decimal paid;
        for (const auto& row : table.rows) {
            paid = paid + dec(row.at(1));
        }
        EXPECT_EQ(totals.schedule.totalPaid.value(), paid);
        EXPECT_EQ(totals.schedule.noPayments, static_cast<std::int32_t>(table.rows.size()));
        // The table's text is not used for these two: the payment and the payoff date must be
        // those the accepted loan already holds in its working storage.
        EXPECT_EQ(totals.schedule.payment, s.work->payment);
        EXPECT_EQ(totals.schedule.payoffDate, s.work->payoffDate);
    }
}

// The loan has an extra payment so that its own schedule and the plain one without extras differ;
// figures of the plain schedule left behind in the working storage would then show up here.
TEST(LoanTotals, ChangeNothingOfTheLoanShown) {
    const SampleLoan s = acceptedLoan(onCycle(kGolden, "Monthly", "100"));
    const LoanRecord before = s.mov;
    // A deep copy taken before the call. A second pointer to the same storage would change along
    // with it, and the comparisons below would pass whatever happened.
    const auto workBefore = std::make_unique<WorkingStorage>(*s.work);
    (void)loanTotals(s.mov, *s.work, testing::fixedToday());
    EXPECT_TRUE(s.mov == before);
    EXPECT_EQ(s.work->principalArray[2], workBefore->principalArray[2]);
    EXPECT_EQ(s.work->oldPayoff, workBefore->oldPayoff);
    EXPECT_EQ(s.work->totalInterest, workBefore->totalInterest);
}

// Uses EXPECT and not ASSERT, so one run reports each figure that differs. A field added to
// ScheduleTotals needs a line here as well, or the comparison passes over it.
void expectSameSchedule(const ScheduleTotals& a, const ScheduleTotals& b) {
    EXPECT_EQ(a.payment, b.payment);
    EXPECT_EQ(a.totalInterest, b.totalInterest);
    EXPECT_EQ(a.totalPaid, b.totalPaid);
    EXPECT_EQ(a.noPayments, b.noPayments);
    EXPECT_EQ(a.payoffDate, b.payoffDate);
    EXPECT_EQ(a.lastPaymentDate, b.lastPaymentDate);
}

// Totals without their calendar years are the same totals, PMI end included, with none.
TEST(LoanTotals, LeavingOutTheCalendarYearsChangesNoOtherFigure) {
    HomeValue homeValue;
    ASSERT_TRUE(homeValue.store(dec("250000")));
    // Guards against an empty proof: if no case had calendar years to begin with, leaving them out
    // would trivially change nothing. One case with years is enough.
    bool someHaveYears = false;
    for (const LoanEntry& loan : kCases) {
        SCOPED_TRACE(loan.cycle + " extra " + loan.extra + " term " + std::to_string(loan.term));
        const SampleLoan s = acceptedLoan(loan);
        const LoanTotals full =
            calculatedLoanTotals(s.mov, *s.work, testing::fixedToday(), homeValue);
        const LoanTotals without = calculatedLoanTotals(
            s.mov, *s.work, testing::fixedToday(), homeValue, {}, CalendarYearFigures::leftOut);
        ASSERT_TRUE(full.outcome.ok()) << full.outcome.reason();
        ASSERT_TRUE(without.outcome.ok()) << without.outcome.reason();
        someHaveYears = someHaveYears || !full.calendarYears.empty();
        EXPECT_TRUE(without.calendarYears.empty());
        expectSameSchedule(full.schedule, without.schedule);
        expectSameSchedule(full.plain, without.plain);
        EXPECT_EQ(full.monthlyOutlay, without.monthlyOutlay);
        EXPECT_EQ(full.interestSaved, without.interestSaved);
        EXPECT_EQ(full.paymentsSaved, without.paymentsSaved);
        EXPECT_EQ(full.pmi.applies, without.pmi.applies);
        EXPECT_EQ(full.pmi.automaticEnd.period, without.pmi.automaticEnd.period);
        EXPECT_EQ(full.pmi.cancellation.period, without.pmi.cancellation.period);
        EXPECT_EQ(full.pmi.totalPmi, without.pmi.totalPmi);
        EXPECT_EQ(full.pmi.endedBeforeCurrentPeriod, without.pmi.endedBeforeCurrentPeriod);
    }
    EXPECT_TRUE(someHaveYears);
}

TEST(LoanTotals, SavingsAreTheDifferenceFromTheSameLoanWithoutExtras) {
    for (const LoanEntry& loan : kCases) {
        SCOPED_TRACE(loan.cycle + " extra " + loan.extra);
        const SampleLoan s = acceptedLoan(loan);
        // The same loan on the same cycle, accepted afresh with an extra of "0". Its schedule
        // comes from a calculation of its own, so it can vouch for the plain figures that
        // loanTotals works out beside the real ones. For cases that have no extra, both savings
        // come to zero.
        const SampleLoan without = acceptedLoan(onCycle(loan, loan.cycle, "0"));
        const LoanTotals totals = loanTotals(s.mov, *s.work, testing::fixedToday());
        const LoanTotals reference = loanTotals(without.mov, *without.work, testing::fixedToday());
        ASSERT_TRUE(totals.outcome.ok());
        EXPECT_EQ(totals.plain.totalInterest, reference.schedule.totalInterest);
        EXPECT_EQ(totals.plain.totalPaid, reference.schedule.totalPaid);
        EXPECT_EQ(totals.plain.noPayments, reference.schedule.noPayments);
        EXPECT_EQ(totals.plain.payment, reference.schedule.payment);
        EXPECT_EQ(totals.interestSaved.value(),
                  reference.schedule.totalInterest.value() - totals.schedule.totalInterest.value());
        EXPECT_EQ(totals.paymentsSaved, reference.schedule.noPayments - totals.schedule.noPayments);
        // Having savings follows from the extra payment alone in these cases, as none of them
        // carries a lump sum.
        EXPECT_EQ(totals.hasSavings(), loan.extra != "0");
    }
}

// Expected figures from a replay of the period rules by hand in Python (balance x 1.01 less the
// payment in binary floating point; each period's interest to 5 places and the running total to
// the cent; the final payment the balance owed at the start of its period): 10,000.00 at 12 %
// for a year, monthly, pays 888.49; plainly 661.86 interest over 12 payments (10,653.06 paid);
// with 5,000.00 paid in period 3, 365.03 over 8 payments (10,364.69); with 100.00 extra a
// month (988.49), 596.37 over 11 payments (10,589.33).
TEST(LoanTotals, ALumpSumAndAnExtraPaymentSaveWhatAHandReplayGives) {
    const LoanEntry loan{.amount = "10000", .rate = "12", .term = 1, .compound = "Monthly"};
    SampleLoan lump = acceptedLoan(loan);
    ASSERT_EQ(lump.work->payment.value(), dec("888.49"));
    // The lump sum is entered after the loan was accepted, so the working storage still holds the
    // schedule without it. calculate has to run again before loanTotals; the payment of 888.49 is
    // checked first, while the loan is still plain.
    ASSERT_TRUE(lump.mov.setPmtArray(3, dec("5000")));
    ASSERT_TRUE(calculate(lump.mov, *lump.work, testing::fixedToday()).ok());
    const LoanTotals lumpTotals = loanTotals(lump.mov, *lump.work, testing::fixedToday());
    EXPECT_EQ(lumpTotals.schedule.totalInterest.value(), dec("365.03"));
    EXPECT_EQ(lumpTotals.schedule.totalPaid.value(), dec("10364.69"));
    EXPECT_EQ(lumpTotals.schedule.noPayments, 8);
    EXPECT_EQ(lumpTotals.plain.totalInterest.value(), dec("661.86"));
    // Less than principal plus interest, because the final payment is the balance at the start of
    // its period: 10,661.86 less 10,653.06 is 8.80, the last period's interest of 1 % on about
    // 880.
    EXPECT_EQ(lumpTotals.plain.totalPaid.value(), dec("10653.06"));
    EXPECT_EQ(lumpTotals.plain.noPayments, 12);
    EXPECT_EQ(lumpTotals.interestSaved.value(), dec("296.83"));
    EXPECT_EQ(lumpTotals.paymentsSaved, 4);

    // No second calculate here: the extra is part of the entry, so accepting the loan already
    // takes it into account. The schedule's payment includes it, 888.49 + 100.00 = 988.49, and the
    // saving is 661.86 - 596.37 = 65.49.
    const SampleLoan extra = acceptedLoan(onCycle(loan, "Monthly", "100"));
    const LoanTotals extraTotals = loanTotals(extra.mov, *extra.work, testing::fixedToday());
    EXPECT_EQ(extraTotals.schedule.payment.value(), dec("988.49"));
    EXPECT_EQ(extraTotals.schedule.totalInterest.value(), dec("596.37"));
    EXPECT_EQ(extraTotals.schedule.totalPaid.value(), dec("10589.33"));
    EXPECT_EQ(extraTotals.interestSaved.value(), dec("65.49"));
    EXPECT_EQ(extraTotals.paymentsSaved, 1);
}

TEST(LoanTotals, MonthlyOutlayIsAYearsPaymentsOverTwelvePlusTheMonthlyEscrow) {
    struct Case {
        const char* cycle;
        const char* expected; // hand: payment x S / 12 + 80 + 2400 / 12 + 45, to the cent
    };
    // Payments: monthly 1,169.76; weekly 269.39 (x 52 / 12 = 1,167.356...); half-monthly
    // bi-weekly 584.88 (x 26 / 12 = 1,267.24); bi-annual 7,112.41 (x 2 / 12 = 1,185.4016...).
    for (const Case c :
         {Case{"Monthly", "1494.76"}, Case{"Weekly", "1492.36"},
          Case{"Bi-Weekly: 1/2 monthly payment", "1592.24"}, Case{"Bi-Annual", "1510.40"}}) {
        SCOPED_TRACE(c.cycle);
        LoanEntry loan = onCycle(kGolden, c.cycle);
        // Taxes are entered per year, PMI and insurance per month, so each cycle carries the same
        // escrow of 80 + 200 + 45 = 325. Weekly: 1,167.356 + 325 = 1,492.356, which reads
        // 1,492.36. No home value is passed, and the PMI counts in full.
        loan.pmi = "80";
        loan.taxes = "2400";
        loan.insurance = "45";
        const SampleLoan s = acceptedLoan(loan);
        const LoanTotals totals = loanTotals(s.mov, *s.work, testing::fixedToday());
        EXPECT_EQ(totals.monthlyOutlay.value().toFixed(2), c.expected)
            << "payment " << s.work->payment.value().toFixed(2);
    }
}

TEST(LoanTotals, PaymentsReadAsTheTimeTheySpan) {
    struct Case {
        std::int32_t payments;
        int perYear;
        const char* text;
    };
    // Part months are dropped: 3 payments at 24 a year are one and a half months and read "1
    // month", and 1 at 26 is "less than a month". Short weekly spans are told in weeks. The sign
    // is dropped too, so -14 reads like 14, and a count of one takes the singular.
    for (const Case c :
         {Case{27, 12, "2 years 3 months"}, Case{12, 12, "1 year"}, Case{1, 12, "1 month"},
          Case{70, 12, "5 years 10 months"}, Case{5, 52, "5 weeks"}, Case{1, 52, "1 week"},
          Case{26, 26, "1 year"}, Case{1, 26, "less than a month"}, Case{3, 24, "1 month"},
          Case{3, 2, "1 year 6 months"}, Case{-14, 12, "1 year 2 months"}}) {
        EXPECT_EQ(paymentsAsDuration(c.payments, c.perYear), c.text)
            << c.payments << " at " << c.perYear;
    }
}

TEST(ScheduleRows, AreTheRowsOfTheTableNumberForNumber) {
    for (const LoanEntry& loan : kCases) {
        for (const bool yearly : {false, true}) {
            SCOPED_TRACE(loan.cycle + " extra " + loan.extra + (yearly ? " yearly" : ""));
            const SampleLoan s = acceptedLoan(loan);
            const TableText table = tableOf(s, yearly);
            LoanRecord mov = s.mov;
            auto work = std::make_unique<WorkingStorage>(*s.work);
            // tableOf worked on copies of its own, so the table is made again on these, and
            // scheduleRows then reads the same record and storage that the table has run on.
            ASSERT_TRUE(amortizationTable(mov, *work, testing::fixedToday(), yearly).outcome.ok());
            const std::vector<ScheduleRow> rows = scheduleRows(mov, *work, yearly);
            // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
            ASSERT_EQ(rows.size(), table.rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto& text = table.rows[i];
                EXPECT_EQ(rows[i].number, static_cast<int>(i + 1));
                EXPECT_EQ(rows[i].payment.toFixed(2), text.at(1)) << "row " << i + 1;
                EXPECT_EQ(rows[i].interest.toFixed(2), text.at(2)) << "row " << i + 1;
                EXPECT_EQ(rows[i].principalPaid.toFixed(2), text.at(3)) << "row " << i + 1;
                EXPECT_EQ(rows[i].remainingPrincipal.toFixed(2), text.at(4)) << "row " << i + 1;
            }
            // The running interest of the last row must arrive at the total printed under the
            // table. The check for rows is needed because back() on an empty vector is undefined.
            if (!yearly && !rows.empty()) {
                EXPECT_EQ(rows.back().cumulativeInterest.toFixed(2), table.totalInterest);
            }
        }
    }
}

TEST(ScheduleRows, DatesFollowThePayCycle) {
    struct Case {
        const char* cycle;
        DateNumber first;
        // Counts from 1: payment 1 falls on the first date itself.
        int k;
        DateNumber expected;
    };
    const DateNumber first = day(2001, 3, 15);
    // Monthly payments after the first fall on the 1st, and half-monthly ones alternate between
    // the 1st and the 16th, whatever day the first one had. Weekly cycles count days: payment 27
    // of a bi-weekly loan is 26 x 14 = 364 days on. Half-yearly and yearly ones keep the day, cut
    // to the month's end, so 31 August leads to 28 February. A first date of 0 means no date and
    // gives 0.
    const Case cases[] = {
        {"Monthly", first, 1, first},
        {"Monthly", first, 2, day(2001, 4, 1)},
        {"Monthly", first, 11, day(2002, 1, 1)},
        {"Bi-Weekly: 1/2 monthly payment", first, 3, day(2001, 4, 12)},
        {"Weekly", first, 2, day(2001, 3, 22)},
        {"Bi-Weekly", first, 27, day(2002, 3, 14)},
        {"Bi-Monthly", first, 2, day(2001, 4, 1)},
        {"Bi-Monthly", first, 3, day(2001, 4, 16)},
        {"Bi-Monthly: 1/2 monthly payment", day(2001, 3, 1), 2, day(2001, 3, 16)},
        {"Bi-Monthly", day(2001, 3, 16), 2, day(2001, 4, 1)},
        {"Bi-Annual", first, 2, day(2001, 9, 15)},
        {"Bi-Annual", day(2000, 8, 31), 2, day(2001, 2, 28)},
        {"Annually", day(2000, 2, 29), 2, day(2001, 2, 28)},
        {"Annually", first, 31, day(2031, 3, 15)},
        {"Monthly", 0, 2, 0},
        {"Weekly", 0, 1, 0},
    };
    for (const Case& c : cases) {
        LoanRecord mov;
        // Filling the record is enough: the date depends on the cycle and the first date, and no
        // calculation has to come before it.
        testing::fill(mov, LoanEntry{.cycle = c.cycle, .first = c.first});
        EXPECT_EQ(paymentDate(mov, c.k), c.expected) << c.cycle << " payment " << c.k;
    }
}

TEST(ScheduleRows, CsvHasAHeaderAndPlainFigures) {
    ScheduleRow row;
    row.number = 7;
    row.date = day(2001, 9, 1);
    row.payment = dec("1169.76");
    row.interest = dec("990.48");
    // Written "-12.50": amounts get two decimals and a minus sign, while the rate keeps its three.
    // Thousands commas would split a figure into two columns.
    row.principalPaid = dec("-12.5");
    row.remainingPrincipal = dec("186264.79");
    row.cumulativeInterest = dec("6941.04");
    row.rate = dec("6.375");
    row.regularPayment = dec("1169.76");
    ScheduleRow undated = row;
    // A missing date leaves its field empty but keeps the comma, so the later columns stay in
    // place.
    undated.date = 0;
    EXPECT_EQ(
        scheduleCsvLines({row, undated}, false),
        (std::vector<std::string>{"Number,Date,Payment,Interest,Principal Paid,Remaining Principal,"
                                  "Cumulative Interest,Rate,Regular Payment",
                                  "7,2001-09-01,1169.76,990.48,-12.50,186264.79,6941.04,6.375,"
                                  "1169.76",
                                  "7,,1169.76,990.48,-12.50,186264.79,6941.04,6.375,1169.76"}));
    // The header comes even without rows, which is what makes front() valid here; the yearly form
    // names its first column Year instead of Number.
    EXPECT_EQ(scheduleCsvLines({}, true).front().substr(0, 10), "Year,Date,");
}

} // namespace
} // namespace quillon
