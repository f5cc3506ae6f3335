// SPDX-License-Identifier: GPL-3.0-or-later
// Pay cycle and compounding resolution: the two tables, exact matching, and the unknown text.
#include "core/pay_cycle.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(PayCycle, EveryTextOfTheTable) {
    struct Case {
        const char* cycle;
        int length;
        int biweek;
        int bimonth;
        int periodsPerYear;
        const char* afterwards;
    };
    const Case cases[] = {
        {"Monthly", 12, 0, 0, 12, "Monthly"},
        {"Weekly", 52, 0, 0, 52, "Weekly"},
        {"Bi-Weekly", 26, 0, 0, 26, "Bi-Weekly"},
        {"Bi-Monthly", 24, 0, 0, 24, "Bi-Monthly"},
        {"Bi-Annual", 2, 0, 0, 2, "Bi-Annual"},
        {"Annually", 1, 0, 0, 1, "Annually"},
        {"Bi-Monthly: 1/2 monthly payment", 12, 0, 1, 24, "Bi-Monthly: 1/2 monthly payment"},
        {"Bi-Weekly: 1/2 monthly payment", 12, 1, 0, 26, "Bi-Weekly: 1/2 monthly payment"},
        // Trailing blanks do not count; case and leading blanks do.
        {"Weekly   ", 52, 0, 0, 52, "Weekly"},
        {"", 12, 0, 0, 12, "Monthly"},
        {"weekly", 12, 0, 0, 12, "Monthly"},
        {" Weekly", 12, 0, 0, 12, "Monthly"},
        {"Bi-weekly", 12, 0, 0, 12, "Monthly"},
        {"Bi-Weekly: 1/2", 12, 0, 0, 12, "Monthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.cycle + "\"");
        LoanRecord mov;
        mov.setPayCycle(c.cycle);
        // Flags left over from another cycle must not survive.
        mov.setBiweek(1);
        mov.setBimonth(1);
        mov.setPaymentsPerYear(99);
        findPayCycle(mov);
        EXPECT_EQ(mov.paymentsPerYear(), c.length);
        EXPECT_EQ(mov.biweek(), c.biweek);
        EXPECT_EQ(mov.bimonth(), c.bimonth);
        EXPECT_EQ(scheduledPeriodsPerYear(mov), c.periodsPerYear);
        EXPECT_EQ(mov.payCycle(),
                  std::string(c.afterwards) + std::string(40 - std::strlen(c.afterwards), ' '));
    }
}

TEST(Compound, EveryTextOfTheTable) {
    struct Case {
        const char* compound;
        const char* cycle;
        int review;
    };
    const Case cases[] = {
        {"Monthly", "Weekly", 12},
        {"Weekly", "Monthly", 52},
        {"Bi-Weekly", "Monthly", 26},
        {"Bi-Monthly", "Monthly", 24},
        {"Bi-Annual", "Monthly", 2},
        {"Annually", "Monthly", 1},
        {"Same as Payment Cycle", "Weekly", 52},
        {"Same as Payment Cycle", "Bi-Annual", 2},
        {"Same as Payment Cycle", "Bi-Weekly: 1/2 monthly payment", 12},
        {"Same as Payment Cycle", "Bi-Monthly: 1/2 monthly payment", 12},
        {"", "Weekly", 12},
        {"monthly", "Weekly", 12},
        {"Daily", "Weekly", 12},
        {" Weekly", "Monthly", 12},
        {"Weekly  ", "Monthly", 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.compound + "\" with " + c.cycle);
        LoanRecord mov;
        mov.setPayCycle(c.cycle);
        mov.setCompound(c.compound);
        findPayCycle(mov);
        findCompound(mov);
        EXPECT_EQ(mov.compoundsPerYear(), c.review);
        // The compounding text itself is left as it was.
        EXPECT_EQ(mov.compound().substr(0, std::strlen(c.compound)), c.compound);
    }
}

// "Same as Payment Cycle" takes whatever MOV:LENGTH the last pay-cycle resolution left.
TEST(Compound, SameAsPaymentCycleUsesTheCurrentLength) {
    LoanRecord mov;
    mov.setPayCycle("Weekly");
    mov.setCompound("Same as Payment Cycle");
    findCompound(mov); // the pay cycle is not resolved yet: LENGTH is still 0
    EXPECT_EQ(mov.compoundsPerYear(), 0);
    findPayCycle(mov);
    findCompound(mov);
    EXPECT_EQ(mov.compoundsPerYear(), 52);
}

} // namespace
} // namespace quillon
