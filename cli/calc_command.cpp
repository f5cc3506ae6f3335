// SPDX-License-Identifier: GPL-3.0-or-later
// The calc subcommand.
#include "cli/calc_command.hpp"

#include "cli/calc_json.hpp"
#include "cli/cost_options.hpp"
#include "cli/echoed_input.hpp"
#include "cli/today_option.hpp"
#include "core/calculate.hpp"
#include "core/user_text.hpp"
#include "portfolio/portfolio_listing.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quillon::cli {

CalcCommand::CalcCommand(CLI::App& app)
    : subcommand_(app.add_subcommand(
          "calc", userText("CommandLine", "Calculate a loan and print its figures as JSON"))) {
    addLoanOptions(*subcommand_, loan_);
    addRateChangeOptions(*subcommand_, rateChanges_);
    subcommand_
        ->add_option("--points", points_,
                     userText("CommandLine",
                              "Points paid at the start, a percent of the amount (adds the APR)"))
        ->type_name("PERCENT");
    subcommand_
        ->add_option("--costs", costs_,
                     userText("CommandLine",
                              "Closing costs that are finance charges, an amount (adds the APR)"))
        ->type_name("DEC");
    addTodayOption(*subcommand_, today_);
    subcommand_
        ->add_flag("--all", all_,
                   userText("CommandLine",
                            "With --portfolio: every loan, one JSON line each in list order"))
        ->excludes("--loan")
        ->excludes("--loan-at");
}

CommandOutcome CalcCommand::run(std::ostream& out) {
    auto clock = clockFor(today_);
    if (const auto* problem = std::get_if<std::string>(&clock)) {
        return CommandOutcome::badInput(*problem);
    }
    if (all_) {
        return runAll(out, *std::get<std::unique_ptr<Clock>>(clock));
    }
    auto mov = std::make_unique<LoanRecord>();
    auto work = std::make_unique<WorkingStorage>();
    HomeValue homeValue;
    RateSchedule stored;
    if (auto problem = loadLoan(loan_, *mov, *work, homeValue, stored)) {
        return CommandOutcome::badInput(*problem);
    }
    RateChanges changes;
    if (auto problem = loanRateChanges(*subcommand_, rateChanges_, *mov,
                                       loan_.portfolio ? &stored : nullptr, changes)) {
        return CommandOutcome::badInput(*problem);
    }
    const auto costs = loanCostsOf(points_, costs_);
    if (const auto* problem = std::get_if<std::string>(&costs)) {
        return CommandOutcome::badInput(*problem);
    }
    const Clock& now = *std::get<std::unique_ptr<Clock>>(clock);
    const CalcOutcome calculated = calculate(*mov, *work, now, changes);
    if (!calculated.ok()) {
        return CommandOutcome::badInput(calculated.reason());
    }
    // Totals refused (a figure too large for the table) leave the loan's own figures to print.
    const LoanTotals totals =
        calculatedLoanTotals(*mov, *work, now, homeValue, changes, CalendarYearFigures::leftOut);
    std::optional<CostFigures> costFigures;
    if (points_ || costs_) {
        // Decimal: the points are their percent of the amount, to the cent; points and costs
        // both come out of the amount financed.
        const LoanCosts& given = std::get<LoanCosts>(costs);
        const Decimal points =
            (mov->amount() * given.pointsPercent / Decimal::fromInteger(100)).roundedTo(2);
        const Decimal closing = given.closingCosts.roundedTo(2);
        costFigures = CostFigures{
            points, closing, annualPercentageRate(*mov, *work, now, points + closing, changes)};
    }
    out << calcJson(*mov, *work, totals, now, costFigures) << '\n';
    out.flush();
    if (!out) {
        return CommandOutcome::failure("cannot write the figures to the standard output.");
    }
    return CommandOutcome::success();
}

namespace {

// Loans read, calculated and written as one batch. While the cores calculate one batch the next
// is read, so that the reading and the calculation overlap; two batches of records and lines
// in memory at a time stay some tens of megabytes.
constexpr std::size_t kLoansPerBatch = 512;

// What calc prints for the stored loan: its line, or the sentence that refused it.
struct LoanLine {
    std::string json;
    std::optional<std::string> refusal;
};

// The loan as calc takes it from a portfolio (OLDPAYOFF from its own payoff period), with
// `changes`, calculated on `work`.
LoanLine calculatedLine(const PortfolioLoan& stored, const RateChanges& changes, const Clock& now,
                        WorkingStorage& work) {
    LoanRecord mov = stored.record;
    work = WorkingStorage();
    work.oldPayoff = mov.payoffPeriod();
    const CalcOutcome calculated = calculate(mov, work, now, changes);
    if (!calculated.ok()) {
        return {{}, calculated.reason()};
    }
    const LoanTotals totals = calculatedLoanTotals(mov, work, now, stored.homeValue, changes,
                                                   CalendarYearFigures::leftOut);
    return {calcJson(mov, work, totals, now), std::nullopt};
}

// A batch of loans in list order and, once calculated, their lines.
struct LoanBatch {
    std::vector<PortfolioLoan> loans;
    std::vector<RateChanges> changes;
    std::vector<LoanLine> lines;
};

// Calculates a batch's lines on the cores it is given, each on a working storage of its own, then
// writes them, in a thread of its own so that the caller reads on meanwhile. One batch at a
// time: the next starts once the caller has seen this one finish, so the lines go out in order.
class BatchCalculation {
public:
    using WriteLines = std::function<bool(const LoanBatch&)>;

