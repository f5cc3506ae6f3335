// SPDX-License-Identifier: GPL-3.0-or-later
// JSON of a comparison; keys keep the documented order.
#include "cli/compare_json.hpp"

#include "core/iso_date.hpp"

#include <nlohmann/json.hpp>

namespace quillon::cli {

namespace {

using Json = nlohmann::ordered_json;

// Turns the compared loans into an array of JSON objects. The ordered JSON type writes keys in the
// order they are first assigned, so moving an assignment changes the output. A refused loan keeps
// its name and terms, while its calculated figures become null. Amounts leave as strings with
// fixed places, which keeps them out of floating point; counts are numbers.
Json dateOrNull(DateNumber date) {
    const auto iso = isoDate(date);
    return iso ? Json(*iso) : Json(nullptr);
}

Json difference(const LoanDifference& d) {
    // A default value is null and turns into an object with the first key assigned.
    Json out;
    out["totalInterest"] = d.totalInterest.toFixed(2);
    out["totalPaid"] = d.totalPaid.toFixed(2);
    out["monthlyOutlay"] = d.monthlyOutlay.toFixed(2);
    out["payments"] = d.payments ? Json(*d.payments) : Json(nullptr);
    out["payoffMonths"] = d.payoffMonths;
    out["payoffDays"] = d.payoffDays ? Json(*d.payoffDays) : Json(nullptr);
    return out;
}

Json loanJson(const ComparedLoan& loan) {
    const LoanFigures& f = loan.figures;
    const bool done = loan.outcome.ok();
    // Shared by the calculated amounts, so that a refused loan shows null instead of whatever its
    // figures hold.
    const auto amount = [&](const Decimal& value) {
        return done ? Json(value.toFixed(2)) : Json(nullptr);
    };
    Json out;
    out["name"] = f.name;
    out["amount"] = f.amount.toFixed(2);
    out["rate"] = storedRateText(f.rate);
    out["term"] = f.term;
    out["payCycle"] = f.payCycle;
    out["compounding"] = f.compounding;
    out["extraPayment"] = f.extraPayment.toFixed(2);
    // The reverse of the calculated fields: null when the calculation succeeded, the reason when
    // it did not.
    out["refused"] = done ? Json(nullptr) : Json(loan.outcome.reason());
    out["payment"] = amount(f.payment);
    out["monthlyOutlay"] = amount(f.monthlyOutlay);
    out["noPayments"] = done ? Json(f.noPayments) : Json(nullptr);
    out["payoffDate"] = done ? dateOrNull(f.paidOff) : Json(nullptr);
    out["totalInterest"] = amount(f.totalInterest);
    out["totalPaid"] = amount(f.totalPaid);
    // Depends on whether a difference was set, not on `done`: a calculated loan can have none.
    out["againstFirst"] = loan.againstFirst ? difference(*loan.againstFirst) : Json(nullptr);
    out["rateChanges"] = done ? Json(f.rateChanges) : Json(nullptr);
    out["highestRate"] = done ? Json(storedRateText(f.highestRate)) : Json(nullptr);
    out["highestPayment"] = amount(f.highestPayment);
    out["highestPaymentPeriod"] = done ? Json(f.highestPaymentPeriod) : Json(nullptr);
    out["highestPaymentDate"] = done ? dateOrNull(f.highestPaymentDate) : Json(nullptr);
    return out;
}

} // namespace

std::string compareJson(const std::vector<ComparedLoan>& loans) {
    // Made an array explicitly, because a default value would print "null" rather than "[]" for an
    // empty list.
    Json out = Json::array();
    for (const ComparedLoan& loan : loans) {
        out.push_back(loanJson(loan));
    }
    // Names are the user's bytes: a byte that is not UTF-8 is replaced rather than refused.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace quillon::cli
