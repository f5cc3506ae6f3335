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
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace quillon::cli {

namespace {

// Builds the object's text in one string. Keys are this file's own identifiers, which JSON
// writes as they are; values arrive as JSON text.
class ObjectWriter {
public:
    explicit ObjectWriter(std::size_t expectedSize = 0) { text_.reserve(expectedSize); }
    void member(std::string_view key, std::string_view jsonValue) {
        startMember(key);
        text_ += jsonValue;
    }
    // A member whose value is a plain number written as a JSON string.
    void quotedMember(std::string_view key, std::string_view number) {
        startMember(key);
        appendQuoted(text_, number);
    }
    // The member's key written; its value is appended to the returned text.
    std::string& startMember(std::string_view key) {
        text_ += text_.empty() ? "{\"" : ",\"";
        text_ += key;
        text_ += "\":";
        return text_;
    }
    std::string finish() {
        text_ += text_.empty() ? "{}" : "}";
        return std::move(text_);
    }

    static void appendQuoted(std::string& text, std::string_view number) {
        text += '"';
        text += number;
        text += '"';
    }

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

// A stored figure as text with its own places, which is how every money figure and rate of the
// object is written.
template <int N, int D> std::string fixed(const StoredDecimal<N, D>& figure) {
    return unitsToFixed(figure.units(), D);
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
        change.quotedMember("rate", fixed(step.rate));
        if (step.applied) {
            change.quotedMember("payment", unitsToFixed(step.paymentUnits, 2));
        } else {
            change.member("payment", "null");
        }
        if (changes.size() > 1) {
            changes += ",";
        }
        changes += change.finish();
    }
    changes += "]";
    out.member("rateChanges", changes);
    const HighestPayment highest = highestRegularPayment(work);
    out.quotedMember("highestPayment", fixed(highest.payment));
    out.member("highestPaymentPeriod", jsonInteger(highest.period));
    out.member("highestPaymentDate", jsonDate(paymentDueDate(mov, highest.period, clock)));
}

// The points, the costs and the APR, after every other member.
void costMembers(ObjectWriter& out, const CostFigures& costs) {
    out.quotedMember("points", costs.points.toFixed(2));
    out.quotedMember("costs", costs.costs.toFixed(2));
    out.quotedMember("amountFinanced", costs.apr.amountFinanced.toFixed(2));
    const bool found = costs.apr.outcome.ok();
    out.member("apr", found ? jsonString(costs.apr.apr.toFixed(3)) : "null");
    out.member("aprRefused", found ? "null" : jsonString(costs.apr.outcome.reason()));
}

// The payment table and the balances, the two arrays that make up most of the object: written
// straight into its text.
void periodMembers(ObjectWriter& out, const LoanRecord& mov, const WorkingStorage& work) {
    const int last = std::min(work.noPayments, kMaxPeriods);
    std::string& payments = out.startMember("payments");
    payments += '[';
    for (int k = 1; k <= last; ++k) {
        if (k > 1) {
            payments += ',';
        }
        ObjectWriter::appendQuoted(payments, unitsToFixed(mov.pmtArrayUnits(k), 2));
    }
    payments += ']';
    std::string& principal = out.startMember("principal");
    principal += '[';
    for (int k = 1; k <= last; ++k) {
        if (k > 1) {
            principal += ',';
        }
        appendRoundTripNumber(principal, work.principalArray[k]);
    }
    principal += ']';
}

// Room for the object of a loan of `periods` payments: a payment and a balance take at most
// some 40 characters, and the other members some hundreds.
std::size_t expectedSize(int periods) {
    return static_cast<std::size_t>(std::max(periods, 0)) * 40 + 2048;
}

} // namespace

void appendRoundTripNumber(std::string& text, double value) {
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    // As printf's %.17g writes it: std::to_chars with a precision is specified to.
    std::array<char, 32> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value,
                      std::chars_format::general, std::numeric_limits<double>::max_digits10);
    text.append(digits.data(), written.ptr);
}

std::string roundTripNumber(double value) {
    std::string text;
    appendRoundTripNumber(text, value);
    return text;
}

std::string calcJson(const LoanRecord& mov, const WorkingStorage& work, const LoanTotals& totals,
                     const Clock& clock, const std::optional<CostFigures>& costs) {
    ObjectWriter out(expectedSize(std::min(work.noPayments, kMaxPeriods)));
    out.quotedMember("payment", fixed(work.payment));
    out.quotedMember("totalPayment", fixed(shownTotalPayment(mov, work, totals.pmi)));
    out.quotedMember("remainingPrincipal", fixed(work.remainingPrincipal));
    out.member("payoffDateNumber", jsonInteger(work.payoffDate));
    out.member("payoffDate", jsonDate(work.payoffDate));
    out.member("payoff", jsonInteger(mov.payoffPeriod()));
    out.member("noPayments", jsonInteger(work.noPayments));
    out.member("currentPeriod", jsonInteger(mov.todayIndex()));
    out.member("length", jsonInteger(mov.paymentsPerYear()));
    out.member("review", jsonInteger(mov.compoundsPerYear()));
    out.member("biweek", jsonInteger(mov.biweek()));
    out.member("bimonth", jsonInteger(mov.bimonth()));
    out.member("payCycle", jsonString(trimmedRight(mov.payCycle())));
    appendRoundTripNumber(out.startMember("interest"), work.interest);
    periodMembers(out, mov, work);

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
    out.quotedMember("monthlyOutlay", fixed(totals.monthlyOutlay));
    out.quotedMember("totalInterest", fixed(totals.schedule.totalInterest));
    out.quotedMember("totalPaid", fixed(totals.schedule.totalPaid));
    ObjectWriter plain;
    plain.quotedMember("payment", fixed(totals.plain.payment));
    plain.quotedMember("totalInterest", fixed(totals.plain.totalInterest));
    plain.quotedMember("totalPaid", fixed(totals.plain.totalPaid));
    plain.member("noPayments", jsonInteger(totals.plain.noPayments));
    plain.member("payoffDate", jsonDate(totals.plain.payoffDate));
    out.member("plain", plain.finish());
    out.quotedMember("interestSaved", fixed(totals.interestSaved));
    out.member("paymentsSaved", jsonInteger(totals.paymentsSaved));

    const PmiEnd& pmi = totals.pmi;
    out.member("pmiEndsPeriod", pmiPeriod(pmi, pmi.automaticEnd));
    out.member("pmiEndsDate", pmiDate(pmi, pmi.automaticEnd));
    out.member("pmiCancelPeriod", pmiPeriod(pmi, pmi.cancellation));
    out.member("pmiCancelDate", pmiDate(pmi, pmi.cancellation));
    if (pmi.applies) {
        out.quotedMember("totalPmi", fixed(pmi.totalPmi));
    } else {
        out.member("totalPmi", "null");
    }
    out.member("totalsRefused", "null");
    rateChangeMembers(out, mov, work, clock);
    if (costs) {
        costMembers(out, *costs);
    }
    return out.finish();
}

} // namespace quillon::cli
