// SPDX-License-Identifier: GPL-3.0-or-later
// Charts from the series. Amounts are plotted as doubles; every text a user reads (axis
// labels, tooltips) comes from the exact decimal figures.
#include "charts/loan_charts.hpp"

#include "charts/chart_texts.hpp"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPalette>
#include <QPen>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace quillon {

namespace {

// Marks the plain schedule's line, which keeps its dashes through a change of theme.
constexpr const char* kPlainLine = "plainLine";
// Marks the line of today, dotted through a change of theme.
constexpr const char* kTodayLine = "todayLine";

using PlaceOf = std::function<double(const SeriesPoint&)>;
using TipOf = std::function<QString(const SeriesPoint&)>;

double msecsOf(DateNumber date) {
    const QDate calendarDay(year(date), month(date), day(date));
    return static_cast<double>(QDateTime(calendarDay, QTime(12, 0)).toMSecsSinceEpoch());
}

PlaceOf placeOf(const LoanChartSeries& series) {
    if (series.byDate) {
        return [](const SeriesPoint& p) { return msecsOf(p.date); };
    }
    return [](const SeriesPoint& p) { return static_cast<double>(p.number); };
}

// The index of the point nearest to `x` among points in ascending order of x.
int nearestPoint(const QList<QPointF>& points, double x) {
    const auto after = std::lower_bound(points.begin(), points.end(), x,
                                        [](const QPointF& p, double v) { return p.x() < v; });
    if (after == points.begin()) {
        return 0;
    }
    if (after == points.end() || x - (after - 1)->x() < after->x() - x) {
        return static_cast<int>(after - points.begin()) - 1;
    }
    return static_cast<int>(after - points.begin());
}

QLineSeries* lineOf(const std::vector<SeriesPoint>& points, const QString& name,
                    const PlaceOf& place, const TipOf& tip) {
    auto* line = new QLineSeries;
    line->setName(name);
    QList<QPointF> plotted;
    plotted.reserve(static_cast<qsizetype>(points.size()));
    for (const SeriesPoint& p : points) {
        plotted.append(QPointF(place(p), p.value.toReal()));
    }
    line->replace(plotted);
    QObject::connect(
        line, &QLineSeries::hovered, line, [line, points, tip](const QPointF& at, bool inside) {
            if (!inside || points.empty()) {
                QToolTip::hideText();
                return;
            }
            const int k = nearestPoint(line->points(), at.x());
            QToolTip::showText(QCursor::pos(), tip(points[static_cast<std::size_t>(k)]));
        });
    return line;
}

// A line that holds each value until the next point's, then steps: a point where the value
// changes is drawn twice, at the value before it and at its own. Its tooltips read the points
// as drawn, so the corner of a step tells the value that held up to it.
QLineSeries* stepLineOf(const std::vector<SeriesPoint>& points, const QString& name,
                        const PlaceOf& place, const TipOf& tip) {
    std::vector<SeriesPoint> drawn;
    drawn.reserve(points.size() + 2);
    for (const SeriesPoint& p : points) {
        if (!drawn.empty() && drawn.back().value != p.value) {
            SeriesPoint corner = p;
            corner.value = drawn.back().value;
            drawn.push_back(corner);
        }
        drawn.push_back(p);
    }
    return lineOf(drawn, name, place, tip);
}

// A step of 1, 2, 2.5 or 5 times a power of ten that splits `top` into at most about six parts.
double niceStep(double top) {
    const double rough = top / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

// An amount axis from 0 with labels grouped by thousands ("150,000").
QCategoryAxis* amountAxis(double top, const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double step = niceStep(top > 0 ? top : 1.0);
    const int parts = std::max(1, static_cast<int>(std::ceil(top / step - 1e-9)));
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    for (int n = 0; n <= parts; ++n) {
        const double value = n * step;
        axis->append(step < 1.0 ? grouped.toString(value, 'f', 2)
                                : grouped.toString(static_cast<qlonglong>(std::llround(value))),
                     value);
    }
    axis->setRange(0, parts * step);
    return axis;
}

double topOf(const std::vector<SeriesPoint>& points) {
    double top = 0;
    for (const SeriesPoint& p : points) {
        top = std::max(top, p.value.toReal());
    }
    return top;
}

QAbstractAxis* timeAxis(bool byDate, const QString& numberTitle) {
    if (byDate) {
        // Its ticks come with its range (fitTimeAxis): they fall on calendar boundaries.
        auto* axis = new QCategoryAxis;
        axis->setTitleText(QCoreApplication::translate("Charts", "Date"));
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(numberTitle);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTickCount(7);
    return axis;
}

std::unique_ptr<QChart> newChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart.addSeries(series);
    if (!chart.axes(Qt::Horizontal).contains(x)) {
        chart.addAxis(x, Qt::AlignBottom);
    }
    if (!chart.axes(Qt::Vertical).contains(y)) {
        chart.addAxis(y, Qt::AlignLeft);
    }
    series->attachAxis(x);
    series->attachAxis(y);
}

// At most this many ticks on a time axis by date.
constexpr int kMostDateTicks = 8;

double msecsAtMidnight(const QDate& day) {
    return static_cast<double>(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
}

// Ticks from `first` to `last` (points are placed at noon): the 1st of January every 1, 2, 5,
// 10, 20, 50, ... years, on years that are multiples of the step, labelled with the year; a
// span that holds fewer than two New Year's days gets the 1st of every 1, 2, 3 or 6 months
// instead, labelled month/year ("03/2027"). Each tick lies after `first`'s day and on or
// before `last`'s.
std::vector<std::pair<QDate, QString>> dateTicks(const QDate& first, const QDate& last) {
    std::vector<std::pair<QDate, QString>> ticks;
    const int fromYear = first.year() + 1;
    const int toYear = last.year();
    if (toYear - fromYear + 1 >= 2) {
        for (int step = 1;; step *= 10) {
            for (const int factor : {1, 2, 5}) {
                const int every = step * factor;
                const int firstTick = (fromYear + every - 1) / every * every;
                if (firstTick > toYear || (toYear - firstTick) / every + 1 <= kMostDateTicks) {
                    for (int y = firstTick; y <= toYear; y += every) {
                        ticks.emplace_back(QDate(y, 1, 1), QString::number(y));
                    }
                    return ticks;
                }
            }
        }
    }
    // Months counted from year 0; the first 1st of a month after `first`'s day.
    const int fromMonth = first.year() * 12 + first.month();
    const int toMonth = last.year() * 12 + last.month() - 1;
    for (const int every : {1, 2, 3, 6, 12}) {
        const int firstTick = (fromMonth + every - 1) / every * every;
        if (every == 12 || (toMonth - firstTick) / every + 1 <= kMostDateTicks) {
            for (int m = firstTick; m <= toMonth; m += every) {
                const QDate day(m / 12, m % 12 + 1, 1);
                ticks.emplace_back(day, QStringLiteral("%1/%2")
                                            .arg(day.month(), 2, 10, QLatin1Char('0'))
                                            .arg(day.year()));
            }
            return ticks;
        }
    }
    return ticks;
}

// A date axis from `first` to `last` (milliseconds of the points), its ticks on calendar
// boundaries; the axis starts where the first line starts, not at a boundary before it.
void fitDateAxis(QCategoryAxis& axis, double first, double last) {
    const QDate from = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)).date();
    const QDate to = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last)).date();
    axis.setStartValue(first);
    for (const auto& [day, label] : dateTicks(from, to)) {
        axis.append(label, msecsAtMidnight(day));
    }
    axis.setRange(first, std::max(last, first + 1));
}

