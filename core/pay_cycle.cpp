// SPDX-License-Identifier: GPL-3.0-or-later
// Pay cycle and compounding tables.
#include "core/pay_cycle.hpp"

#include "core/fixed_text.hpp"

#include <array>
#include <cstdint>

namespace quillon {

namespace {

// Resolves the pay cycle and compounding texts of a loan record into numbers by looking each one
// up in a small table. findPayCycle has to run first: findCompound may copy the payments per year
// it stores, and scheduledPeriodsPerYear reads the half-payment flags it sets. The results live in
// the record itself, so a changed text counts only once its lookup has run again.
struct PayCycleRow {
    const char* text;
    std::int16_t length;
    std::int16_t biweek;
    std::int16_t bimonth;
};

// Matched in this order; the first match wins.
constexpr std::array<PayCycleRow, 8> kPayCycles = {{
    {"Monthly", 12, 0, 0},
    {"Weekly", 52, 0, 0},
    {"Bi-Weekly", 26, 0, 0},
    {"Bi-Monthly", 24, 0, 0},
    {"Bi-Annual", 2, 0, 0},
    {"Annually", 1, 0, 0},
    {"Bi-Monthly: 1/2 monthly payment", 12, 0, 1},
    {"Bi-Weekly: 1/2 monthly payment", 12, 1, 0},
}};

struct CompoundRow {
    const char* text;
    std::int16_t review;
};

constexpr std::array<CompoundRow, 6> kCompounds = {{
    {"Monthly", 12},
    {"Weekly", 52},
    {"Bi-Weekly", 26},
    {"Bi-Monthly", 24},
    {"Bi-Annual", 2},
    {"Annually", 1},
}};

} // namespace

void findPayCycle(LoanRecord& mov) {
    // Cleared before the lookup, so that the fallback to "Monthly" leaves no half-payment flag of
    // an earlier cycle behind.
    mov.setBiweek(0);
    mov.setBimonth(0);
    const std::string cycle = mov.payCycle();
    for (const PayCycleRow& row : kPayCycles) {
        if (sameText(cycle, row.text)) {
            mov.setPaymentsPerYear(row.length);
            mov.setBiweek(row.biweek);
            mov.setBimonth(row.bimonth);
            return;
        }
    }
    mov.setPaymentsPerYear(12);
    mov.setPayCycle("Monthly");
}

bool compoundFollowsPayCycle(const LoanRecord& mov) {
    return sameText(mov.compound(), "Same as Payment Cycle");
}

void findCompound(LoanRecord& mov) {
    if (compoundFollowsPayCycle(mov)) {
        mov.setCompoundsPerYear(mov.paymentsPerYear());
        return;
    }
    const std::string compound = mov.compound();
    for (const CompoundRow& row : kCompounds) {
        if (sameText(compound, row.text)) {
            mov.setCompoundsPerYear(row.review);
            return;
        }
    }
    mov.setCompoundsPerYear(12);
}

int scheduledPeriodsPerYear(const LoanRecord& mov) {
    // Both half-payment cycles store 12 payments per year, so their flags are tested before that
    // number: "Bi-Weekly: 1/2 monthly payment" gives 26 here, not 12.
    if (mov.biweek() == 1) {
        return 26;
    }
    if (mov.bimonth() == 1) {
        return 24;
    }
    return mov.paymentsPerYear();
}

} // namespace quillon
