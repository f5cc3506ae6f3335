// SPDX-License-Identifier: GPL-3.0-or-later
// The line under the payment of a loan whose rate changes: which change it names (the next after
// today, else the last one reached), the highest payment and when it starts, by month or by
// payment number, and nothing for a loan whose schedule reaches no change.
#include "core/calculate.hpp"
#include "fixtures/sample_loans.hpp"
#include "portfolio/rate_change_line.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::acceptedLoan;
using testing::day;
using testing::fixedToday;
using testing::LoanEntry;

RateChange at(std::int32_t period, std::int64_t thousandths) {
    AnnualRate rate;
    rate.setUnits(thousandths);
    return {.period = period, .date = 0, .rate = rate};
}

// 300,000 over 30 years at 6 %: 1,798.65 a month. At 8 % from payment 61 (owed 279,163.18):
// 2,154.63; at 4 % from payment 61 instead: 279,163.18 x (0.04/12) / (1 - (1 + 0.04/12)^-300) =
// 1,473.53. At 8 % from payment 13 (owed 296,315.98 after 12 payments at 6 %): 296,315.98 x
// (0.08/12) / (1 - (1 + 0.08/12)^-348) = 2,192.58. Each worked out apart in doubles: the annuity
// formula to the cent, the balance carried as B x 1.005 - 1,798.65.
TEST(RateChangeLine, NamesTheNextChangeAndTheHighestPayment) {
    // The fixed today is 15 June 2024: payment 30 of a loan first paid in January 2022.
    const LoanEntry dated{.amount = "300000", .rate = "6", .term = 30, .first = day(2022, 1, 1)};
    LoanEntry undated = dated;
    undated.first = 0;
    const struct {
        const char* what;
        LoanEntry loan;
        RateChanges changes;
        const char* line;
    } cases[] = {
        {"a rise ahead",
         dated,
         {at(61, 8'000)},
         "From 01/2027: 2,154.63 at 8.000 %; highest 2,154.63 from 01/2027"},
        {"a fall ahead: the highest is the first payment",
         dated,
         {at(61, 4'000)},
         "From 01/2027: 1,473.53 at 4.000 %; highest 1,798.65 from 01/2022"},
        {"a change already behind is the last reached",
         dated,
         {at(13, 8'000)},
         "From 01/2023: 2,192.58 at 8.000 %; highest 2,192.58 from 01/2023"},
        {"no first-payment date: by payment number",
         undated,
         {at(61, 8'000)},
         "From payment 61: 2,154.63 at 8.000 %; highest 2,154.63 from payment 61"},
        {"a change beyond the payoff", dated, {at(400, 8'000)}, ""},
        {"no change", dated, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto loan = acceptedLoan(c.loan);
        ASSERT_TRUE(calculate(loan.mov, *loan.work, fixedToday(), c.changes).ok());
        EXPECT_EQ(rateChangeLine(loan.mov, *loan.work), c.line);
    }
}

} // namespace
} // namespace quillon
