// SPDX-License-Identifier: GPL-3.0-or-later
// The placement table of the main window and its scaling.
#include "windows/resolution.hpp"

#include "core/decimal.hpp"

#include <array>
#include <cstdint>

namespace quillon {

namespace {

// K, the one factor of every design position and size: a DECIMAL(7,3), so each product is
// decimal and exact.
constexpr std::int64_t kScaleThousandths = 1550;

// Design values before scaling; -1 means "not set, the control keeps its own".
struct DesignPlacement {
    const char* useName;
    int x, y, width, height;
};

// Rows are applied in this order. The count in the type has to follow the rows: with a row removed
// and 41 left standing, the last entry is zeroed and its null useName would go into a std::string,
// which is undefined.
constexpr std::array<DesignPlacement, 41> kTable = {{
    {"?SHEET", 3, 3, 420, 249},
    {"?FILMLIST", 9, 21, 121, 120},
    {"?PMISTRING", 9, 150, -1, -1},
    {"?MOV:PMI", 70, 150, 50, -1},
    {"?TAXESSTRING", 9, 165, -1, -1},
    {"?MOV:TAXES", 70, 165, 50, -1},
    {"?INSURANCESTRING", 9, 180, -1, -1},
    {"?MOV:INSURANCE", 70, 180, 50, -1},
    {"?TOTALPAYMENTSTRING", 9, 195, -1, -1},
    {"?TOTALPAYMENT", 70, 195, -1, -1},
    {"?PANELUSE", 190, 20, 225, 223},
    {"?NEW", 140, 22, 40, 40},
    {"?DUPLICATE", 140, 67, 40, 40},
    {"?DELETE", 140, 112, 40, 40},
    {"?SAVE", 140, 157, 40, 40},
    {"?CALCULATE", 225, 170, 40, 40},
    {"?PAYMENTBUTTON", 280, 170, 40, 40},
    {"?AMORTWINDOW", 335, 170, 40, 40},
    {"?YEARLY", 335, 215, -1, -1},
    {"?TITLESTRING", 200, 30, -1, 12},
    {"?MOV:TITLE", 239, 28, 150, 12},
    {"?TERMSTRING", 200, 46, -1, 12},
    {"?MOV:CATEGORY", 239, 44, 40, 12},
    {"?RATESTRING", 200, 64, -1, 12},
    {"?MOV:AUTHOR", 239, 62, 40, 12},
    {"?LOANSTRING", 200, 82, -1, 12},
    {"?MOV:LOCATION", 239, 80, 40, 12},
    {"?DATESTRING", 200, 100, -1, 12},
    {"?MOV:VALUE", 239, 98, 40, 12},
    {"?COMPOUNDSTRING", 287, 64, -1, 12},
    {"?MOV:COMPOUND", 323, 62, 84, 12},
    {"?CYCLESTRING", 287, 82, -1, 12},
    {"?MOV:PAYCYCLE", 323, 80, 84, 12},
    {"?EXTRASTRING", 287, 100, -1, 12},
    {"?MOV:EDITION", 323, 98, 84, 12},
    {"?PAYMENTSTRING", 207, 125, -1, -1},
    {"?PAYMENT", 207, 139, -1, -1},
    {"?PRINCIPALSTRING", 270, 125, -1, -1},
    {"?REMAINING_PRINCIPAL", 275, 139, -1, -1},
    {"?PAYOFFSTRING", 345, 125, -1, -1},
    {"?PAYOFFDATE", 355, 139, -1, -1},
}};

// The match is exact, so a record button renamed in the table must be renamed here too, or its
// products keep their fraction.
bool isRecordButton(std::string_view useName) {
    return useName == "?NEW" || useName == "?DUPLICATE" || useName == "?DELETE" ||
           useName == "?SAVE";
}

} // namespace

// Scales one design row: "?DUPLICATE" at y 67 gives 67 x 1.550 = 103.850, cut to 103, while
// "?SHEET" with height 249 keeps 385.95.
Placement scaledPlacement(std::string useName, int x, int y, int width, int height) {
    const Decimal k = Decimal::fromUnits(kScaleThousandths, 3);
    // Settled while useName still holds its text: the return statement moves the name away before
    // times runs, and times looks only at this flag.
    const bool truncate = isRecordButton(useName);
    auto times = [&](int value) -> std::optional<double> {
        // Any negative value counts as not set; 0 is a real position and scales to 0.
        if (value < 0) {
            return std::nullopt;
        }
        // The fraction is dropped from the decimal product, before the change to double, so 40 x
        // 1.550 is exactly 62 and binary rounding cannot pull it down to 61.
        const Decimal product = Decimal::fromInteger(value) * k;
        return (truncate ? product.truncated() : product).toReal();
    };
    return {std::move(useName), times(x), times(y), times(width), times(height)};
}

std::vector<Placement> resolution() {
    std::vector<Placement> placements;
    placements.reserve(kTable.size());
    for (const DesignPlacement& design : kTable) {
        placements.push_back(
            scaledPlacement(design.useName, design.x, design.y, design.width, design.height));
    }
    return placements;
}

} // namespace quillon
