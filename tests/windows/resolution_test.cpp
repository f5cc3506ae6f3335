// SPDX-License-Identifier: GPL-3.0-or-later
// The scaled placement of the main window's controls.
#include "windows/resolution.hpp"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Checks sample entries of the placement list that resolution() builds, looking each one up by
// name with a linear search. The reference returned points into the vector passed in, so that
// vector must outlive it. A missing name throws, with the name as the message, instead of yielding
// a default entry.
const Placement& placementOf(const std::vector<Placement>& all, const std::string& useName) {
    for (const Placement& p : all) {
        if (p.useName == useName) {
            return p;
        }
    }
    throw std::runtime_error(useName);
}

TEST(Resolution, ScalesByOnePointFiftyFive) {
    const auto all = resolution();
    ASSERT_EQ(all.size(), 41u);
    EXPECT_EQ(all.front().useName, "?SHEET");
    EXPECT_EQ(all.back().useName, "?PAYOFFDATE");
    const Placement& sheet = placementOf(all, "?SHEET");
    // Worked at 1.55: 3 gives 4.65, 420 gives 651 and 249 gives 385.95, so fractions are kept
    // here.
    EXPECT_DOUBLE_EQ(*sheet.x, 4.65);
    EXPECT_DOUBLE_EQ(*sheet.width, 651.0);
    EXPECT_DOUBLE_EQ(*sheet.height, 385.95);
    // The record buttons drop the fraction of every product.
    const struct {
        const char* useName;
        double x, y, size;
    } buttons[] = {{"?NEW", 217, 34, 62},
                   {"?DUPLICATE", 217, 103, 62},
                   {"?DELETE", 217, 173, 62},
                   {"?SAVE", 217, 243, 62}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.useName);
        const Placement& p = placementOf(all, b.useName);
        EXPECT_EQ(*p.x, b.x);
        EXPECT_EQ(*p.y, b.y);
        EXPECT_EQ(*p.width, b.size);
        EXPECT_EQ(*p.height, b.size);
    }
    // Values the table leaves out stay unset.
    const Placement& prompt = placementOf(all, "?PMISTRING");
    EXPECT_FALSE(prompt.width.has_value());
    EXPECT_FALSE(prompt.height.has_value());
    // 170 x 1.55 = 263.5: this control keeps the half that a record button would lose.
    EXPECT_DOUBLE_EQ(*placementOf(all, "?CALCULATE").y, 263.5);
}

} // namespace
} // namespace quillon
