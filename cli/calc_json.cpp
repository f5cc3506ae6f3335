// SPDX-License-Identifier: GPL-3.0-or-later
// JSON of a calculation. Keys keep the documented order, and REAL figures carry 17 significant
// digits, so the text is built member by member; nlohmann-json quotes the strings.
#include "cli/calc_json.hpp"

#include "core/fixed_text.hpp"
#include "core/iso_date.hpp"
#include "core/payment_calendar.hpp"
#include "core/rate_steps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace quillon::cli {

namespace {

class ObjectWriter {
public:
    void member(std::string_view key, const std::string& jsonValue) {
        text_ += text_.empty() ? "{" : ",";
        text_ += nlohmann::json(key).dump();
        text_ += ":";
        text_ += jsonValue;
    }
    std::string finish() { return (text_.empty() ? std::string("{") : text_) + "}"; }

private:
    std::string text_;
};

std::string jsonString(std::string_view text) {
    return nlohmann::json(text).dump();
}

std::string jsonInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string jsonDate(DateNumber date) {
    const auto iso = isoDate(date);
    return iso ? jsonString(*iso) : "null";
}

// A PMI period and its date: null when the PMI end does not apply or the balance never gets
// there within the term; period 0 (the loan amount itself) has no date.
std::string pmiPeriod(const PmiEnd& pmi, const PmiPeriod& period) {
    return pmi.applies && period.reached ? jsonInteger(period.period) : "null";
}

std::string pmiDate(const PmiEnd& pmi, const PmiPeriod& period) {
    return pmi.applies && period.reached ? jsonDate(period.date) : "null";
}

// The rate changes and the highest regular payment, the last members of the object.
void rateChangeMembers(ObjectWriter& out, const LoanRecord& mov, const WorkingStorage& work,
                       const Clock& clock) {
    std::string changes = "[";
    for (const RateStep& step : work.rateSteps) {
        ObjectWriter change;
        change.member("period", jsonInteger(step.period));
        change.member("date", jsonDate(paymentDueDate(mov, step.period, clock)));
        change.member("rate", jsonString(step.rate.value().toFixed(3)));
        change.member("payment",
                      step.applied ? jsonString(Decimal::fromUnits(step.paymentUnits, 2).toFixed(2))
                                   : "null");
        if (changes.size() > 1) {
            changes += ",";
        }
        changes += change.finish();
    }
    out.member("rateChanges", changes + "]");
    const HighestPayment highest = highestRegularPayment(work);
    out.member("highestPayment", jsonString(highest.payment.value().toFixed(2)));
    out.member("highestPaymentPeriod", jsonInteger(highest.period));
    out.member("highestPaymentDate", jsonDate(paymentDueDate(mov, highest.period, clock)));
}

// The points, the costs and the APR, after every other member.
void costMembers(ObjectWriter& out, const CostFigures& costs) {
    out.member("points", jsonString(costs.points.toFixed(2)));
    out.member("costs", jsonString(costs.costs.toFixed(2)));
    out.member("amountFinanced", jsonString(costs.apr.amountFinanced.toFixed(2)));
    const bool found = costs.apr.outcome.ok();
    out.member("apr", found ? jsonString(costs.apr.apr.toFixed(3)) : "null");
    out.member("aprRefused", found ? "null" : jsonString(costs.apr.outcome.reason()));
}

} // namespace

std::string roundTripNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
}

std::string calcJson(const LoanRecord& mov, const WorkingStorage& work, const LoanTotals& totals,
                     const Clock& clock, const std::optional<CostFigures>& costs) {
    ObjectWriter out;
    out.member("payment", jsonString(work.payment.value().toFixed(2)));
    out.member("totalPayment",
               jsonString(shownTotalPayment(mov, work, totals.pmi).value().toFixed(2)));
    out.member("remainingPrincipal", jsonString(work.remainingPrincipal.value().toFixed(3)));
    out.member("payoffDateNumber", jsonInteger(work.payoffDate));
    const auto payoffDate = isoDate(work.payoffDate);
    out.member("payoffDate", payoffDate ? jsonString(*payoffDate) : "null");
    out.member("payoff", jsonInteger(mov.payoffPeriod()));
    out.member("noPayments", jsonInteger(work.noPayments));
    out.member("currentPeriod", jsonInteger(mov.todayIndex()));
    out.member("length", jsonInteger(mov.paymentsPerYear()));
    out.member("review", jsonInteger(mov.compoundsPerYear()));
    out.member("biweek", jsonInteger(mov.biweek()));
    out.member("bimonth", jsonInteger(mov.bimonth()));
    out.member("payCycle", jsonString(trimmedRight(mov.payCycle())));
    out.member("interest", roundTripNumber(work.interest));
    const int last = std::min(work.noPayments, kMaxPeriods);
    std::string payments = "[";
    std::string principal = "[";
    for (int k = 1; k <= last; ++k) {
        if (k > 1) {
            payments += ",";
            principal += ",";
        }
        payments += jsonString(mov.pmtArray(k).toFixed(2));
        principal += roundTripNumber(work.principalArray[k]);
    }
    out.member("payments", payments + "]");
    out.member("principal", principal + "]");

    // Totals the table cannot hold leave the figures above as they are: they are null, and the
    // key of their own says why.
    if (!totals.outcome.ok()) {
        for (const char* key : {"monthlyOutlay", "totalInterest", "totalPaid", "plain",
                                "interestSaved", "paymentsSaved", "pmiEndsPeriod", "pmiEndsDate",
                                "pmiCancelPeriod", "pmiCancelDate", "totalPmi"}) {
            out.member(key, "null");
        }
        out.member("totalsRefused", jsonString(totals.outcome.reason()));
        rateChangeMembers(out, mov, work, clock);
        if (costs) {
            costMembers(out, *costs);
        }
        return out.finish();
    }
    out.member("monthlyOutlay", jsonString(totals.monthlyOutlay.value().toFixed(2)));
    out.member("totalInterest", jsonString(totals.schedule.totalInterest.value().toFixed(2)));
    out.member("totalPaid", jsonString(totals.schedule.totalPaid.value().toFixed(2)));
    ObjectWriter plain;
    plain.member("payment", jsonString(totals.plain.payment.value().toFixed(2)));
    plain.member("totalInterest", jsonString(totals.plain.totalInterest.value().toFixed(2)));
    plain.member("totalPaid", jsonString(totals.plain.totalPaid.value().toFixed(2)));
    plain.member("noPayments", jsonInteger(totals.plain.noPayments));
    const auto plainPayoff = isoDate(totals.plain.payoffDate);
    plain.member("payoffDate", plainPayoff ? jsonString(*plainPayoff) : "null");
    out.member("plain", plain.finish());
    out.member("interestSaved", jsonString(totals.interestSaved.value().toFixed(2)));
    out.member("paymentsSaved", jsonInteger(totals.paymentsSaved));

    const PmiEnd& pmi = totals.pmi;
    out.member("pmiEndsPeriod", pmiPeriod(pmi, pmi.automaticEnd));
    out.member("pmiEndsDate", pmiDate(pmi, pmi.automaticEnd));
    out.member("pmiCancelPeriod", pmiPeriod(pmi, pmi.cancellation));
    out.member("pmiCancelDate", pmiDate(pmi, pmi.cancellation));
    out.member("totalPmi", pmi.applies ? jsonString(pmi.totalPmi.value().toFixed(2)) : "null");
    out.member("totalsRefused", "null");
    rateChangeMembers(out, mov, work, clock);
    if (costs) {
        costMembers(out, *costs);
    }
    return out.finish();
}

} // namespace quillon::cli
