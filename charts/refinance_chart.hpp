// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a refinance: what the old loan and the new one have cost from the refinance
// date on, against the years since it, with the break-even marked where the new loan's line
// falls to the old one's.
#pragma once

#include "report/refinance.hpp"

#include <QChart>
#include <QString>
#include <memory>

namespace quillon {

// The chart's series are named tr("Old loan"), tr("New loan") and tr("Break-even"), the last a
// single point (none when the refinance never breaks even). The horizontal axis counts years
// from the refinance date (365.25 days each), the vertical one amounts from 0.
std::unique_ptr<QChart> refinanceCostChart(const Refinance& refinance);

// What the chart shows, for a reader who cannot see it: "Cost from 1/01/2027: old loan
// 674,533.66, new loan 635,367.22 by their last payments; break-even at payment 10
// (11/01/2027)." or "...; no break-even within the old loan's term."
QString refinanceChartDescription(const Refinance& refinance);

} // namespace quillon
