// SPDX-License-Identifier: GPL-3.0-or-later
// The LOAN options of the command line (--amount, --rate, --term, ...) and filling the working
// record from them, as the main window's entry fields would.
#pragma once

#include "core/home_value.hpp"
#include "core/loan_record.hpp"
#include "core/rate_schedule.hpp"
#include "core/working_storage.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <variant>

namespace quillon::cli {

struct LoanOptions {
    std::string amount;
    std::string rate;
    std::string term;
    std::optional<std::string> cycle;
    std::optional<std::string> compound;
    std::optional<std::string> extra;
    std::optional<std::string> first;
    std::optional<std::string> pmi;
    std::optional<std::string> taxes;
    std::optional<std::string> insurance;
    std::optional<std::string> homeValue;
    std::optional<std::string> name;
    // A stored loan instead of the figures above.
    std::optional<std::string> portfolio;
    std::optional<std::string> loan;
    std::optional<int> loanAt;
};

// A stored loan by its title key (the first in list order with that key) or by its place in
// the list (from 1).
using StoredLoanName = std::variant<std::string, int>;

// Adds the LOAN options to a command: the loan's figures (--amount, --rate and --term
// required) or --portfolio FILE with --loan TITLEKEY or --loan-at N.
void addLoanOptions(CLI::App& command, LoanOptions& options);

// Clears the working record and the working storage and fills the record: amount ->
// MOV:LOCATION, rate -> MOV:AUTHOR, term -> MOV:CATEGORY, cycle -> MOV:PAYCYCLE, compound ->
// MOV:COMPOUND (both blank when absent), extra -> MOV:EDITION, first -> MOV:VALUE (0 when
// absent), pmi, taxes, insurance -> their fields, name -> MOV:TITLE; then resolves the pay
// cycle and the compounding. Returns the problem, naming its option, when a value is not a
// number or date or does not fit its field.
[[nodiscard]] std::optional<std::string> fillLoan(const LoanOptions& options, LoanRecord& mov,
                                                  WorkingStorage& work);

// --home-value, stored as the home's value (not given when absent or 0). Returns the problem,
// naming its option, when it is not a number or does not fit, and the calculation's kind of
// sentence when it is negative.
[[nodiscard]] std::optional<std::string> fillHomeValue(const LoanOptions& options,
                                                       HomeValue& homeValue);

// Reads the stored loan `name` of the portfolio as showing it does: taken as it is stored (its
// compounding is not resolved again), with OLDPAYOFF from its own payoff period, and its home
// value (0 when it has none) and rate schedule; the file is opened read-only and never changed.
// Returns the problem when there is no such loan.
std::optional<std::string> readStoredLoan(const std::string& portfolio, const StoredLoanName& name,
                                          LoanRecord& mov, WorkingStorage& work,
                                          HomeValue& homeValue, RateSchedule& rateSchedule);

// Whether the options give a loan's figures (any of --amount .. --name).
bool givesLoanFigures(const LoanOptions& options);

// The loan a command works on, its home's value and its rate schedule. From a portfolio: the
// loan --loan or --loan-at names, taken as it is stored (its compounding is not resolved again),
// with OLDPAYOFF from its own payoff period and the home value and rate schedule stored with it,
// as showing it in the window does; the file is opened read-only and never changed. Otherwise
// fillLoan and fillHomeValue. Returns the problem when there is no such loan or the options do not
// describe one loan.
[[nodiscard]] std::optional<std::string> loadLoan(const LoanOptions& options, LoanRecord& mov,
                                                  WorkingStorage& work, HomeValue& homeValue,
                                                  RateSchedule& rateSchedule);

} // namespace quillon::cli
