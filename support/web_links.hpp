// SPDX-License-Identifier: GPL-3.0-or-later
// The two pages of the maker's web site that the program opens in the browser.
#pragma once

namespace quillon {

inline constexpr const char* kMakerName = "Marrowind Software";
inline constexpr const char* kMakerHomePage = "https://marrowind.example.com/";
inline constexpr const char* kProductPage = "https://marrowind.example.com/quillon.html";

} // namespace quillon
