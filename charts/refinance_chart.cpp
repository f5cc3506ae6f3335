// SPDX-License-Identifier: GPL-3.0-or-later
// The cumulative cost of both loans on Qt Charts.
#include "charts/refinance_chart.hpp"

#include "charts/chart_texts.hpp"

#include <QCoreApplication>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

namespace quillon {
namespace {

// Looks texts up under one fixed context, "RefinanceChart", so translations must be filed under
// that name. Callers fill %1 and the like after translation, which lets a translation reorder
// them.
QString tr(const char* text) {
    return QCoreApplication::translate("RefinanceChart", text);
}

// Floating, for drawing only: the days since the refinance date as years of 365.25 days.
double yearsAfter(const Refinance& refinance, DateNumber date) {
    // The difference is taken in whole days before the division: 1461 days after the refinance
    // date gives 4.0.
    return static_cast<double>(date - refinance.date) / 365.25;
}

} // namespace

std::unique_ptr<QChart> refinanceCostChart(const Refinance& refinance) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(tr("Cost from the refinance date"));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* oldLine = new QLineSeries;
    oldLine->setName(tr("Old loan"));
    auto* newLine = new QLineSeries;
    newLine->setName(tr("New loan"));
    double top = 0.0;
    double end = 0.0;
    // Both lines get a point at the same x for each entry, and `top` follows the higher of the two
    // so one vertical axis fits both.
    for (const CumulativeCost& point : refinance.cumulativeCost) {
        const double x = yearsAfter(refinance, point.date);
        oldLine->append(x, point.oldLoan.toReal());
        newLine->append(x, point.newLoan.toReal());
        top = std::max({top, point.oldLoan.toReal(), point.newLoan.toReal()});
        end = std::max(end, x);
    }
    auto* years = new QValueAxis;
    years->setTitleText(tr("Years from %1").arg(dateText(refinance.date)));
    years->setLabelFormat(QStringLiteral("%.0f"));
    // At least one year wide, so the axis keeps a real span even with no points.
    years->setRange(0.0, std::max(end, 1.0));
    auto* cost = new QValueAxis;
    cost->setTitleText(tr("Paid"));
    cost->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves 5% above the highest point, so a top of 600,000 gives an axis to 630,000; with no
    // cost at all it runs to 1.
    cost->setRange(0.0, top > 0.0 ? top * 1.05 : 1.0);
    chart->addAxis(years, Qt::AlignBottom);
    chart->addAxis(cost, Qt::AlignLeft);
    for (QLineSeries* line : {oldLine, newLine}) {
        // The series and both axes must belong to the chart before attachAxis can join them; the
        // chart then owns them.
        chart->addSeries(line);
        line->attachAxis(years);
        line->attachAxis(cost);
    }
    if (refinance.breakEven) {
        auto* mark = new QScatterSeries;
        mark->setName(tr("Break-even"));
        mark->setMarkerSize(12.0);
        // The mark takes its height from the first cost point dated exactly on the break-even
        // date, so it sits on the new loan's line. Without such a point the series stays empty but
        // is still added.
        const auto at = std::find_if(
            refinance.cumulativeCost.begin(), refinance.cumulativeCost.end(),
            [&](const CumulativeCost& point) { return point.date == refinance.breakEven->date; });
        if (at != refinance.cumulativeCost.end()) {
            mark->append(yearsAfter(refinance, at->date), at->newLoan.toReal());
        }
        chart->addSeries(mark);
        mark->attachAxis(years);
        mark->attachAxis(cost);
    }
    return chart;
}

QString refinanceChartDescription(const Refinance& refinance) {
    // back() below needs at least one point.
    if (refinance.cumulativeCost.empty()) {
        return {};
    }
    // The costs are running totals, so the last entry holds the final figure for each loan.
    const CumulativeCost& last = refinance.cumulativeCost.back();
    QString text =
        tr("Cost from %1: old loan %2, new loan %3 by their last payments")
            .arg(dateText(refinance.date), amountText(last.oldLoan), amountText(last.newLoan));
    if (refinance.breakEven) {
        return text + tr("; break-even at payment %1 (%2).")
                          .arg(refinance.breakEven->payment)
                          .arg(dateText(refinance.breakEven->date));
    }
    return text + tr("; no break-even within the old loan's term.");
}

} // namespace quillon
