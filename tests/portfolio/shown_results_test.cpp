// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's results show, and the line under them, for each combination of a
// refused calculation, a missing first-payment date and inputs changed since.
#include "portfolio/shown_results.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(ShownResults, TheLineSaysTheFirstOfRefusalMissingDateAndStaleMark) {
    // A date number of 0 stands for no date, so the cases need one that is not 0.
    const DateNumber aDate = 80000;
    // The flags and the note are expected separately because they follow different dates.
    // withoutDate goes by the date the loan was calculated with, the missing-date note by the date
    // it has now. A date taken out since is therefore stale with withoutDate false, yet gets
    // kNoDateNote; one typed in since has withoutDate true, yet gets kStaleNote.
    const struct {
        const char* name;
        bool refused;
        DateNumber calculatedDate;
        DateNumber dateNow;
        bool rateChanged;
        bool withoutDate;
        bool stale;
        std::string note;
    } cases[] = {
        {"current", false, aDate, aDate, false, false, false, ""},
        {"rate changed", false, aDate, aDate, true, false, true, kStaleNote},
        {"calculated without a date", false, 0, 0, false, true, false, kNoDateNote},
        {"date taken out since", false, aDate, 0, false, false, true, kNoDateNote},
        {"date typed in since", false, 0, aDate, false, true, true, kStaleNote},
        {"refused, without a date", true, 0, 0, false, true, false,
         "Not calculated: The term needs 1612 payments."},
        {"refused, changed since", true, aDate, aDate, true, false, true,
         "Not calculated: The term needs 1612 payments."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoanRecord mov;
        ASSERT_TRUE(mov.setAnnualRate(Decimal::fromInteger(6)));
        mov.setFirstPaymentDate(c.calculatedDate);
        LoanResults results;
        // Taken before the edits below, so the inputs keep what the calculation used and a later
        // change shows up as a difference.
        results.inputs = calculationInputs(mov, HomeValue());
        if (c.refused) {
            // Only the reason is given here; the expected note puts "Not calculated: " before it.
            results.outcome = CalcOutcome::refused("The term needs 1612 payments.");
        }
        mov.setFirstPaymentDate(c.dateNow);
        if (c.rateChanged) {
            ASSERT_TRUE(mov.setAnnualRate(Decimal::fromInteger(7)));
        }
        const ShownResults shown = shownResults(results, mov, HomeValue());
        EXPECT_EQ(shown.refused, c.refused);
        EXPECT_EQ(shown.withoutDate, c.withoutDate);
        EXPECT_EQ(shown.stale, c.stale);
        EXPECT_EQ(shown.note, c.note);
    }
}

// The home's value decides when the PMI ends: a value typed since the calculation, taken out,
// or put back as it was, counts as any other input does.
TEST(ShownResults, TheHomeValueIsAnInputLikeTheOthers) {
    // Values compare as numbers, not as text: 450000 and 450000.00 are the same input, while one
    // cent more is a change. 0 means no value was entered.
    const struct {
        const char* name;
        const char* calculatedWith;
        const char* now;
        bool stale;
    } cases[] = {
        {"none either time", "0", "0", false},
        {"typed in since", "0", "450000", true},
        {"taken out since", "450000", "0", true},
        {"changed by a cent", "450000", "450000.01", true},
        {"the same value", "450000", "450000.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoanRecord mov;
        // With a date set, the missing-date note cannot take the place of the stale one or of the
        // empty note.
        mov.setFirstPaymentDate(80000);
        HomeValue homeValue;
        ASSERT_TRUE(homeValue.store(*Decimal::parse(c.calculatedWith)));
        LoanResults results;
        results.inputs = calculationInputs(mov, homeValue);
        // Overwrites the value after the inputs were taken, so only the home's value can differ
        // between the calculation and now.
        ASSERT_TRUE(homeValue.store(*Decimal::parse(c.now)));
        const ShownResults shown = shownResults(results, mov, homeValue);
        EXPECT_EQ(shown.stale, c.stale);
        EXPECT_EQ(shown.note, c.stale ? kStaleNote : "");
    }
}

TEST(ShownResults, NoLoanShownHasNothingToSay) {
    // Without results there is no refusal to report and nothing to compare the record with.
    const ShownResults shown = shownResults(std::nullopt, LoanRecord{}, HomeValue());
    EXPECT_FALSE(shown.refused || shown.withoutDate || shown.stale);
    EXPECT_EQ(shown.note, "");
}

} // namespace
} // namespace quillon