// The time axis spans every line, the longest included: the plain schedule outlasts the
// schedule it is set against. Payment numbers and years get round ticks, dates ticks on the
// new year.
void fitTimeAxis(QChart& chart) {
    double first = 0;
    double last = 0;
    bool any = false;
    for (QAbstractSeries* series : chart.series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series); line != nullptr && line->count() > 0) {
            const double from = line->at(0).x();
            const double to = line->at(line->count() - 1).x();
            first = any ? std::min(first, from) : from;
            last = any ? std::max(last, to) : to;
            any = true;
        }
    }
    if (!any || chart.axes(Qt::Horizontal).isEmpty()) {
        return;
    }
    QAbstractAxis* axis = chart.axes(Qt::Horizontal).front();
    if (auto* dates = qobject_cast<QCategoryAxis*>(axis)) {
        fitDateAxis(*dates, first, last);
    } else if (auto* values = qobject_cast<QValueAxis*>(axis)) {
        values->setRange(first, std::max(last, first + 1));
        values->applyNiceNumbers();
    }
}

void dashPlainLines(QChart& chart) {
    for (QAbstractSeries* series : chart.series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (line == nullptr) {
            continue;
        }
        if (line->property(kPlainLine).toBool()) {
            QPen pen = line->pen();
            pen.setStyle(Qt::DashLine);
            line->setPen(pen);
        } else if (line->property(kTodayLine).toBool()) {
            QPen pen = line->pen();
            pen.setStyle(Qt::DotLine);
            line->setPen(pen);
        }
    }
}

