// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of the loan shown.
#include "portfolio/loan_session.hpp"

#include "core/calculate.hpp"
#include "report/calendar_year_table.hpp"

namespace quillon {

// Holds one loan's inputs, the calculation's working storage and the figures last computed from
// them. The setters write an input and call the listener without calculating; the calculating
// methods run on the same record and storage, then hand their outcome to takeResults, which
// replaces the figures and notifies. The charts and the comparison reuse what the last calculation
// left only while resultsCurrent() holds. The clock is kept by reference and must outlive the
// session.
LoanSession::LoanSession(const Clock& clock)
    : clock_(clock), mov_(std::make_unique<LoanRecord>()),
      work_(std::make_unique<WorkingStorage>()) {}

LoanSession::~LoanSession() = default;

void LoanSession::inputChanged() {
    // An empty std::function throws when called, so a session without a listener skips the call.
    if (listener_) {
        listener_();
    }
}

void LoanSession::setTitle(std::string_view title) {
    mov_->setTitle(title);
    inputChanged();
}

void LoanSession::setTermYears(std::int16_t years) {
    mov_->setTermYears(years);
    inputChanged();
}

bool LoanSession::setAnnualRate(const Decimal& percent) {
    const bool fits = mov_->setAnnualRate(percent);
    // Reported even when the value did not fit: the field then holds its largest value, which is a
    // changed input too.
    inputChanged();
    return fits;
}

bool LoanSession::setAmount(const Decimal& amount) {
    const bool fits = mov_->setAmount(amount);
    inputChanged();
    return fits;
}

void LoanSession::setCompounding(std::string_view compounding) {
    mov_->setCompound(compounding);
    inputChanged();
}

void LoanSession::setPayCycle(std::string_view payCycle) {
    mov_->setPayCycle(payCycle);
    inputChanged();
}

bool LoanSession::setExtraPayment(const Decimal& extra) {
    const bool fits = mov_->setExtraPayment(extra);
    inputChanged();
    return fits;
}

void LoanSession::setFirstPaymentDate(DateNumber date) {
    mov_->setFirstPaymentDate(date);
    inputChanged();
}

bool LoanSession::setPmi(const Decimal& monthly) {
    const bool fits = mov_->setPmi(monthly);
    inputChanged();
    return fits;
}

bool LoanSession::setTaxes(const Decimal& yearly) {
    const bool fits = mov_->setTaxes(yearly);
    inputChanged();
    return fits;
}

bool LoanSession::setInsurance(const Decimal& monthly) {
    const bool fits = mov_->setInsurance(monthly);
    inputChanged();
    return fits;
}

bool LoanSession::setHomeValue(const Decimal& value) {
    const bool fits = homeValue_.store(value);
    inputChanged();
    return fits;
}

void LoanSession::setRateSchedule(const RateSchedule& schedule) {
    rateSchedule_ = schedule;
    inputChanged();
}

ShownResults LoanSession::shown() const {
    return shownResults(results_, *mov_, homeValue_, rateSchedule_);
}

bool LoanSession::resultsCurrent() const {
    // results_ is tested before it is read through. A refused calculation or refused totals count
    // as not current even when no input has changed since.
    return results_ && results_->totalsCurrent() && !shown().stale;
}

LoanChartSeries LoanSession::chartSeries() const {
    // work_ belongs to the inputs of the last calculation, so it can be read as it stands only
    // while those are still the record's; after an edit the series has to be calculated.
    return resultsCurrent() ? calculatedLoanChartSeries(*mov_, *work_, clock_, rateChanges())
                            : loanChartSeries(*mov_, *work_, clock_, rateChanges());
}

ComparedLoan LoanSession::comparedLoan() const {
    return resultsCurrent() ? comparedCalculatedLoan(*mov_, *work_, results_->totals)
                            : compareFigures(*mov_, *work_, clock_, homeValue_, rateChanges());
}

CalcOutcome LoanSession::calculate() {
    CalcOutcome outcome = quillon::calculate(*mov_, *work_, clock_, rateChanges());
    takeResults(outcome);
    return outcome;
}

AmortizationTable LoanSession::amortizationTable(bool yearly) {
    AmortizationTable table =
        quillon::amortizationTable(*mov_, *work_, clock_, yearly, rateChanges());
    takeResults(table.outcome);
    return table;
}

AmortizationTable LoanSession::calendarYearTable() {
    AmortizationTable walked =
        quillon::amortizationTable(*mov_, *work_, clock_, false, rateChanges());
    // Taken even when refused, so that results() carries the refusal. It also fills results_,
    // which the lines below read without testing it.
    takeResults(walked.outcome);
    if (!walked.outcome.ok()) {
        return walked;
    }
    if (!results_->totals.outcome.ok()) {
        AmortizationTable refused;
        refused.outcome = results_->totals.outcome;
        return refused;
    }
    return quillon::calendarYearTable(*mov_, results_->totals.calendarYears, clock_.now().year);
}

void LoanSession::keepEditedPayments(const EditedPayments& edited) {
    quillon::keepEditedPayments(*mov_, edited);
}

void LoanSession::clear() {
    mov_->clear();
    (void)work_->payment.store(Decimal());
    (void)work_->totalPayment.store(Decimal());
    (void)work_->remainingPrincipal.store(Decimal());
    work_->payoffDate = 0;
    homeValue_ = {};
    rateSchedule_ = {};
    // Dropped before the listener runs, so that it finds no figures instead of those of the loan
    // just cleared.
    results_.reset();
    inputChanged();
}

void LoanSession::takeResults(const CalcOutcome& outcome) {
    // Reads mov_ and work_ as the calculation left them: nothing may change either between that
    // calculation and this call.
    results_ = resultsOfCalculation(outcome, *mov_, *work_, homeValue_, rateSchedule_, clock_);
    inputChanged();
}

} // namespace quillon
