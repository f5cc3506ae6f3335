// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a loan on Qt Charts: the balance after every payment (with the plain schedule's
// when it differs), each loan year's (or calendar year's) interest and principal as stacked bars,
// and the interest paid so far, the regular payment and the rate as step lines, the balance,
// interest and payment charts with a dotted line where today stands on the time axis; and the
// balances of several loans on one time scale. Every chart has titled axes with formatted
// amounts, a legend, and a tooltip with the exact figures under the pointer.
#pragma once

#include "report/loan_chart_series.hpp"

#include <QChart>
#include <memory>
#include <vector>

class QPalette;

namespace quillon {

std::unique_ptr<QChart> balanceChart(const LoanChartSeries& series);
std::unique_ptr<QChart> yearChart(const LoanChartSeries& series);
// The same bars by calendar year (by the payments' dates); no bars without a first payment date.
std::unique_ptr<QChart> calendarYearChart(const LoanChartSeries& series);
std::unique_ptr<QChart> interestChart(const LoanChartSeries& series);
// The regular payment over time as a step line against the amounts, and the rate as a step line
// against percent on the right; steps where a rate change recasts the payment.
std::unique_ptr<QChart> paymentChart(const LoanChartSeries& series);

// The loans' balances against the years from their start; a refused loan has no line.
std::unique_ptr<QChart> balancesChart(const std::vector<LoanChartSeries>& loans);

// The light or the dark theme, as the palette's window colour is light or dark.
void applyPalette(QChart& chart, const QPalette& palette);

} // namespace quillon