// A vertical line from 0 to `top` where today's payment period stands on the time axis; none
// once the loan is paid off by today.
void markToday(QChart& chart, const LoanChartSeries& series, QAbstractAxis* x, QAbstractAxis* y,
               double top) {
    if (series.today.number < 1) {
        return;
    }
    const double at = placeOf(series)(series.today);
    auto* line = new QLineSeries;
    line->setName(QCoreApplication::translate("Charts", "Today"));
    line->setProperty(kTodayLine, true);
    line->replace({QPointF(at, 0.0), QPointF(at, top)});
    attach(chart, line, x, y);
}

} // namespace

std::unique_ptr<QChart> balanceChart(const LoanChartSeries& series) {
    auto chart = newChart(QCoreApplication::translate("Charts", "Balance of %1")
                              .arg(QString::fromStdString(series.name)));
    const PlaceOf place = placeOf(series);
    QAbstractAxis* x =
        timeAxis(series.byDate, QCoreApplication::translate("Charts", "Payment number"));
    QCategoryAxis* y = amountAxis(std::max(topOf(series.balance), topOf(series.plainBalance)),
                                  QCoreApplication::translate("Charts", "Remaining principal"));
    QLineSeries* balance =
        lineOf(series.balance, QCoreApplication::translate("Charts", "Remaining principal"), place,
               [](const SeriesPoint& p) { return balanceTip(QString(), p); });
    attach(*chart, balance, x, y);
    if (!series.plainBalance.empty()) {
        QLineSeries* plain = lineOf(
            series.plainBalance, QCoreApplication::translate("Charts", "Plain schedule"), place,
            [](const SeriesPoint& p) {
                return balanceTip(QCoreApplication::translate("Charts", "Plain schedule"), p);
            });
        plain->setProperty(kPlainLine, true);
        attach(*chart, plain, x, y);
    }
    markToday(*chart, series, x, y, y->max());
    dashPlainLines(*chart);
    fitTimeAxis(*chart);
    return chart;
}

namespace {

// Interest and principal as stacked bars, one for each year of `sums`, under `title`, the years
// along an axis titled `yearAxisTitle`.
std::unique_ptr<QChart> yearBarsChart(const QString& title, const std::vector<YearBar>& sums,
                                      const QString& yearAxisTitle) {
    auto chart = newChart(title);
    auto* interest = new QBarSet(QCoreApplication::translate("Charts", "Interest"));
    auto* principal = new QBarSet(QCoreApplication::translate("Charts", "Principal paid"));
    QStringList years;
    double top = 0;
    for (const YearBar& y : sums) {
        interest->append(y.interest.toReal());
        principal->append(y.principalPaid.toReal());
        years.append(QString::number(y.year));
        top = std::max(top, (y.interest + y.principalPaid).toReal());
    }
    auto* bars = new QStackedBarSeries;
    bars->append(interest);
    bars->append(principal);
    QObject::connect(
        bars, &QStackedBarSeries::hovered, bars, [sums](bool inside, int index, QBarSet*) {
            if (!inside || index < 0 || index >= static_cast<int>(sums.size())) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(QCursor::pos(), yearTip(sums[static_cast<std::size_t>(index)]));
        });
    auto* x = new QBarCategoryAxis;
    x->setTitleText(yearAxisTitle);
    x->append(years);
    attach(*chart, bars, x,
           amountAxis(top, QCoreApplication::translate("Charts", "Paid in the year")));
    return chart;
}

} // namespace

std::unique_ptr<QChart> yearChart(const LoanChartSeries& series) {
    return yearBarsChart(
        QCoreApplication::translate("Charts", "Interest and principal by loan year of %1")
            .arg(QString::fromStdString(series.name)),
        series.years, QCoreApplication::translate("Charts", "Loan year"));
}

std::unique_ptr<QChart> calendarYearChart(const LoanChartSeries& series) {
    return yearBarsChart(
        QCoreApplication::translate("Charts", "Interest and principal by calendar year of %1")
            .arg(QString::fromStdString(series.name)),
        series.calendarYears, QCoreApplication::translate("Charts", "Calendar year"));
}

