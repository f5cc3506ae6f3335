// SPDX-License-Identifier: GPL-3.0-or-later
// The placement of the main window's controls once a loan is shown: 41 controls at design
// positions and sizes multiplied by one scale factor, K = 1.55.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// A placement in the window's dialog units; a value left empty keeps the control's own.
struct Placement {
    std::string useName;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;
};

// The scaled placements in the order they are applied. The four record buttons (ADD, COPY,
// DELETE, SAVE) take the products with their fraction dropped (22 x 1.55 = 34.1 gives 34);
// every other control gets the product with its decimals (3 x 1.55 = 4.65), which the window
// turns into whole units.
std::vector<Placement> resolution();

// The placement of a control the table leaves out, from its design placement (-1: not set),
// scaled as the table's controls are.
Placement scaledPlacement(std::string useName, int x, int y, int width, int height);

// The window is rearranged at start-up only when it is wider than this, in dialog units.
inline constexpr int kDesignWidth = 429;

} // namespace quillon
