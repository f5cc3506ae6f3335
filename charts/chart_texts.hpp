// SPDX-License-Identifier: GPL-3.0-or-later
// The words and figures the charts show: amounts as the program formats them, dates as its
// windows do, and the tooltips with the exact figures of a point or a year.
#pragma once

#include "report/loan_chart_series.hpp"

#include <QString>
#include <vector>

namespace quillon {

// To the cent with thousands separators: "185,354.02"; a '-' before a negative amount.
QString amountText(const Decimal& amount);

// As the windows show dates: " 2/01/2002" without its leading blank; empty for no date.
QString dateText(DateNumber date);

// "Payment 12 (2/01/2002)" or "Start (1/01/2001)"; without the date when there is none.
QString pointLabel(const SeriesPoint& point);

// A point of a balance line: its label, then "Remaining principal: 185,354.02", headed by the
// line's name ("Plain schedule", a loan's name) when there is one.
QString balanceTip(const QString& lineName, const SeriesPoint& point);

// "Year 5", "Interest: 11,269.68", "Principal paid: 2,767.44" on three lines.
QString yearTip(const YearBar& year);

// A point of the interest line: its label, then "Interest so far: 12,345.67".
QString interestTip(const SeriesPoint& point);

// A point of the regular payment: its label, then "Regular payment: 2,154.63".
QString paymentTip(const SeriesPoint& point);

// A point of the rate: its label, then "Annual rate: 8.000 %" (3 places at least, as the rate
// entry shows a rate).
QString rateTip(const SeriesPoint& point);

// What a chart of the loan shows, for a reader who cannot see it: "Balance from 200,000.00 at
// the start to 0.00 at Payment 360 (3/01/2032). Most interest in year 1: 11,269.68." The
// payoff is the last point; the year named is the first with the largest interest. A loan whose
// rate changes adds the range of its regular payment and of its rate: "Regular payment from
// 1,798.65 to 2,154.63 at most; rate from 6.000 % to 8.000 % at most."
QString chartDescription(const LoanChartSeries& series);

// What the chart of loans side by side shows: each loan drawn, by its name, described as
// chartDescription() describes its own chart ("House: Balance from ..."); a loan refused is not
// drawn and not described.
QString balancesDescription(const std::vector<LoanChartSeries>& loans);

} // namespace quillon
