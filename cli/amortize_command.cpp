// SPDX-License-Identifier: GPL-3.0-or-later
// The amortize subcommand.
#include "cli/amortize_command.hpp"

#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"
#include "core/iso_date.hpp"
#include "core/user_text.hpp"
#include "report/amortization.hpp"
#include "report/calendar_year_table.hpp"
#include "report/calendar_years.hpp"
#include "report/loan_totals.hpp"
#include "report/schedule_rows.hpp"
#include "store/text_file.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace quillon::cli {

namespace {

// The rows as one JSON array of objects: number, date (ISO or null), and the amounts as
// strings with 2 places, as calc gives its amounts; then the rate (a string, see
// scheduleRateText) and the regular payment in effect.
std::string scheduleJson(const std::vector<ScheduleRow>& rows) {
    // Created as an array outright, so that no rows give "[]" and not "null". ordered_json writes
    // the keys in the order they are assigned below, where plain nlohmann::json would sort them by
    // name; moving an assignment therefore changes the output.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ScheduleRow& row : rows) {
        nlohmann::ordered_json item;
        item["number"] = row.number;
        const auto date = isoDate(row.date);
        // Both branches name ordered_json because the conditional needs one common type for a
        // string and a null.
        item["date"] = date ? nlohmann::ordered_json(*date) : nlohmann::ordered_json(nullptr);
        // Text keeps the places a JSON number would drop: 1200.50 stays "1200.50" and does not
        // become 1200.5.
        item["payment"] = row.payment.toFixed(2);
        item["interest"] = row.interest.toFixed(2);
        item["principalPaid"] = row.principalPaid.toFixed(2);
        item["remainingPrincipal"] = row.remainingPrincipal.toFixed(2);
        item["cumulativeInterest"] = row.cumulativeInterest.toFixed(2);
        item["rate"] = scheduleRateText(row.rate);
        item["regularPayment"] = row.regularPayment.toFixed(2);
        array.push_back(std::move(item));
    }
    return array.dump();
}

// The calendar years as one JSON array of objects: year, payments, and the amounts as strings
// with 2 places.
std::string calendarYearJson(const std::vector<CalendarYear>& years) {
    // As in scheduleJson: an empty list gives "[]", and the assignments set the key order.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const CalendarYear& y : years) {
        nlohmann::ordered_json item;
        item["year"] = y.year;
        item["payments"] = y.payments;
        item["interest"] = y.interest.toFixed(2);
        item["principal"] = y.principal.toFixed(2);
        item["pmi"] = y.pmi.toFixed(2);
        item["taxes"] = y.taxes.toFixed(2);
        item["insurance"] = y.insurance.toFixed(2);
        item["extra"] = y.extra.toFixed(2);
        array.push_back(std::move(item));
    }
    return array.dump();
}

// The rows in the chosen data format, as lines to be ended by CR LF.
std::vector<std::string> rowLines(const std::string& format, const std::vector<ScheduleRow>& rows,
                                  bool yearly) {
    // run calls this for csv and json alone, so whatever is not csv is json. The JSON is a single
    // line, since dump() without an indent puts in no line breaks.
    if (format == "csv") {
        return scheduleCsvLines(rows, yearly);
    }
    return {scheduleJson(rows)};
}

} // namespace

// CLI11 binds the options to the members by reference and fills them while parsing, so the command
// must stay at its address until then; run reads the results. The app owns the subcommand, and
// subcommand_ merely points to it.
AmortizeCommand::AmortizeCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "amortize", userText("CommandLine", "Write the amortization table of a loan"))) {
    addLoanOptions(*subcommand_, loan_);
    addRateChangeOptions(*subcommand_, rateChanges_);
    // Kept so that --by can exclude it below. CLI11 applies an exclusion both ways, so run never
    // sees yearly_ together with by_.
    CLI::Option* yearly = subcommand_->add_flag(
        "--yearly", yearly_, userText("CommandLine", "Summarise the table by loan year"));
    subcommand_
        ->add_option(
            "--by", by_,
            userText("CommandLine",
                     "calendar-year: the payments summed by the calendar year of their dates "
                     "(as text to calendar-years.txt, or as csv or json)"))
        ->check(CLI::IsMember({"calendar-year"}))
        ->type_name("calendar-year")
        ->excludes(yearly);
    // The check is case-sensitive, which lets run compare with these exact spellings; "CSV" is
    // refused at parsing. Without the option, format_ stays "text".
    subcommand_
        ->add_option(
            "--format", format_,
            userText("CommandLine",
                     "text (the amortization table, default), csv or json (its rows as figures)"))
        ->check(CLI::IsMember({"text", "csv", "json"}))
        ->type_name("FORMAT");
    addTodayOption(*subcommand_, today_);
    // No default is set here: output_ stays empty unless given, because the default depends on
    // --format and --by, which run knows.
    subcommand_
        ->add_option(
            "--output", output_,
            userText("CommandLine",
                     "File to write (default amort.txt for text, the standard output for csv "
                     "and json; - for standard output)"))
        ->type_name("FILE");
}

