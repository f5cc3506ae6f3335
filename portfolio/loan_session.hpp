// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the loan shown: the working record and the calculation's working storage, the
// home's value and the rate schedule (rate changes, adjustable-rate plan) beside the record,
// and the loan's figures as one value (LoanResults) computed
// once per calculation and kept until the next. Windows read the loan through it and send it
// what the user typed; nothing else writes the record or the working storage, but the
// portfolio controller, which reads loans into it and stores them from it.
//
// When the loan is calculated is the controller's and the commands' decision (showing a loan,
// Calculate, the amortization table, a payment editor); typing only changes inputs, which leaves
// the figures as they were and out of date until the next calculation. Whoever listens is told
// once for each change of what the results show.
#pragma once

#include "core/calc_outcome.hpp"
#include "core/clock.hpp"
#include "core/date_number.hpp"
#include "core/decimal.hpp"
#include "core/edited_payments.hpp"
#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "core/working_storage.hpp"
#include "portfolio/loan_results.hpp"
#include "portfolio/shown_results.hpp"
#include "report/amortization.hpp"
#include "report/loan_chart_series.hpp"
#include "report/loan_comparison.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

class LoanSession {
public:
    explicit LoanSession(const Clock& clock);
    ~LoanSession();
    LoanSession(const LoanSession&) = delete;
    LoanSession& operator=(const LoanSession&) = delete;

    // Called after every change of the figures or of whether they are out of date.
    void setResultsListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // --- Reading the loan ---------------------------------------------------------------------

    // The loan as it now reads, inputs typed since the last calculation included; what the
    // commands' windows take their snapshot of.
    const LoanRecord& record() const { return *mov_; }
    // The working storage as the last calculation (and the passes after it) left it.
    const WorkingStorage& work() const { return *work_; }
    const Clock& clock() const { return clock_; }

    // --- The inputs, as the user types them -----------------------------------------------------

    std::string title() const { return mov_->title(); }
    void setTitle(std::string_view title);
    std::int16_t termYears() const { return mov_->termYears(); }
    void setTermYears(std::int16_t years);
    Decimal annualRate() const { return mov_->annualRate(); }
    // A value that does not fit leaves the field's largest value of that sign and returns false
    // (the caller's refusal quotes it, then puts the previous value back).
    [[nodiscard]] bool setAnnualRate(const Decimal& percent);
    Decimal amount() const { return mov_->amount(); }
    [[nodiscard]] bool setAmount(const Decimal& amount);
    std::string compounding() const { return mov_->compound(); }
    void setCompounding(std::string_view compounding);
    std::string payCycle() const { return mov_->payCycle(); }
    void setPayCycle(std::string_view payCycle);
    Decimal extraPayment() const { return mov_->extraPayment(); }
    [[nodiscard]] bool setExtraPayment(const Decimal& extra);
    DateNumber firstPaymentDate() const { return mov_->firstPaymentDate(); }
    void setFirstPaymentDate(DateNumber date);
    Decimal pmi() const { return mov_->pmi(); }
    [[nodiscard]] bool setPmi(const Decimal& monthly);
    Decimal taxes() const { return mov_->taxes(); }
    [[nodiscard]] bool setTaxes(const Decimal& yearly);
    Decimal insurance() const { return mov_->insurance(); }
    [[nodiscard]] bool setInsurance(const Decimal& monthly);
    const HomeValue& homeValue() const { return homeValue_; }
    // Rounded to the cent; false when it does not fit (the largest value was stored, for the
    // refusal to quote).
    [[nodiscard]] bool setHomeValue(const Decimal& value);
    // The loan's own rate changes and its plan, as the user gives them.
    const RateSchedule& rateSchedule() const { return rateSchedule_; }
    void setRateSchedule(const RateSchedule& schedule);
    // The changes the calculation applies: the plan's for the loan as it now reads, then the
    // loan's own.
    RateChanges rateChanges() const { return rateChangesOf(rateSchedule_, *mov_); }

    // --- The figures ----------------------------------------------------------------------------

    // The figures of the last calculation; none while no loan is shown.
    const std::optional<LoanResults>& results() const { return results_; }
    // What the main window's results show of them, and the line under them.
    ShownResults shown() const;
    // The loan's charts and its column in a comparison, for the loan as it now reads: taken from
    // the figures of the last calculation while they are current, calculated on copies while
    // inputs typed since (or a refusal) leave them out of date. Nothing of the session changes.
    LoanChartSeries chartSeries() const;
    ComparedLoan comparedLoan() const;

    // --- Commands that calculate ----------------------------------------------------------------

    // Calculates the loan as it now reads; its figures replace the last ones.
    CalcOutcome calculate();
    // The amortization command's own steps (payment calendar, calculation, report pass, year
    // sums, the table's lines) on the loan; the figures are those of its calculation.
    AmortizationTable amortizationTable(bool yearly);
    // The same steps, then the table by calendar year of the figures they leave (their totals'
    // calendar years, this year's row as today's); refused as the calculation or the totals are.
    AmortizationTable calendarYearTable();
    // A payment editor closed with its save command: its payments and payoff period replace the
    // loan's. The figures stay those of the last calculation until the loan is calculated again.
    void keepEditedPayments(const EditedPayments& edited);

private:
    friend class PortfolioController;

    // The controller's access: it reads loans into the record, marks and stores them.
    LoanRecord& changeableRecord() { return *mov_; }
    WorkingStorage& changeableWork() { return *work_; }
    // Nothing shown: a cleared record, no home value, no rate schedule, no figures.
    void clear();
    // Shows `homeValue` beside the record the controller read.
    void setShownHomeValue(const HomeValue& homeValue) { homeValue_ = homeValue; }
    // Shows `schedule` beside the record the controller read.
    void setShownRateSchedule(const RateSchedule& schedule) { rateSchedule_ = schedule; }

    // The figures of the calculation that has just run, then the listener.
    void takeResults(const CalcOutcome& outcome);
    void inputChanged();
    // The figures of the last calculation are those of the loan as it now reads.
    bool resultsCurrent() const;

    const Clock& clock_;
    // Large (every period's figures): kept off the stack of whoever owns the session.
    std::unique_ptr<LoanRecord> mov_;
    std::unique_ptr<WorkingStorage> work_;
    // The record has no room for it: the portfolio keeps it beside the record's own bytes.
    HomeValue homeValue_;
    RateSchedule rateSchedule_;
    std::optional<LoanResults> results_;
    std::function<void()> listener_;
};

} // namespace quillon
