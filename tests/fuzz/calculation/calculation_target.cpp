// SPDX-License-Identifier: GPL-3.0-or-later
// A loan record of any bytes through the calculation and, when it computes, through the
// amortization table, as showing a loan and then choosing the table do. Refusals are expected
// for most records; what must hold is that the table's lines are whole lines of text.
#include "core/calculate.hpp"
#include "fuzz/fuzz_targets.hpp"
#include "report/amortization.hpp"

#include <algorithm>
#include <memory>

namespace quillon::fuzz::calculation {

void fuzzOne(const std::uint8_t* data, std::size_t size) {
    const FixedClock clock({2026, 12, 20, 12, 0, 0, 0});
    LoanRecord mov;
    LoanRecord::Bytes bytes = mov.bytes();
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    mov.setBytes(bytes);
    // The working storage holds every period's arrays: too large for the stack.
    auto work = std::make_unique<WorkingStorage>();
    const bool yearly = size > LoanRecord::kSize && (data[LoanRecord::kSize] & 1) != 0;

    if (!calculate(mov, *work, clock).ok()) {
        return;
    }
    const AmortizationTable table = amortizationTable(mov, *work, clock, yearly);
    if (!table.outcome.ok()) {
        fuzzCheck(table.lines.empty(), "a refused table has no lines");
        return;
    }
    fuzzCheck(table.lines.size() >= 5, "a table has its principal, header and total lines");
    for (const std::string& line : table.lines) {
        fuzzCheck(line.empty() || line.back() != ' ', "a table line has no trailing blanks");
        fuzzCheck(line.find_first_of("\r\n") == std::string::npos,
                  "a table line holds no line end");
    }
}

} // namespace quillon::fuzz::calculation
