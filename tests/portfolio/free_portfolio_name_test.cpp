// SPDX-License-Identifier: GPL-3.0-or-later
// The name File -> New proposes is free in its folder.
#include "fixtures/temporary_folder.hpp"
#include "portfolio/free_portfolio_name.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace quillon {
namespace {

void touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

TEST(FreePortfolioName, TheFirstNameNoFileHas) {
    testing::TemporaryFolder folder{"quillon-free-name"};
    const auto& at = folder.path();
    touch(at / "Example.tvq");
    EXPECT_EQ(freePortfolioName(at), at / "Newfile.tvq");
    touch(at / "Newfile.tvq");
    EXPECT_EQ(freePortfolioName(at), at / "Newfile 2.tvq");
    touch(at / "Newfile 2.tvq");
    touch(at / "Newfile 4.tvq");
    EXPECT_EQ(freePortfolioName(at), at / "Newfile 3.tvq");
    // A folder of that name counts as taken too.
    std::filesystem::create_directory(at / "Newfile 3.tvq");
    EXPECT_EQ(freePortfolioName(at), at / "Newfile 5.tvq");
}

} // namespace
} // namespace quillon
