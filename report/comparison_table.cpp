// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's rows in either style.
#include "report/comparison_table.hpp"

#include "core/iso_date.hpp"
#include "core/pictures.hpp"
#include "core/user_text.hpp"
#include "report/csv_field.hpp"

#include <algorithm>
#include <functional>

namespace quillon {

namespace {

// Text of blanks alone comes back empty: find_first_not_of then gives npos, which erase takes as a
// count reaching to the end.
std::string trimmedLeft(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string amount(const Decimal& value, TableStyle style) {
    return style == TableStyle::data ? value.toFixed(2) : amountInText(value);
}

// Date number 0 stands for no date. The data leaves such a cell empty, so that the column holds
// either an ISO date or nothing; the window says it in words.
std::string dateText(DateNumber date, TableStyle style) {
    if (date == 0) {
        return style == TableStyle::data ? "" : userText("ComparisonTable", "no date");
    }
    if (style == TableStyle::data) {
        return isoDate(date).value_or("");
    }
    // The cells are joined with other text, as in "3/01/2031 (payment 61)", so blanks in front of
    // the formatted date are taken off.
    return trimmedLeft(formatInteger(date, "D2"));
}

std::string moneyDifference(const Decimal& d, TableStyle style) {
    if (style == TableStyle::data) {
        return d.toFixed(2);
    }
    // Zero is settled before the sign is looked at, since the choice below knows only less and
    // more and would call an equal amount "more".
    if (d.isZero()) {
        return userText("ComparisonTable", "the same");
    }
    return fillText(d.isNegative() ? userText("ComparisonTable", "%1 less")
                                   : userText("ComparisonTable", "%1 more"),
                    {amount(d, style)});
}

// Takes the difference as loan less first: -12 gives "12 fewer" in the window and stays "-12" in
// the data. An absent count gives an empty cell, which differs from a difference of 0, "the same".
std::string paymentsDifference(const std::optional<std::int32_t>& d, TableStyle style) {
    if (!d) {
        return "";
    }
    if (style == TableStyle::data) {
        return std::to_string(*d);
    }
    if (*d == 0) {
        return userText("ComparisonTable", "the same");
    }
    // The wording carries the direction, so the number itself is written without its sign.
    return fillText(*d < 0 ? userText("ComparisonTable", "%1 fewer")
                           : userText("ComparisonTable", "%1 more"),
                    {std::to_string(*d < 0 ? -*d : *d)});
}

// How much longer or shorter the payments take: "15 years longer", "less than a month shorter".
std::string timeDifference(const LoanDifference& d, TableStyle style) {
    if (style == TableStyle::data) {
        return std::to_string(d.payoffMonths);
    }
    // The sign is held apart from the month count because the count can be 0 while the times still
    // differ. Only a sign of 0 means "the same"; a count of 0 with a sign of -1 gives "less than a
    // month shorter". The data writes the count alone, so there both cases read "0".
    if (d.payoffTimeSign == 0) {
        return userText("ComparisonTable", "the same");
    }
    const std::string span = d.payoffMonths == 0 ? userText("Duration", "less than a month")
                                                 : monthsAsYears(d.payoffMonths);
    return fillText(d.payoffTimeSign < 0 ? userText("ComparisonTable", "%1 shorter")
                                         : userText("ComparisonTable", "%1 longer"),
                    {span});
}

// Reads againstFirst without a check, so it may be called only for a loan that has its
// differences; differenceRow sees to that. Both loans are needed because the window's text is a
// calendar span between the two payoff dates, while the data takes the stored count of days.
std::string payoffDifference(const ComparedLoan& first, const ComparedLoan& loan,
                             TableStyle style) {
    const std::optional<std::int32_t> days = loan.againstFirst->payoffDays;
    if (!days) {
        return "";
    }
    if (style == TableStyle::data) {
        return std::to_string(*days);
    }
    const std::string span = calendarSpan(first.figures.paidOff, loan.figures.paidOff);
    // With the same payoff date the span's own wording stands alone, as neither "earlier" nor
    // "later" would fit.
    if (*days == 0) {
        return span;
    }
    return fillText(*days < 0 ? userText("ComparisonTable", "%1 earlier")
                              : userText("ComparisonTable", "%1 later"),
                    {span});
}

using Cell = std::function<std::string(const ComparedLoan&)>;

} // namespace

// Builds the table row by row, and the order of the calls below is the order of the rows. The
// helpers nest: each ends in `row`, which asks its cell function once per loan, so every row has
// exactly one cell per loan in the order of `loans`.
std::vector<ComparisonRow> comparisonRows(const std::vector<ComparedLoan>& loans,
                                          TableStyle style) {
    const bool shown = style == TableStyle::shown;
    std::vector<ComparisonRow> rows;
    // A row of text or of figures, filled for every loan.
    const auto row = [&](std::string label, bool figures, const Cell& cell) {
        ComparisonRow made{std::move(label), {}, figures};
        for (const ComparedLoan& loan : loans) {
            made.cells.push_back(cell(loan));
        }
        rows.push_back(std::move(made));
    };
    // A row of the loan's own text (its name, its cycle), and one of its own figures.
    const auto textRow = [&](std::string label, const Cell& cell) {
        row(std::move(label), false, cell);
    };
    const auto fieldRow = [&](std::string label, const Cell& cell) {
        row(std::move(label), true, cell);
    };
    // A row of computed figures, empty for a refused loan.
    const auto figureRow = [&](std::string label, const Cell& cell) {
        fieldRow(std::move(label), [&](const ComparedLoan& loan) {
            return loan.outcome.ok() ? cell(loan) : std::string();
        });
    };
    // A row of differences, empty where there is none.
    const auto differenceRow = [&](std::string label, const Cell& cell) {
        fieldRow(std::move(label), [&](const ComparedLoan& loan) {
            return loan.againstFirst ? cell(loan) : std::string();
        });
    };

    // Labels are handed on as text keys, not as finished wording: comparisonText looks each one up
    // with userText under the same context, while the CSV file writes the key itself. A label
    // changed here must therefore still match its entry there.
    textRow(textId("ComparisonTable", "Loan"),
            [](const ComparedLoan& l) { return l.figures.name; });
    fieldRow(textId("ComparisonTable", "Amount"),
             [&](const ComparedLoan& l) { return amount(l.figures.amount, style); });
    fieldRow(textId("ComparisonTable", "Interest rate"), [&](const ComparedLoan& l) {
        // The percent sign is left out of the data so that the cell remains a plain number.
        return shown ? storedRateText(l.figures.rate) + " %" : storedRateText(l.figures.rate);
    });
    fieldRow(textId("ComparisonTable", "Term"), [&](const ComparedLoan& l) {
        const std::string years = std::to_string(l.figures.term);
        if (!shown) {
            return years;
        }
        // One year has a sentence of its own, because the general pattern would give "1 years".
        return l.figures.term == 1 ? userText("Duration", "1 year")
                                   : fillText(userText("Duration", "%1 years"), {years});
    });
    textRow(textId("ComparisonTable", "Pay cycle"),
            [](const ComparedLoan& l) { return l.figures.payCycle; });
    textRow(textId("ComparisonTable", "Compounding"),
            [](const ComparedLoan& l) { return l.figures.compounding; });
    fieldRow(textId("ComparisonTable", "Extra payment"),
             [&](const ComparedLoan& l) { return amount(l.figures.extraPayment, style); });
    // The row of reasons appears as soon as one loan is refused, and then has a cell for every
    // loan, accepted ones included, to keep the columns aligned.
    bool anyRefused = false;
    for (const ComparedLoan& loan : loans) {
        anyRefused = anyRefused || !loan.outcome.ok();
    }
    if (anyRefused) {
        textRow(textId("ComparisonTable", "Refused"),
                [](const ComparedLoan& l) { return l.outcome.reason(); });
    }
    figureRow(textId("ComparisonTable", "Payment"),
              [&](const ComparedLoan& l) { return amount(l.figures.payment, style); });
    // A comparison of loans whose rates never change keeps its rows as they always were.
    const bool anyRateChanges = std::any_of(loans.begin(), loans.end(), [](const ComparedLoan& l) {
        return l.outcome.ok() && l.figures.rateChanges;
    });
    if (anyRateChanges) {
        figureRow(textId("ComparisonTable", "Highest payment"),
                  [&](const ComparedLoan& l) { return amount(l.figures.highestPayment, style); });
        // The window joins date and payment number in one cell, while the data splits them over
        // two rows so that each cell holds a single value.
        if (shown) {
            figureRow(textId("ComparisonTable", "Highest payment from"),
                      [&](const ComparedLoan& l) {
                          const std::string payment =
                              fillText(userText("ComparisonTable", "payment %1"),
                                       {std::to_string(l.figures.highestPaymentPeriod)});
                          const DateNumber from = l.figures.highestPaymentDate;
                          // Without a date the payment number stands alone, which avoids a cell
                          // reading "no date (payment 61)".
                          return from == 0 ? payment : dateText(from, style) + " (" + payment + ")";
                      });
        } else {
            figureRow(textId("ComparisonTable", "Highest payment from (payment)"),
                      [](const ComparedLoan& l) {
                          return std::to_string(l.figures.highestPaymentPeriod);
                      });
            figureRow(textId("ComparisonTable", "Highest payment from (date)"),
                      [&](const ComparedLoan& l) {
                          return dateText(l.figures.highestPaymentDate, style);
                      });
        }
        figureRow(textId("ComparisonTable", "Highest rate"), [&](const ComparedLoan& l) {
            const std::string rate = storedRateText(l.figures.highestRate);
            return shown ? rate + " %" : rate;
        });
    }
    figureRow(textId("ComparisonTable", "Monthly outlay"),
              [&](const ComparedLoan& l) { return amount(l.figures.monthlyOutlay, style); });
    figureRow(textId("ComparisonTable", "Number of payments"),
              [](const ComparedLoan& l) { return std::to_string(l.figures.noPayments); });
    figureRow(textId("ComparisonTable", "Paid off"),
              [&](const ComparedLoan& l) { return dateText(l.figures.paidOff, style); });
    figureRow(textId("ComparisonTable", "Total interest"),
              [&](const ComparedLoan& l) { return amount(l.figures.totalInterest, style); });
    figureRow(textId("ComparisonTable", "Total paid"),
              [&](const ComparedLoan& l) { return amount(l.figures.totalPaid, style); });
    // A single loan has nothing to be compared with. The return also covers an empty list, for
    // which front() below would be undefined.
    if (loans.size() < 2) {
        return rows;
    }
    const ComparedLoan& first = loans.front();
    differenceRow(textId("ComparisonTable", "Interest against the first"),
                  [&](const ComparedLoan& l) {
                      return moneyDifference(l.againstFirst->totalInterest, style);
                  });
    differenceRow(
        textId("ComparisonTable", "Total paid against the first"),
        [&](const ComparedLoan& l) { return moneyDifference(l.againstFirst->totalPaid, style); });
    differenceRow(textId("ComparisonTable", "Monthly outlay against the first"),
                  [&](const ComparedLoan& l) {
                      return moneyDifference(l.againstFirst->monthlyOutlay, style);
                  });
    // Counts of payments compare only between cycles of as many payments a year; the window
    // then sets the time the payments take against the first's. The data has both, the count
    // where it compares.
    const bool countsCompare = std::all_of(loans.begin(), loans.end(), [&](const ComparedLoan& l) {
        return !l.againstFirst || l.againstFirst->payments.has_value();
    });
    // This condition and the next complement each other: in the window exactly one of the two rows
    // appears, in the data both do. With a monthly loan first and one of another cycle beside it,
    // the window shows the time row only.
    if (!shown || countsCompare) {
        differenceRow(textId("ComparisonTable", "Payments against the first"),
                      [&](const ComparedLoan& l) {
                          return paymentsDifference(l.againstFirst->payments, style);
                      });
    }
    if (!shown || !countsCompare) {
        differenceRow(
            shown ? textId("ComparisonTable", "Time to pay off against the first")
                  : textId("ComparisonTable", "Time to pay off against the first (months)"),
            [&](const ComparedLoan& l) { return timeDifference(*l.againstFirst, style); });
    }
    differenceRow(shown ? textId("ComparisonTable", "Paid off against the first")
                        : textId("ComparisonTable", "Paid off against the first (days)"),
                  [&](const ComparedLoan& l) { return payoffDifference(first, l, style); });
    return rows;
}

// The first row made by comparisonRows becomes the header line, so the "Loan" row has to stay
// first there.
std::vector<std::string> comparisonCsvLines(const std::vector<ComparedLoan>& loans) {
    std::vector<std::string> lines;
    for (const ComparisonRow& row : comparisonRows(loans, TableStyle::data)) {
        std::string line = csvField(row.label);
        for (const std::string& cell : row.cells) {
            line += ',';
            // The row's flag decides the guard: a difference of "-1234.56" passes as it is, while
            // a loan named "-A" becomes "'-A". A text row flagged as figures would lose its
            // apostrophe.
            line += row.figures ? csvFigure(cell) : csvField(cell);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string comparisonText(const std::vector<ComparedLoan>& loans) {
    std::string text;
    for (const ComparisonRow& row : comparisonRows(loans, TableStyle::shown)) {
        text += userText("ComparisonTable", row.label.c_str());
        for (const std::string& cell : row.cells) {
            // The tab is written for an empty cell too, so later loans keep their column.
            text += '\t' + cell;
        }
        text += '\n';
    }
    return text;
}

} // namespace quillon
