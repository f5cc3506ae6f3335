// SPDX-License-Identifier: GPL-3.0-or-later
// The refinance: both loans' tables from the date on, the costs, the break-even and the APRs.
#include "report/refinance.hpp"

#include "core/calculate.hpp"
#include "core/date_number.hpp"
#include "core/fixed_text.hpp"
#include "core/iso_date.hpp"
#include "core/pay_cycle.hpp"
#include "core/pictures.hpp"
#include "report/amortization.hpp"
#include "report/annual_percentage_rate.hpp"
#include "report/schedule_rows.hpp"

#include <memory>

namespace quillon {
namespace {

// Compares keeping a loan with replacing it on a given date by a new one. Both loans pass through
// the same table routine on private copies, and the comparison is drawn from the resulting rows.
// The old table comes first, because the payments already made by the date give the balance owed,
// and that balance with the costs gives the new loan's amount. Only then can the new loan be built
// and walked, and both sides be summed, rated and laid against each other date by date. Refusals
// travel back as a reason in the outcome, except that a refused APR leaves the remaining figures
// standing.
Decimal integer(std::int64_t value) {
    return Decimal::fromInteger(value);
}

// The name field's width.
constexpr std::size_t kNameWidth = 150;

// A loan's table as the amortize command builds it: calculated as showing it does, then the
// table's own calculation and passes, on copies.
struct WalkedTable {
    CalcOutcome outcome = CalcOutcome::done();
    std::unique_ptr<LoanRecord> mov;
    std::unique_ptr<WorkingStorage> work;
    std::vector<ScheduleRow> rows;
};

// The caller's record and storage stay as they were. When the calculation or the table is refused,
// the rows are left empty and the outcome holds the reason.
WalkedTable walkedTable(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                        const RateChanges& rateChanges) {
    WalkedTable table{CalcOutcome::done(),
                      std::make_unique<LoanRecord>(mov),
                      std::make_unique<WorkingStorage>(work),
                      {}};
    if (CalcOutcome shown = calculate(*table.mov, *table.work, clock, rateChanges); !shown.ok()) {
        table.outcome = std::move(shown);
        return table;
    }
    const AmortizationTable lines =
        amortizationTable(*table.mov, *table.work, clock, false, rateChanges);
    if (!lines.outcome.ok()) {
        table.outcome = lines.outcome;
        return table;
    }
    // The rows are read from the copies after the table's passes have run on them, so this must
    // stay last.
    table.rows = scheduleRows(*table.mov, *table.work, false);
    return table;
}

// Decimal, to the cent: payment x S / 12 + PMI + taxes / 12 + insurance.
Decimal monthlyOutlayOf(const LoanRecord& escrow, const Decimal& payment, int periodsPerYear) {
    // Rounding happens once, on the sum. A weekly payment of 300.00 gives 300 x 52 / 12 = 1300.00;
    // with PMI 50, yearly taxes 2400 and insurance 100 the outlay is 1300 + 50 + 200 + 100 =
    // 1650.00.
    return (payment * integer(periodsPerYear) / integer(12) + escrow.pmi() +
            escrow.taxes() / integer(12) + escrow.insurance())
        .roundedTo(2);
}

// The sums of the rows from `first` (an index into `rows`) on.
void sumFrom(const std::vector<ScheduleRow>& rows, std::size_t first, const Decimal& principal,
             LoanFromDate& loan) {
    Decimal paid;
    for (std::size_t k = first; k < rows.size(); ++k) {
        paid = paid + rows[k].payment;
    }
    // `first` must not exceed the number of rows, or this unsigned subtraction wraps.
    loan.payments = static_cast<std::int32_t>(rows.size() - first);
    // Whatever is paid beyond the principal counts as interest: three payments of 350.00 on a
    // principal of 1000.00 make 50.00.
    loan.interest = paid - principal;
    loan.totalPaid = paid;
    loan.payoffDate = rows.empty() ? 0 : rows.back().date;
}

std::optional<std::string> invalidTerms(const RefinanceTerms& terms) {
    if (terms.date == 0 || !isoDate(terms.date)) {
        return "Enter the refinance date as a date.";
    }
    if (terms.annualRate.isNegative()) {
        return "The new rate must be 0 % or more.";
    }
    if (terms.termYears < 1) {
        return "The new term must be 1 year or more.";
    }
    if (terms.closingCosts.isNegative() || terms.cashOut.isNegative()) {
        return "The closing costs and the cash out must be amounts of 0 or more.";
    }
    // 100 is excluded because financed points divide by 1 - points / 100, which would be zero
    // there.
    if (terms.pointsPercent.isNegative() || terms.pointsPercent >= integer(100)) {
        return "The points must be a percent from 0 up to less than 100.";
    }
    return std::nullopt;
}

// The record of the new loan on `terms` for `amount`, its escrow items those of `old`, its
// pay cycle and compounding resolved as the main window's lists resolve them.
std::optional<std::string> fillNewLoan(const LoanRecord& old, const RefinanceTerms& terms,
                                       const Decimal& amount, LoanRecord& loan) {
    loan.clear();
    if (!loan.setAmount(amount)) {
        return "The new amount, " + amountInText(amount) + ", is too large for a loan.";
    }
    // The term is checked against the 16-bit range here, before the cast below narrows it.
    if (!loan.setAnnualRate(terms.annualRate) || terms.termYears > INT16_MAX) {
        return "The new rate or term is too large for a loan.";
    }
    loan.setTermYears(static_cast<std::int16_t>(terms.termYears));
    loan.setPayCycle(terms.payCycle);
    loan.setCompound(terms.compounding);
    [[maybe_unused]] const bool pmi = loan.setPmi(old.pmi());
    [[maybe_unused]] const bool taxes = loan.setTaxes(old.taxes());
    [[maybe_unused]] const bool insurance = loan.setInsurance(old.insurance());
    findPayCycle(loan);
    findCompound(loan);
    // One period on, as the table counts them: the second payment of a loan paid from the date.
    loan.setFirstPaymentDate(terms.date);
    // The refinance date stands in as payment 1 only so that payment 2 can be worked out from it.
    // On a monthly cycle, a refinance on 15 March makes the first real payment fall on 15 April.
    loan.setFirstPaymentDate(paymentDate(loan, 2));
    return std::nullopt;
}

// Merges the two payment lists, both in date order, into running totals with one point per
// distinct date. The first point is the refinance date, where the old loan has cost nothing and
// the new one its cash costs. Once one list runs out, its total stays level while the other goes
// on.
void setCumulativeCosts(const std::vector<ScheduleRow>& oldRows, std::size_t firstOld,
                        const std::vector<ScheduleRow>& newRows, Refinance& refinance) {
    refinance.cumulativeCost.push_back({refinance.date, Decimal(), refinance.costsInCash});
    Decimal oldCost;
    Decimal newCost = refinance.costsInCash;
    std::size_t o = firstOld;
    std::size_t n = 0;
    while (o < oldRows.size() || n < newRows.size()) {
        // Exhausted lists are tested before their rows are read. The result is the date of at
        // least one list's next row, so one of the loops below always advances and the outer loop
        // ends.
        const DateNumber next = n == newRows.size()                 ? oldRows[o].date
                                : o == oldRows.size()               ? newRows[n].date
                                : oldRows[o].date < newRows[n].date ? oldRows[o].date
                                                                    : newRows[n].date;
        for (; o < oldRows.size() && oldRows[o].date == next; ++o) {
            oldCost = oldCost + oldRows[o].payment;
        }
        for (; n < newRows.size() && newRows[n].date == next; ++n) {
            newCost = newCost + newRows[n].payment;
        }
        refinance.cumulativeCost.push_back({next, oldCost, newCost});
    }
}

// Looks for the first payment of the new loan by whose date the old loan would have cost more by
// at least the cash costs. With costs of 300, an old payment of 1000 and a new one of 900 on the
// same dates, the savings run 100, 200, 300 and payment 3 breaks even. If none qualifies,
// `breakEven` is left untouched.
void setBreakEven(const std::vector<ScheduleRow>& oldRows, std::size_t firstOld,
                  const std::vector<ScheduleRow>& newRows, Refinance& refinance) {
    if (oldRows.size() <= firstOld) {
        return;
    }
    const DateNumber oldEnd = oldRows.back().date;
    Decimal oldPaid;
    Decimal newPaid;
    std::size_t o = firstOld;
    // Beyond the old loan's last payment only the new loan's total still grows, so the search
    // stops there.
    for (std::size_t n = 0; n < newRows.size() && newRows[n].date <= oldEnd; ++n) {
        for (; o < oldRows.size() && oldRows[o].date <= newRows[n].date; ++o) {
            oldPaid = oldPaid + oldRows[o].payment;
        }
        newPaid = newPaid + newRows[n].payment;
        const Decimal saved = oldPaid - newPaid;
        if (saved >= refinance.costsInCash) {
            refinance.breakEven =
                BreakEven{static_cast<std::int32_t>(n + 1), newRows[n].date, saved};
            return;
        }
    }
}

Refinance refused(std::string reason) {
    Refinance refinance;
    refinance.outcome = CalcOutcome::refused(std::move(reason));
    return refinance;
}

} // namespace

Refinance refinanceLoan(const LoanRecord& mov, const WorkingStorage& work, const Clock& clock,
                        const RefinanceTerms& terms, const RateChanges& rateChanges) {
    if (auto problem = invalidTerms(terms)) {
        return refused(*problem);
    }
    if (mov.firstPaymentDate() == 0) {
        return refused("The loan has no date of its first payment: a refinance needs the dates "
                       "of its payments.");
    }
    WalkedTable old = walkedTable(mov, work, clock, rateChanges);
    if (!old.outcome.ok()) {
        return refused(old.outcome.reason());
    }
    Refinance refinance;
    refinance.date = terms.date;
    std::size_t firstOld = 0;
    // A payment dated on the refinance day itself counts as made. With payments on the 1st and a
    // refinance on 1 June, the June payment belongs to the old loan and July's is the first one
    // replaced.
    while (firstOld < old.rows.size() && old.rows[firstOld].date <= terms.date) {
        ++firstOld;
    }
    if (firstOld == old.rows.size()) {
        const auto paidOff =
            isoDate(old.rows.empty() ? mov.firstPaymentDate() : old.rows.back().date);
        return refused("The loan is paid off by " + paidOff.value_or("then") +
                       ": nothing is left to refinance.");
    }
    refinance.oldPaymentsMade = static_cast<std::int32_t>(firstOld);
    // Before the first payment the whole loan amount is owed; afterwards it is the balance left by
    // the last payment made.
    refinance.owed = firstOld == 0 ? mov.amount() : old.rows[firstOld - 1].remainingPrincipal;

    // Decimal: the costs and the new amount, each to the cent.
    refinance.closingCosts = terms.closingCosts.roundedTo(2);
    refinance.cashOut = terms.cashOut.roundedTo(2);
    const Decimal pointsShare = terms.pointsPercent / integer(100);
    if (terms.costsFinanced) {
        const Decimal base = refinance.owed + refinance.cashOut + refinance.closingCosts;
        // Points are a share of the new amount, which itself includes them, so the base is divided
        // by what remains after them. A base of 98,000 with 2 points gives 98,000 / 0.98 =
        // 100,000.00.
        refinance.newAmount = (base / (integer(1) - pointsShare)).roundedTo(2);
        // Taken as the difference rather than as a percentage, so that base and points add up to
        // the rounded new amount to the cent.
        refinance.points = refinance.newAmount - base;
        refinance.costsFinanced = refinance.points + refinance.closingCosts;
    } else {
        refinance.newAmount = refinance.owed + refinance.cashOut;
        refinance.points = (refinance.newAmount * pointsShare).roundedTo(2);
        refinance.costsInCash = refinance.points + refinance.closingCosts;
    }
    // Reached when the balance is already cleared and no cash out or financed cost lifts the
    // amount above zero.
    if (refinance.newAmount.isNegative() || refinance.newAmount.isZero()) {
        return refused("The loan owes nothing on that date: nothing is left to refinance.");
    }

    auto loan = std::make_unique<LoanRecord>();
    if (auto problem = fillNewLoan(mov, terms, refinance.newAmount, *loan)) {
        return refused(*problem);
    }
    const auto fresh = std::make_unique<WorkingStorage>();
    // The new loan starts without rate changes. `fresh` is only copied here, so the APR
    // calculation further down still receives it unused.
    WalkedTable renewed = walkedTable(*loan, *fresh, clock, {});
    if (!renewed.outcome.ok()) {
        return refused(renewed.outcome.reason());
    }
    refinance.newLoanRecord = *renewed.mov;

    LoanFromDate& before = refinance.oldLoan;
    before.periodsPerYear = scheduledPeriodsPerYear(*old.mov);
    // Rows count from 0 and periods from 1: with 24 payments made, the next one belongs to period
    // 25.
    before.payment = regularPaymentOfPeriod(*old.work, static_cast<std::int32_t>(firstOld + 1));
    before.monthlyOutlay = monthlyOutlayOf(mov, before.payment, before.periodsPerYear);
    sumFrom(old.rows, firstOld, refinance.owed, before);

    LoanFromDate& after = refinance.newLoan;
    after.periodsPerYear = scheduledPeriodsPerYear(*renewed.mov);
    after.payment = renewed.work->payment.value();
    // The escrow items come from the old loan on both sides, so the two outlays differ only
    // through payment and cycle.
    after.monthlyOutlay = monthlyOutlayOf(mov, after.payment, after.periodsPerYear);
    sumFrom(renewed.rows, 0, refinance.newAmount, after);
    // Added after the sums, so that cash costs raise the total paid but not the interest. Financed
    // costs are already inside the new amount and are repaid through its payments.
    after.totalPaid = after.totalPaid + refinance.costsInCash;

    // Rates the old loan as it was passed in, not just its remainder from the refinance date, and
    // with no finance charges.
    const AnnualPercentageRate oldApr =
        annualPercentageRate(mov, work, clock, Decimal(), rateChanges);
    if (oldApr.outcome.ok()) {
        before.apr = oldApr.apr;
    } else {
        before.aprRefused = oldApr.outcome.reason();
    }
    // Points always count as a finance charge, closing costs only when the terms say so.
    const Decimal financeCharges =
        refinance.points +
        (terms.closingCostsAreFinanceCharges ? refinance.closingCosts : Decimal());
    const AnnualPercentageRate newApr =
        annualPercentageRate(*renewed.mov, *fresh, clock, financeCharges);
    refinance.amountFinanced = newApr.amountFinanced;
    if (newApr.outcome.ok()) {
        after.apr = newApr.apr;
    } else {
        after.aprRefused = newApr.outcome.reason();
    }

    setBreakEven(old.rows, firstOld, renewed.rows, refinance);
    setCumulativeCosts(old.rows, firstOld, renewed.rows, refinance);
    return refinance;
}

// Proposes the first payment date after today. Since a payment on the refinance day counts as
// made, that payment still goes to the old loan. Today is the answer when the loan has no first
// payment date, its table is refused or no payment lies ahead.
DateNumber proposedRefinanceDate(const LoanRecord& mov, const WorkingStorage& work,
                                 const Clock& clock, const RateChanges& rateChanges) {
    const DateNumber now = today(clock);
    if (mov.firstPaymentDate() == 0) {
        return now;
    }
    const WalkedTable table = walkedTable(mov, work, clock, rateChanges);
    for (const ScheduleRow& row : table.rows) {
        if (row.date > now) {
            return row.date;
        }
    }
    return now;
}

std::string refinancedLoanName(std::string_view name, DateNumber date) {
    const std::string tail = " refinanced " + isoDate(date).value_or("");
    std::string lead(trimmedRight(name));
    if (lead.size() + tail.size() > kNameWidth) {
        // The tail is kept whole and the name gives way. With a ten-character date the tail takes
        // 22 bytes, which leaves 128 for the name.
        lead.resize(kNameWidth - tail.size());
        // No character cut in two: the bytes of one cut short go with it.
        while (!lead.empty() && (static_cast<unsigned char>(lead.back()) & 0x80U) != 0) {
            // In UTF-8 every byte of a multibyte character has its top bit set, so removal runs
            // back to the nearest ASCII byte and also takes complete multibyte characters that end
            // at the cut.
            lead.pop_back();
        }
    }
    return lead + tail;
}

} // namespace quillon
