// SPDX-License-Identifier: GPL-3.0-or-later
// Rate-change options: strict plain numbers, ISO dates and whole payment numbers.
#include "cli/rate_change_options.hpp"

#include "cli/echoed_input.hpp"
#include "core/adjustable_rate_plan.hpp"
#include "core/iso_date.hpp"
#include "core/pay_cycle.hpp"
#include "core/user_text.hpp"

#include <charconv>

namespace quillon::cli {

namespace {

// Reads the texts of the rate-change options into RateChanges, the list of changes the loan is
// calculated with. addRateChangeOptions binds the texts to a RateChangeOptions; once the command
// line is parsed, loanRateChanges either takes the changes of a stored schedule or calls
// rateChangesOf, which reads the plan first and then appends the single changes. The readers
// return a message that names the option, or nullopt when the value was taken, and stop at the
// first problem, so their output argument may be half filled when a message comes back. The same
// RateChangeOptions must have gone through addRateChangeOptions before, because single changes are
// recognised by the option pointers kept there.
std::string inQuotes(std::string_view text) {
    return "\"" + echoed(text) + "\"";
}

// A rate or a number of points: plain decimal text, stored to 3 places (half up).
std::optional<std::string> storeRate(const std::string& option, std::string_view text,
                                     AnnualRate& rate) {
    const auto value = Decimal::parse(text);
    if (!value) {
        return option + ": " + inQuotes(text) + " is not a number.";
    }
    // The sign is not looked at here: readChange refuses a negative rate itself, and the values of
    // a plan go on to invalidPlan.
    if (!rate.store(*value)) {
        return option + " " + echoed(text) + ": too large (at most " +
               std::to_string(AnnualRate::field.integerDigits()) +
               " digits before the decimal point).";
    }
    return std::nullopt;
}

// Takes the text only if from_chars consumes all of it: "61" gives 61, while "", "6.5", " 6", "+6"
// and a number beyond int give nullopt. "-3" is read as -3, so callers must check the range.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "A/B/..." split at the slashes.
std::vector<std::string_view> parts(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t slash = text.find('/', start);
        // On the last piece slash is npos and substr cuts the length to what is left. Empty pieces
        // are kept, so "2/2/5" gives three pieces, "5/" gives "5" and "", and an empty text gives
        // one empty piece. The pieces are views, valid only while the text they were cut from
        // lives.
        pieces.push_back(text.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return pieces;
        }
        start = slash + 1;
    }
}

std::optional<std::string> readChange(const std::string& option, const std::string& text,
                                      bool byDate, RateChange& change) {
    // The first equals sign divides the text; a second one would be read as part of the rate.
    const std::size_t equals = text.find('=');
    const char* form = byDate ? " (DATE=RATE, e.g. 2030-01-01=7.5)" : " (N=RATE, e.g. 61=7.5)";
    if (equals == std::string::npos) {
        return option + ": " + inQuotes(text) + " is not a rate change" + form + ".";
    }
    const std::string_view when = std::string_view(text).substr(0, equals);
    if (byDate) {
        const auto date = parseIsoDate(when);
        if (!date) {
            return option + ": " + inQuotes(when) + " is not a date (YYYY-MM-DD).";
        }
        change.date = *date;
    } else {
        const auto period = wholeNumber(when);
        // Payments count from 1, and wholeNumber lets 0 and negatives through, so they are stopped
        // here.
        if (!period || *period < 1) {
            return option + ": " + inQuotes(when) + " is not a payment number (1 or more).";
        }
        change.period = *period;
    }
    if (auto problem = storeRate(option, std::string_view(text).substr(equals + 1), change.rate)) {
        return problem;
    }
    // Tests the stored units, after rounding, so a negative text that rounds to zero is not
    // refused.
    if (change.rate.units() < 0) {
        return option + ": the rate must not be negative.";
    }
    return std::nullopt;
}

// Needs options.arm to be set, as it is dereferenced at once. The fields are read one by one and
// the plan is judged as a whole only at the end.
std::optional<std::string> readPlan(const RateChangeOptions& options, AdjustableRatePlan& plan) {
    const auto arm = parts(*options.arm);
    // With any count of pieces but two, both numbers become nullopt and arm[1] is not touched.
    // "5/12" gives 5 and 12; "5" and "5/1/2" end in the message below.
    const auto years = arm.size() == 2 ? wholeNumber(arm[0]) : std::nullopt;
    const auto months = arm.size() == 2 ? wholeNumber(arm[1]) : std::nullopt;
    if (!years || !months) {
        return "--arm: " + inQuotes(*options.arm) +
               " is not YEARS/MONTHS (e.g. 5/12 for a 5/1 loan, 7/6 for a 7/6 loan).";
    }
    plan.fixedYears = *years;
    plan.adjustmentMonths = *months;
    for (const auto& [option, text] :
         {std::pair{"--index", &options.index}, std::pair{"--margin", &options.margin},
          std::pair{"--caps", &options.caps}}) {
        // Tests whether the option was given, not what it holds: an empty text passes here and is
        // left to storeRate.
        if (!*text) {
            return std::string("--arm needs ") + option + ".";
        }
    }
    if (auto problem = storeRate("--index", *options.index, plan.index)) {
        return problem;
    }
    if (auto problem = storeRate("--margin", *options.margin, plan.margin)) {
        return problem;
    }
    const auto caps = parts(*options.caps);
    if (caps.size() != 3) {
        return "--caps: " + inQuotes(*options.caps) + " is not FIRST/EACH/LIFE (e.g. 2/2/5).";
    }
    // The order must match FIRST/EACH/LIFE: "2/1/5" stores 2 as firstCap, 1 as periodicCap and 5
    // as lifetimeCap. The size check above keeps the index inside this array.
    AnnualRate* const capFields[] = {&plan.firstCap, &plan.periodicCap, &plan.lifetimeCap};
    for (std::size_t i = 0; i < caps.size(); ++i) {
        if (auto problem = storeRate("--caps", caps[i], *capFields[i])) {
            return problem;
        }
    }
    if (options.floor) {
        // The optional must hold a rate before storeRate can be handed a reference to it. Without
        // --floor it stays as the plan was created.
        plan.floor = AnnualRate();
        if (auto problem = storeRate("--floor", *options.floor, *plan.floor)) {
            return problem;
        }
    }
    const std::string path = options.indexPath.value_or("stays");
    if (path == "stays") {
        plan.indexPath = IndexPath::Stays;
    } else if (path == "worst") {
        plan.indexPath = IndexPath::WorstCase;
    } else if (path.starts_with("move:")) {
        plan.indexPath = IndexPath::Moves;
        // Skips the five characters of "move:", so "move:0.25" stores 0.25. A negative number of
        // points is not refused at this step.
        if (auto problem = storeRate("--index-path", path.substr(5), plan.indexMove)) {
            return problem;
        }
    } else {
        return "--index-path: " + inQuotes(path) + " is not stays, move:POINTS or worst.";
    }
    // Comes last because it looks at the finished plan; its message, if there is one, is passed on
    // unchanged.
    return invalidPlan(plan);
}

} // namespace