    BatchCalculation(const Clock& now, unsigned cores, WriteLines write)
        : now_(now), write_(std::move(write)) {
        for (unsigned i = 0; i < cores; ++i) {
            works_.push_back(std::make_unique<WorkingStorage>());
        }
    }

    void start(LoanBatch& batch) {
        running_ = std::jthread([this, &batch] {
            calculate(batch);
            written_ = write_(batch);
        });
    }
    // Waits for the batch under way: whether every batch so far was written whole.
    bool finish() {
        if (running_.joinable()) {
            running_.join();
        }
        return written_;
    }

private:
    void calculate(LoanBatch& batch) {
        std::atomic<std::size_t> next{0};
        const auto calculateSome = [&](WorkingStorage& work) {
            for (std::size_t i = next++; i < batch.loans.size(); i = next++) {
                if (!batch.lines[i].refusal) {
                    batch.lines[i] = calculatedLine(batch.loans[i], batch.changes[i], now_, work);
                }
            }
        };
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < works_.size(); ++i) {
            helpers.emplace_back([&, i] { calculateSome(*works_[i]); });
        }
        calculateSome(*works_[0]);
    }

    const Clock& now_;
    WriteLines write_;
    std::vector<std::unique_ptr<WorkingStorage>> works_;
    bool written_ = true;
    std::jthread running_;
};

} // namespace

CommandOutcome CalcCommand::runAll(std::ostream& out, const Clock& now) {
    if (!loan_.portfolio) {
        return CommandOutcome::badInput("--all needs --portfolio.");
    }
    if (givesLoanFigures(loan_)) {
        return CommandOutcome::badInput(
            "--portfolio takes the loans as they are stored; give no loan figures with it.");
    }
    if (points_ || costs_) {
        return CommandOutcome::badInput("--all takes no --points or --costs.");
    }
    const bool givenChanges = rateChangesGiven(rateChanges_);
    std::optional<std::string> problem;
    std::size_t place = 0;
    // In list order, in one write per batch (a write per line costs a system call for each):
    // a loan the calculation refuses stops the lines there.
    std::string text;
    const auto writeLines = [&](const LoanBatch& batch) {
        text.clear();
        for (const LoanLine& line : batch.lines) {
            ++place;
            if (line.refusal) {
                problem = "loan " + std::to_string(place) + " of " + echoed(*loan_.portfolio) +
                          ": " + *line.refusal;
                break;
            }
            text += line.json;
            text += '\n';
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return !problem && static_cast<bool>(out);
    };
    // The reading keeps a core of its own.
    BatchCalculation calculation(now, std::max(2U, std::thread::hardware_concurrency()) - 1,
                                 writeLines);
    // One batch is calculated and written while the reading fills the other.
    std::array<LoanBatch, 2> batches;
    LoanBatch* calculating = nullptr;
    const StoreStatus read =
        readEveryLoan(*loan_.portfolio, kLoansPerBatch, [&](std::vector<PortfolioLoan>& loans) {
            LoanBatch& batch = calculating == &batches[0] ? batches[1] : batches[0];
            // The batch's records are taken, and the reading goes on in the vector they leave.
            batch.loans.swap(loans);
            loans.clear();
            // The rate changes are read against each loan, here, before the loans are shared:
            // those of the command line when given, for every loan alike, else each loan's own
            // stored ones.
            batch.changes.assign(batch.loans.size(), RateChanges{});
            batch.lines.assign(batch.loans.size(), LoanLine{});
            for (std::size_t i = 0; i < batch.loans.size(); ++i) {
                const LoanRecord& record = batch.loans[i].record;
                if (!givenChanges) {
                    batch.changes[i] = quillon::rateChangesOf(batch.loans[i].rateSchedule, record);
                } else if (auto refused = rateChangesOf(*subcommand_, rateChanges_, record,
                                                        batch.changes[i])) {
                    batch.lines[i].refusal = std::move(refused);
                }
            }
            if (!calculation.finish()) {
                return false;
            }
            calculating = &batch;
            calculation.start(batch);
            return true;
        });
    (void)calculation.finish(); // the last batch: nothing to stop
    if (!read.ok()) {
        return CommandOutcome::badInput("cannot read the portfolio " + echoed(*loan_.portfolio) +
                                        ": " + read.describe() + ".");
    }
    out.flush();
    if (problem) {
        return CommandOutcome::badInput(*problem);
    }
    if (!out) {
        return CommandOutcome::failure("cannot write the figures to the standard output.");
    }
    return CommandOutcome::success();
}

} // namespace quillon::cli
