// SPDX-License-Identifier: GPL-3.0-or-later
// The name File -> New proposes: one that no file in the folder has yet, so that confirming the
// dialog never means replacing a portfolio (least of all the open one).
#pragma once

#include <filesystem>

namespace quillon {

// `folder`/Newfile.tvq, else the first of Newfile 2.tvq, Newfile 3.tvq, … that does not exist
// there. A folder that cannot be read proposes Newfile.tvq: the dialog still asks before it
// replaces anything.
std::filesystem::path freePortfolioName(const std::filesystem::path& folder);

} // namespace quillon