// The parser keeps references to the fields of `options`, so that object must stay in place until
// parsing is over.
void addRateChangeOptions(CLI::App& command, RateChangeOptions& options) {
    // One value per occurrence, so that the changes keep the order they were given in.
    options.onDateOption =
        command
            .add_option(
                "--rate-change", options.onDates,
                userText("CommandLine",
                         "From the first payment on or after DATE the rate is RATE (repeatable)"))
            ->type_name("DATE=RATE")
            ->allow_extra_args(false);
    options.atPaymentOption =
        command
            .add_option("--rate-change-at", options.atPayments,
                        userText("CommandLine", "From payment N on the rate is RATE (repeatable)"))
            ->type_name("N=RATE")
            ->allow_extra_args(false);
    // The plan's options are not tied to each other in the parser; readPlan and rateChangesOf
    // check which of them go together.
    command
        .add_option(
            "--arm", options.arm,
            userText("CommandLine",
                     "Adjustable rate: YEARS at the loan's rate, then an adjustment every MONTHS"))
        ->type_name("YEARS/MONTHS");
    command
        .add_option("--index", options.index,
                    userText("CommandLine", "Index of the adjustable rate, in percent"))
        ->type_name("DEC");
    command
        .add_option("--margin", options.margin,
                    userText("CommandLine", "Margin added to the index, in percent"))
        ->type_name("DEC");
    command
        .add_option(
            "--caps", options.caps,
            userText("CommandLine",
                     "Caps in points: first adjustment, each later one, lifetime above the rate"))
        ->type_name("FIRST/EACH/LIFE");
    command
        .add_option("--floor", options.floor,
                    userText("CommandLine", "Lowest adjustable rate (default: the margin)"))
        ->type_name("DEC");
    command
        .add_option(
            "--index-path", options.indexPath,
            userText("CommandLine",
                     "What the index does: stays (default), move:POINTS at each adjustment, or "
                     "worst (the rate rises by the caps)"))
        ->type_name("PATH");
}