// Works through the clock, the loan, its rate changes, the calculation and the table, and stops at
// the first refusal. Output starts after the last of these checks, so refused input leaves no
// half-written table. Refusals are badInput; a write that fails is failure.
CommandOutcome AmortizeCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    // Borrowed from the variant, which owns the clock and must outlive this reference. The same
    // clock serves each step below, so they agree on today's date.
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    // The table does not depend on the home value; a bad one is refused all the same.
    HomeValue homeValue;
    RateSchedule stored;
    if (auto problem = loadLoan(loan_, *mov, *work, homeValue, stored)) {
        return CommandOutcome::badInput(*problem);
    }
    RateChanges changes;
    // Comes after loadLoan because the changes are read against the loaded record. The stored
    // schedule is offered just for a loan from a portfolio; otherwise the pointer is null.
    if (auto problem = loanRateChanges(*subcommand_, rateChanges_, *mov,
                                       loan_.portfolio ? &stored : nullptr, changes)) {
        return CommandOutcome::badInput(*problem);
    }
    // Showing the loan calculates it; the command then starts from that state.
    if (const CalcOutcome shown = calculate(*mov, *work, now, changes); !shown.ok()) {
        return CommandOutcome::badInput(shown.reason());
    }
    // A first payment date of 0 means none was given. The other views do not need one, so the loan
    // is refused here just for --by.
    if (by_ && mov->firstPaymentDate() == 0) {
        return CommandOutcome::badInput(
            "A loan without a first payment date (--first) has no calendar years.");
    }
    // Built for csv, json and --by too, though its lines serve plain text alone: a loan the table
    // refuses is thus refused in each format.
    const AmortizationTable table = amortizationTable(*mov, *work, now, yearly_, changes);
    if (!table.outcome.ok()) {
        return CommandOutcome::badInput(table.outcome.reason());
    }
    std::vector<std::string> lines;
    if (by_) {
        // The PMI ends as the loan's totals say; without a home value every payment carries it.
        const LoanTotals totals = calculatedLoanTotals(*mov, *work, now, homeValue, changes);
        // The totals can be refused although the table was not. calc still prints the loan's own
        // figures then, but this view has nothing else to show.
        if (!totals.outcome.ok()) {
            return CommandOutcome::badInput(totals.outcome.reason());
        }
        if (format_ == "text") {
            lines = calendarYearTable(*mov, totals.calendarYears, now.now().year).lines;
        } else if (format_ == "csv") {
            lines = calendarYearCsvLines(totals.calendarYears);
        } else {
            lines = {calendarYearJson(totals.calendarYears)};
        }
    } else {
        // scheduleRows gets neither the clock nor the rate changes, so it depends on mov and work
        // as the calculation above left them.
        lines = format_ == "text" ? table.lines
                                  : rowLines(format_, scheduleRows(*mov, *work, yearly_), yearly_);
    }
    // A given FILE wins. Otherwise csv and json go to "-", with or without --by, and text goes to
    // the calendar-year file with --by or to amort.txt without it.
    const std::string output =
        output_.value_or(format_ != "text" ? "-" : (by_ ? kCalendarYearFileName : "amort.txt"));
    // Just the exact text "-" means standard output; a file of that name can still be written as
    // "./-".
    if (output == "-") {
        for (const std::string& line : lines) {
            out << TextFile::lineBytes(line);
        }
        // Flushed before the test, since a buffered stream may report a failed write, such as on a
        // full disk, only once its bytes are pushed out.
        out.flush();
        if (!out) {
            return CommandOutcome::failure("cannot write the table to the standard output.");
        }
        return CommandOutcome::success();
    }
    const ErrorState written = writeTextFile(output, lines);
    if (written.failed()) {
        return CommandOutcome::failure("cannot write " + echoed(output) + ": " +
                                       written.systemText + ".");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