std::unique_ptr<QChart> interestChart(const LoanChartSeries& series) {
    auto chart = newChart(QCoreApplication::translate("Charts", "Interest paid so far on %1")
                              .arg(QString::fromStdString(series.name)));
    QLineSeries* line =
        lineOf(series.cumulativeInterest, QCoreApplication::translate("Charts", "Interest so far"),
               placeOf(series), [](const SeriesPoint& p) { return interestTip(p); });
    QAbstractAxis* x =
        timeAxis(series.byDate, QCoreApplication::translate("Charts", "Payment number"));
    QCategoryAxis* y = amountAxis(topOf(series.cumulativeInterest),
                                  QCoreApplication::translate("Charts", "Interest"));
    attach(*chart, line, x, y);
    markToday(*chart, series, x, y, y->max());
    dashPlainLines(*chart);
    fitTimeAxis(*chart);
    return chart;
}

std::unique_ptr<QChart> paymentChart(const LoanChartSeries& series) {
    auto chart = newChart(QCoreApplication::translate("LoanCharts", "Payment and rate of %1")
                              .arg(QString::fromStdString(series.name)));
    const PlaceOf place = placeOf(series);
    QAbstractAxis* x =
        timeAxis(series.byDate, QCoreApplication::translate("LoanCharts", "Payment number"));
    QCategoryAxis* amounts = amountAxis(
        topOf(series.regularPayment), QCoreApplication::translate("LoanCharts", "Regular payment"));
    QLineSeries* payment = stepLineOf(series.regularPayment,
                                      QCoreApplication::translate("LoanCharts", "Regular payment"),
                                      place, [](const SeriesPoint& p) { return paymentTip(p); });
    attach(*chart, payment, x, amounts);

    auto* percent = new QValueAxis;
    percent->setTitleText(QCoreApplication::translate("LoanCharts", "Annual rate (%)"));
    percent->setLabelFormat(QStringLiteral("%.3f"));
    percent->setRange(0.0, std::max(topOf(series.rate) * 1.2, 1.0));
    percent->applyNiceNumbers();
    chart->addAxis(percent, Qt::AlignRight);
    QLineSeries* rate =
        stepLineOf(series.rate, QCoreApplication::translate("LoanCharts", "Annual rate"), place,
                   [](const SeriesPoint& p) { return rateTip(p); });
    chart->addSeries(rate);
    rate->attachAxis(x);
    rate->attachAxis(percent);

    markToday(*chart, series, x, amounts, amounts->max());
    dashPlainLines(*chart);
    fitTimeAxis(*chart);
    return chart;
}

std::unique_ptr<QChart> balancesChart(const std::vector<LoanChartSeries>& loans) {
    auto chart = newChart(QCoreApplication::translate("Charts", "Balances"));
    // The lines are named by whole loan names: one under the other beside the plot they keep
    // their length, where in a row under it four names share the chart's width and are cut.
    chart->legend()->setAlignment(Qt::AlignRight);
    double top = 0;
    for (const LoanChartSeries& loan : loans) {
        top = std::max(top, topOf(loan.balance));
    }
    auto* x = new QValueAxis;
    x->setTitleText(QCoreApplication::translate("Charts", "Years from the start"));
    x->setLabelFormat(QStringLiteral("%.0f"));
    x->setTickCount(7);
    QCategoryAxis* y =
        amountAxis(top, QCoreApplication::translate("Charts", "Remaining principal"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const LoanChartSeries& loan : loans) {
        if (!loan.outcome.ok()) {
            continue;
        }
        const QString name = QString::fromStdString(loan.name);
        const int perYear = std::max(loan.periodsPerYear, 1);
        attach(
            *chart,
            lineOf(
                loan.balance, name,
                [perYear](const SeriesPoint& p) { return static_cast<double>(p.number) / perYear; },
                [name](const SeriesPoint& p) { return balanceTip(name, p); }),
            x, y);
    }
    fitTimeAxis(*chart);
    // Left to itself the legend takes a third of the chart's width and cuts what is longer.
    const QFontMetricsF metrics(chart->legend()->font());
    qreal widest = 0;
    for (const LoanChartSeries& loan : loans) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(loan.name)));
    }
    chart->legend()->setMinimumWidth(widest + 6 * metrics.height());
    return chart;
}

void applyPalette(QChart& chart, const QPalette& palette) {
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    chart.setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    dashPlainLines(chart);
}

} // namespace quillon
