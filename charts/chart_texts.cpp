// SPDX-License-Identifier: GPL-3.0-or-later
// Chart texts through the program's own pictures, so that a figure reads as everywhere else.
#include "charts/chart_texts.hpp"

#include "core/pictures.hpp"
#include "report/schedule_rows.hpp"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace quillon {

// Turns chart figures into the strings shown in tooltips and in accessible descriptions. The tips
// for the balance, interest, payment and rate lines build on pointLabel(), which names the point
// and adds dateText() when there is a date; yearTip() starts from the year instead.
// chartDescription() makes sentences out of whole series, and balancesDescription() joins these
// for several loans. Nothing is shared between calls, so their order is free. Money passes through
// amountText(), rates through scheduleRateText().
QString amountText(const Decimal& amount) {
    // The picture shows the magnitude; the sign is put back in front.
    const QString grouped = QString::fromStdString(amountInText(amount));
    return amount.isNegative() ? QStringLiteral("-") + grouped : grouped;
}

// Zero stands for no date and is caught before formatting; the empty result tells pointLabel() to
// leave off the brackets.
QString dateText(DateNumber date) {
    if (date == 0) {
        return {};
    }
    return QString::fromStdString(formatInteger(date, "D2")).trimmed();
}

QString pointLabel(const SeriesPoint& point) {
    const QString what =
        point.number == 0 ? QCoreApplication::translate("Charts", "Start")
                          : QCoreApplication::translate("Charts", "Payment %1").arg(point.number);
    const QString when = dateText(point.date);
    return when.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, when);
}

// Without a line name no line break is added either, so the tip then begins with the point's
// label.
QString balanceTip(const QString& lineName, const SeriesPoint& point) {
    QString tip = lineName.isEmpty() ? QString() : lineName + QLatin1Char('\n');
    return tip + pointLabel(point) +
           QCoreApplication::translate("Charts", "\nRemaining principal: ") +
           amountText(point.value);
}

QString yearTip(const YearBar& year) {
    // The year fills the lowest marker, %1; the two amounts then go into %2 and %3 in one call.
    return QCoreApplication::translate("Charts", "Year %1\nInterest: %2\nPrincipal paid: %3")
        .arg(year.year)
        .arg(amountText(year.interest), amountText(year.principalPaid));
}

QString interestTip(const SeriesPoint& point) {
    return pointLabel(point) + QCoreApplication::translate("Charts", "\nInterest so far: ") +
           amountText(point.value);
}

QString paymentTip(const SeriesPoint& point) {
    return pointLabel(point) + QCoreApplication::translate("LoanCharts", "\nRegular payment: %1")
                                   .arg(amountText(point.value));
}

QString rateTip(const SeriesPoint& point) {
    return pointLabel(point) + QCoreApplication::translate("LoanCharts", "\nAnnual rate: %1 %")
                                   .arg(QString::fromStdString(scheduleRateText(point.value)));
}

QString chartDescription(const LoanChartSeries& series) {
    QString text;
    if (!series.balance.empty()) {
        const SeriesPoint& start = series.balance.front();
        const SeriesPoint& end = series.balance.back();
        text = QCoreApplication::translate("Charts", "Balance from %1 at the start to %2 at %3.")
                   .arg(amountText(start.value), amountText(end.value), pointLabel(end));
    }
    const YearBar* most = nullptr;
    for (const YearBar& bar : series.years) {
        // Strictly less keeps the earlier year on a tie: interest of 500, 700 and 700 names the
        // second year, not the third.
        if (most == nullptr || most->interest < bar.interest) {
            most = &bar;
        }
    }
    if (most != nullptr) {
        // The leading %1 becomes a blank only when the balance sentence stands before this one.
        text += QStringLiteral("%1Most interest in year %2: %3.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral(" "))
                    .arg(most->year)
                    .arg(amountText(most->interest));
    }
    // Both lists must have points, because front() is taken of each below.
    if (series.rateChanges && !series.regularPayment.empty() && !series.rate.empty()) {
        // Starts from the first point, so the list must not be empty: 1,798.65, 2,154.63, 2,000.00
        // gives 2,154.63.
        const auto highest = [](const std::vector<SeriesPoint>& points) {
            Decimal top = points.front().value;
            for (const SeriesPoint& p : points) {
                top = std::max(top, p.value);
            }
            return top;
        };
        const auto rateText = [](const Decimal& rate) {
            return QString::fromStdString(scheduleRateText(rate));
        };
        text += QCoreApplication::translate(
                    "LoanCharts",
                    "%1Regular payment from %2 to %3 at most; rate from %4 % to %5 % at most.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral(" "),
                         amountText(series.regularPayment.front().value),
                         amountText(highest(series.regularPayment)),
                         rateText(series.rate.front().value), rateText(highest(series.rate)));
    }
    return text;
}

// Loans keep their given order, one blank between them; if all are refused or the list is empty,
// the result is empty.
QString balancesDescription(const std::vector<LoanChartSeries>& loans) {
    QStringList described;
    for (const LoanChartSeries& loan : loans) {
        if (!loan.outcome.ok()) {
            continue;
        }
        const QString name = QString::fromStdString(loan.name).trimmed();
        const QString figures = chartDescription(loan);
        described.append(name.isEmpty() ? figures : QStringLiteral("%1: %2").arg(name, figures));
    }
    return described.join(QLatin1Char(' '));
}

} // namespace quillon
