// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule pass as its other callers use it: its own last period, no clearing of the
// balances, OLDPAYOFF and an unfound payoff left alone.
#include "core/calculate.hpp"
#include "core/schedule_pass.hpp"
#include "fixtures/loan_builder.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::dec;

class SchedulePass : public ::testing::Test {
protected:
    void SetUp() override {
        testing::fill(mov, {.term = 15});
        ASSERT_TRUE(calculate(mov, work, testing::fixedToday()).ok());
        ASSERT_EQ(work.noPayments, 180);
    }
    LoanRecord mov;
    WorkingStorage work;
};

// A monthly editor walks 360 periods whatever the term, over balances it did not clear.
TEST_F(SchedulePass, RunsToItsOwnLastPeriodWithoutClearing) {
    work.principalArray[400] = 123.0;
    mov.setPmtArrayUnits(250, 5);
    const LoanRecord calculated = mov;
    ASSERT_TRUE(schedulePass(mov, work, 360).ok());
    EXPECT_EQ(work.principalArray[400], 123.0);
    EXPECT_EQ(work.principalArray[361], 0.0);
    EXPECT_EQ(mov.payoffPeriod(), 180);
    // Past the payoff period the payments are cleared, as far as the pass goes.
    EXPECT_EQ(mov.pmtArrayUnits(250), 0);
    for (int k = 1; k <= 180; ++k) {
        ASSERT_EQ(mov.pmtArrayUnits(k), calculated.pmtArrayUnits(k)) << k;
    }
}

TEST_F(SchedulePass, LeavesOldPayoffAndAnUnfoundPayoff) {
    mov.setPmtArrayUnits(20, 0); // before OLDPAYOFF: stays, so period 180 no longer pays off
    work.oldPayoff = 180;
    mov.setPayoffPeriod(4321);
    ASSERT_TRUE(schedulePass(mov, work, 180).ok());
    EXPECT_EQ(mov.pmtArrayUnits(20), 0);
    EXPECT_EQ(mov.payoffPeriod(), 4321);
    EXPECT_EQ(work.oldPayoff, 180);
}

TEST_F(SchedulePass, ShortAndOverlongLastPeriods) {
    work.principalArray[1] = 5.0;
    work.principalArray[2] = 7.0;
    ASSERT_TRUE(schedulePass(mov, work, 1).ok());
    EXPECT_EQ(work.principalArray[1], 200000.0);
    EXPECT_EQ(work.principalArray[2], 7.0);
    // Beyond the period arrays the pass stops at 1560.
    ASSERT_TRUE(schedulePass(mov, work, 5000).ok());
    EXPECT_EQ(work.principalArray[1561], 0.0);
}

// The pass itself trusts its inputs; a final payment that cannot be stored is refused.
TEST_F(SchedulePass, RefusesAFinalPaymentBeyondItsField) {
    ASSERT_TRUE(mov.setAmount(dec("-5000000000")));
    EXPECT_EQ(schedulePass(mov, work, 180).reason(),
              "The final payment is too large: at most 9 digits before the decimal point.");
    EXPECT_EQ(mov.payoffPeriod(), 2);
}

TEST_F(SchedulePass, RefusesABalanceBeyondEveryDouble) {
    for (int k = 1; k <= 1560; ++k) {
        mov.setPmtArrayUnits(k, 0);
    }
    work.oldPayoff = 2000;
    work.interest = 10.0;
    EXPECT_EQ(schedulePass(mov, work, 1560).reason(),
              "The balance of the loan grows beyond any figure the program can hold.");
    EXPECT_TRUE(std::isinf(work.principalArray[1560]));
}

} // namespace
} // namespace quillon
