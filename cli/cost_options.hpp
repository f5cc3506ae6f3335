// SPDX-License-Identifier: GPL-3.0-or-later
// The cost options of calc and refinance: --points P (a percent of the loan amount) and
// --costs C (an amount), each plain decimal text of 0 or more.
#pragma once

#include "core/decimal.hpp"

#include <optional>
#include <string>
#include <variant>

namespace quillon::cli {

// `text` of `option` as a decimal of 0 or more; the problem, naming the option, otherwise.
std::variant<Decimal, std::string> nonNegativeOption(const char* option, const std::string& text);

// --points and --costs when given (either absent reads 0); the problem when a value is not a
// number of 0 or more, or the points are 100 % or more.
struct LoanCosts {
    Decimal pointsPercent;
    Decimal closingCosts;
};
std::variant<LoanCosts, std::string> loanCostsOf(const std::optional<std::string>& points,
                                                 const std::optional<std::string>& costs);

} // namespace quillon::cli
