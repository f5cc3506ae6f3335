// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of a calculation step that can refuse its inputs: done, or refused with one
// sentence for the user saying which input or figure is the problem. A refusal is an expected
// result (a term too long for the period arrays, a figure too large for its field), not a
// fault; the caller shows the sentence and goes on.
#pragma once

#include <string>
#include <utility>

namespace quillon {

class [[nodiscard]] CalcOutcome {
public:
    static CalcOutcome done() { return CalcOutcome(); }
    static CalcOutcome refused(std::string reason) { return CalcOutcome(std::move(reason)); }

    bool ok() const { return reason_.empty(); }
    // Empty when ok().
    const std::string& reason() const { return reason_; }

private:
    CalcOutcome() = default;
    explicit CalcOutcome(std::string reason) : reason_(std::move(reason)) {}
    std::string reason_;
};

} // namespace quillon
