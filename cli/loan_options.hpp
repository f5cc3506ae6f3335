// The LOAN options of the command line (--amount, --rate, --term, ...) and filling the working
// record from them, as the main window's entry fields would.
#pragma once

#include "core/loan_record.hpp"
#include "core/working_storage.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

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
    std::optional<std::string> name;
    // A stored loan instead of the figures above.
    std::optional<std::string> portfolio;
    std::optional<std::string> loan;
};

// Adds the LOAN options to a command: the loan's figures (--amount, --rate and --term
// required) or --portfolio FILE --loan TITLEKEY.
void addLoanOptions(CLI::App& command, LoanOptions& options);

// Clears the working record and the working storage and fills the record: amount ->
// MOV:LOCATION, rate -> MOV:AUTHOR, term -> MOV:CATEGORY, cycle -> MOV:PAYCYCLE, compound ->
// MOV:COMPOUND (both blank when absent), extra -> MOV:EDITION, first -> MOV:VALUE (0 when
// absent), pmi, taxes, insurance -> their fields, name -> MOV:TITLE; then resolves the pay
// cycle and the compounding. Returns the problem, naming its option, when a value is not a
// number or date or does not fit its field.
[[nodiscard]] std::optional<std::string> fillLoan(const LoanOptions& options, LoanRecord& mov,
                                    WorkingStorage& work);

// The loan a command works on. From a portfolio: the first loan in list order whose title key
// is --loan, taken as it is stored (its compounding is not resolved again), with OLDPAYOFF from
// its own payoff period, as showing it in the window does; the file is opened read-only and
// never changed. Otherwise fillLoan. Returns the problem when there is no such loan or the
// options do not describe one loan.
[[nodiscard]] std::optional<std::string> loadLoan(const LoanOptions& options, LoanRecord& mov,
                                    WorkingStorage& work);

} // namespace quillon::cli
