// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog units: conversions both ways, their rounding, and the promise that stored units come
// back unchanged however often they go through pixels.
#include "ui/dialog_units.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quillon {
namespace {

TEST(DialogUnits, AUnitIsAQuarterCharacterWideAndAnEighthHigh) {
    const DialogUnits units(8, 16); // two pixels per unit both ways
    EXPECT_EQ(units.toPixelsX(352), 704);
    EXPECT_EQ(units.toPixelsY(235), 470);
    EXPECT_EQ(units.fromPixelsX(704), 352);
    EXPECT_EQ(units.fromPixelsY(470), 235);
    EXPECT_EQ(units.toPixelsX(0), 0);
    EXPECT_EQ(units.toPixelsX(-10), -20);
}

TEST(DialogUnits, RoundsToTheNearestHalvesAwayFromZero) {
    const DialogUnits units(7, 13); // 1.75 and 1.625 pixels per unit
    const struct {
        double units;
        int pixelsX;
        int pixelsY;
    } cases[] = {
        {1, 2, 2},    // 1.75, 1.625
        {2, 4, 3},    // 3.5 -> 4, 3.25
        {3, 5, 5},    // 5.25, 4.875
        {-2, -4, -3}, // halves round away from zero on both sides
        {0.5, 1, 1},  // fractions of units (a builder's half-unit) are rounded too
        {352, 616, 572},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(units.toPixelsX(c.units), c.pixelsX);
        EXPECT_EQ(units.toPixelsY(c.units), c.pixelsY);
    }
    EXPECT_EQ(units.fromPixelsX(7), 4); // 4.0
    EXPECT_EQ(units.fromPixelsX(8), 5); // 4.57
    EXPECT_EQ(units.fromPixelsX(-8), -5);
    EXPECT_EQ(units.fromPixelsY(13), 8);
}

TEST(DialogUnits, UnitsThroughPixelsComeBackUnchangedForEveryFontSize) {
    for (int width = 1; width <= 40; ++width) {
        for (int height = 1; height <= 60; height += 1) {
            const DialogUnits units(width, height);
            for (int u = -3000; u <= 3000; ++u) {
                if (units.fromPixelsX(units.toPixelsX(u)) != u ||
                    units.fromPixelsY(units.toPixelsY(u)) != u) {
                    FAIL() << "font " << width << "x" << height << ", " << u << " units";
                }
            }
        }
    }
}

TEST(DialogUnits, PixelsSettleAfterOneRoundTrip) {
    for (int width : {4, 5, 6, 7, 9, 13}) {
        for (int height : {8, 11, 15, 17, 23}) {
            const DialogUnits units(width, height);
            for (int p = -2000; p <= 2000; ++p) {
                const int onceX = units.toPixelsX(units.fromPixelsX(p));
                const int onceY = units.toPixelsY(units.fromPixelsY(p));
                // Off by less than a unit, and from then on fixed.
                ASSERT_LE(std::abs(onceX - p) * 4, width) << width << " " << p;
                ASSERT_LE(std::abs(onceY - p) * 8, height) << height << " " << p;
                ASSERT_EQ(units.toPixelsX(units.fromPixelsX(onceX)), onceX);
                ASSERT_EQ(units.toPixelsY(units.fromPixelsY(onceY)), onceY);
            }
        }
    }
}

TEST(DialogUnits, AFontTooSmallStillGivesAPixelPerUnit) {
    const DialogUnits units(2, 3);
    EXPECT_EQ(units.averageCharWidth(), 4);
    EXPECT_EQ(units.charHeight(), 8);
    EXPECT_EQ(units.toPixelsX(17), 17);
    EXPECT_EQ(units.toPixelsY(17), 17);
}

TEST(DialogUnits, HugeValuesAreCappedNotWrapped) {
    const DialogUnits units(8, 16);
    EXPECT_GT(units.toPixelsX(2.0e9), 0);
    EXPECT_LT(units.toPixelsX(-2.0e9), 0);
    EXPECT_GT(units.fromPixelsY(2000000000), 0);
}

} // namespace
} // namespace quillon
