// JSON of a calculation. Keys keep the documented order, and REAL figures carry 17 significant
// digits, so the text is built member by member; nlohmann-json quotes the strings.
#include "cli/calc_json.hpp"

#include "cli/iso_date.hpp"
#include "core/fixed_text.hpp"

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

} // namespace

std::string roundTripNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
}

std::string calcJson(const LoanRecord& mov, const WorkingStorage& work) {
    ObjectWriter out;
    out.member("payment", jsonString(work.payment.value().toFixed(2)));
    out.member("totalPayment", jsonString(work.totalPayment.value().toFixed(2)));
    out.member("remainingPrincipal", jsonString(work.remainingPrincipal.value().toFixed(3)));
    out.member("payoffDateNumber", jsonInteger(work.payoffDate));
    const auto payoffDate = isoDate(work.payoffDate);
    out.member("payoffDate", payoffDate ? jsonString(*payoffDate) : "null");
    out.member("payoff", jsonInteger(mov.payoff()));
    out.member("noPayments", jsonInteger(work.noPayments));
    out.member("currentPeriod", jsonInteger(mov.isbn()));
    out.member("length", jsonInteger(mov.length()));
    out.member("review", jsonInteger(mov.review()));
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
    return out.finish();
}

} // namespace quillon::cli
