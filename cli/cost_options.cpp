// SPDX-License-Identifier: GPL-3.0-or-later
// Points and costs from the command line.
#include "cli/cost_options.hpp"

#include "cli/echoed_input.hpp"

namespace quillon::cli {

// Turns the texts of --points and --costs into decimals or into one sentence naming the option at
// fault. The parse and the sign check are shared by both options; the upper limit on points is
// checked separately. Points are read first, so when both are wrong only the points are told.
std::variant<Decimal, std::string> nonNegativeOption(const char* option, const std::string& text) {
    const auto value = Decimal::parse(text);
    if (!value) {
        return std::string(option) + ": \"" + echoed(text) + "\" is not a number.";
    }
    if (value->isNegative()) {
        return std::string(option) + " must be 0 or more.";
    }
    return *value;
}

std::variant<LoanCosts, std::string> loanCostsOf(const std::optional<std::string>& points,
                                                 const std::optional<std::string>& costs) {
    LoanCosts result;
    if (points) {
        auto value = nonNegativeOption("--points", *points);
        // get_if gives null when the variant holds the number, so the std::get below cannot throw.
        if (auto* problem = std::get_if<std::string>(&value)) {
            return std::move(*problem);
        }
        result.pointsPercent = std::get<Decimal>(value);
        // 99.999 passes and 100 is refused; closing costs have no upper limit.
        if (result.pointsPercent >= Decimal::fromInteger(100)) {
            return std::string("--points must be a percent below 100.");
        }
    }
    if (costs) {
        auto value = nonNegativeOption("--costs", *costs);
        if (auto* problem = std::get_if<std::string>(&value)) {
            return std::move(*problem);
        }
        result.closingCosts = std::get<Decimal>(value);
    }
    return result;
}

} // namespace quillon::cli