std::optional<std::string> rateChangesOf(const CLI::App& command, const RateChangeOptions& options,
                                         const LoanRecord& mov, RateChanges& changes) {
    // Changes from an earlier call must not stay in front of the new ones.
    changes.clear();
    if (options.arm) {
        AdjustableRatePlan plan;
        if (auto problem = readPlan(options, plan)) {
            return problem;
        }
        AnnualRate start;
        // The loan's rate to 3 places, as the rate entry holds it.
        [[maybe_unused]] const bool fits = start.store(mov.annualRate());
        changes = planRateChanges(plan, start, mov.termYears(), scheduledPeriodsPerYear(mov));
    } else {
        // Without --arm these values would have no effect, so they are refused instead of being
        // dropped silently.
        for (const auto& [option, given] :
             {std::pair{"--index", &options.index}, std::pair{"--margin", &options.margin},
              std::pair{"--caps", &options.caps}, std::pair{"--floor", &options.floor},
              std::pair{"--index-path", &options.indexPath}}) {
            if (*given) {
                return std::string(option) + " needs --arm.";
            }
        }
    }
    std::size_t onDate = 0;
    std::size_t atPayment = 0;
    // parse_order lists an option once for each occurrence, and each occurrence carries one value,
    // so the two counters walk the two vectors in step with the command line. For
    // "--rate-change-at 61=7 --rate-change 2030-01-01=6 --rate-change-at 90=8" it reads
    // atPayments[0], onDates[0], atPayments[1].
    for (const CLI::Option* option : command.parse_order()) {
        const bool byDate = option == options.onDateOption && onDate < options.onDates.size();
        const bool byPeriod =
            option == options.atPaymentOption && atPayment < options.atPayments.size();
        // The list also holds the command's other options, which are passed over.
        if (!byDate && !byPeriod) {
            continue;
        }
        RateChange change;
        const std::string& text =
            byDate ? options.onDates[onDate++] : options.atPayments[atPayment++];
        if (auto problem =
                readChange(byDate ? "--rate-change" : "--rate-change-at", text, byDate, change)) {
            return problem;
        }
        changes.push_back(change);
    }
    return std::nullopt;
}

bool rateChangesGiven(const RateChangeOptions& options) {
    // An option added to RateChangeOptions must be added here too, or loanRateChanges would ignore
    // it beside --portfolio without a word.
    return !options.onDates.empty() || !options.atPayments.empty() || options.arm ||
           options.index || options.margin || options.caps || options.floor || options.indexPath;
}

std::optional<std::string> loanRateChanges(const CLI::App& command,
                                           const RateChangeOptions& options, const LoanRecord& mov,
                                           const RateSchedule* stored, RateChanges& changes) {
    if (stored == nullptr) {
        return rateChangesOf(command, options, mov, changes);
    }
    if (rateChangesGiven(options)) {
        return "--portfolio takes the loan's rate changes as they are stored; give no rate "
               "changes with it.";
    }
    // The qualifier picks the function that takes a RateSchedule, not the one of the same name in
    // this namespace.
    changes = quillon::rateChangesOf(*stored, mov);
    return std::nullopt;
}

} // namespace quillon::cli
