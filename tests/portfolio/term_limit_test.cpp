// SPDX-License-Identifier: GPL-3.0-or-later
// The term limit: years times payments per year of the pay cycle, at most 1560.
#include "portfolio/term_limit.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

LoanRecord loanPaid(const char* payCycle) {
    LoanRecord mov;
    mov.setPayCycle(payCycle);
    return mov;
}

TEST(TermLimit, TermsUpToTheLastPaymentThatFitsAreAccepted) {
    const struct {
        const char* payCycle;
        std::int64_t longest; // 1560 / scheduled payments a year
    } cases[] = {
        {"Monthly", 130},
        {"Weekly", 30},
        {"Bi-Weekly", 60},
        {"Bi-Monthly", 65},
        {"Bi-Annual", 780},
        {"Annually", 1560},
        {"Bi-Weekly: 1/2 monthly payment", 60}, // 26 half payments a year
        {"Bi-Monthly: 1/2 monthly payment", 65},
        {"", 130},       // resolved as monthly
        {"weekly", 130}, // not a cycle: monthly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payCycle);
        const LoanRecord mov = loanPaid(c.payCycle);
        EXPECT_EQ(termRefusal(c.longest, mov), "");
        EXPECT_NE(termRefusal(c.longest + 1, mov), "");
        EXPECT_EQ(termRefusal(0, mov), "");
    }
}

TEST(TermLimit, TheRefusalSaysWhatIsNeededAndWhatFits) {
    EXPECT_EQ(termRefusal(31, loanPaid("Weekly")),
              "A term of 31 years needs 1612 payments with the pay cycle Weekly (52 a year); a "
              "loan can have at most 1560 payments, that is 30 years with this pay cycle.");
}

TEST(TermLimit, TheLoanItselfIsNotResolved) {
    LoanRecord mov = loanPaid("weekly");
    const LoanRecord before = mov;
    (void)termRefusal(200, mov);
    EXPECT_EQ(mov, before);
}

} // namespace
} // namespace quillon
