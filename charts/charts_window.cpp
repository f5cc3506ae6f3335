// SPDX-License-Identifier: GPL-3.0-or-later
// The charts window (see charts_window.hpp).
#include "charts/charts_window.hpp"

#include "charts/chart_output.hpp"
#include "charts/chart_texts.hpp"
#include "charts/loan_charts.hpp"
#include "core/user_text.hpp"
#include "support/message_box.hpp"
#include "ui/font_mapping.hpp"
#include "ui/screen_fit.hpp"
#include "ui/status_line.hpp"
#include "ui/window_placement.hpp"

#include <QButtonGroup>
#include <QChartView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Shows one loan's charts in a modal window of tabs, from which the chart in front can be saved or
// printed. chartsWindow() turns away a refused series, then builds the window, restores its
// placement and runs it. The constructor draws all charts at once from the series, so nothing is
// recalculated while the window is open. Saving and printing both reach their chart through
// currentView(), which also settles which of the two year charts counts. The section and file
// named here are used for restoring and for saving the placement, so both must agree.
constexpr const char* kPlacementSection = "chartswindow";
constexpr const char* kPlacementFile = "tolva10.INI";

// Coloured from the parent's palette, so `parent` must not be null. Ownership of the chart passes
// from the unique_ptr to the view by release(), and the view itself belongs to its parent.
QChartView* chartView(std::unique_ptr<QChart> chart, QWidget* parent) {
    applyPalette(*chart, parent->palette());
    auto* view = new QChartView(chart.release(), parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 240);
    return view;
}

// A file name from the loan's name: characters a file name cannot hold become '-'.
QString fileNameFor(const QString& loanName, const char* extension) {
    // "House 1/2" becomes "House 1-2"; left as it is, the slash would be read as a folder. A name
    // that is empty or only blanks falls back to "chart".
    QString name = loanName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    if (name.isEmpty()) {
        name = QStringLiteral("chart");
    }
    return QDir::current().filePath(name + QLatin1String(extension));
}

void tell(MessageBox& messages, const std::string& title, const QString& text) {
    messages.show(
        Message{title, text.toStdString(), MessageIcon::exclamation, button::ok, button::ok});
}

} // namespace

// The series is read only while the window is built. The settings hold references, so the message
// box and the print target must live until the window closes.
void chartsWindow(const LoanChartSeries& series, const ChartsWindowSettings& settings,
                  QWidget* parent) {
    if (!series.outcome.ok()) {
        tell(settings.messages, userText("ChartsWindow", "Charts"),
             QString::fromStdString(series.outcome.reason()));
        return;
    }
    ChartsWindow window(series, settings, parent);
    // Restoring comes after the constructor, whose resize() gives only the size to start from, and
    // fitting comes last, so that it works on the restored placement.
    iniRestoreWindow(window, kPlacementSection, kPlacementFile);
    fitOnScreen(window, parent);
    window.exec();
}

ChartsWindow::ChartsWindow(const LoanChartSeries& series, const ChartsWindowSettings& settings,
                           QWidget* parent)
    : QDialog(parent), settings_(settings), loanName_(QString::fromStdString(series.name)) {
    setObjectName(QStringLiteral("CHARTSWINDOW"));
    setWindowTitle(QCoreApplication::translate("ChartsWindow", "Charts: %1").arg(loanName_));
    setSizeGripEnabled(true);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(chartView(balanceChart(series), this),
                  QCoreApplication::translate("ChartsWindow", "&Balance"));
    // yearsPage() has to run before the naming loop below, which uses the views it creates.
    tabs_->addTab(yearsPage(series), QCoreApplication::translate("ChartsWindow", "&Years"));
    tabs_->addTab(chartView(interestChart(series), this),
                  QCoreApplication::translate("ChartsWindow", "&Interest so far"));
    tabs_->addTab(chartView(paymentChart(series), this), tr("Payment and &rate"));
    // A picture says nothing to a screen reader: each chart is named by what it draws and
    // described by the figures a look at it gives.
    const QString description = chartDescription(series);
    const auto name = [this](const QString& drawn, QWidget* chart) {
        // A loan without a name is one the reader knows only as the loan shown.
        chart->setAccessibleName(loanName_.trimmed().isEmpty()
                                     ? QStringLiteral("%1 chart").arg(drawn)
                                     : QStringLiteral("%1 chart of %2").arg(drawn, loanName_));
    };
    for (int tab = 0; tab < tabs_->count(); ++tab) {
        // The Years tab holds a page, not a chart, so the name goes to the loan year view inside
        // it. The calendar year view has no tab of its own and is named after the loop.
        QWidget* chart = tabs_->widget(tab) == yearsPage_ ? loanYearsView_ : tabs_->widget(tab);
        // Tab texts carry the '&' of their shortcut, which must not be read out: "&Balance" gives
        // "Balance chart of House".
        name(tabs_->tabText(tab).remove(QLatin1Char('&')), chart);
        chart->setAccessibleDescription(description);
    }
    name(tr("Calendar years"), calendarYearsView_);
    calendarYearsView_->setAccessibleDescription(description);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save =
        buttons->addButton(QCoreApplication::translate("ChartsWindow", "&Save Image..."),
                           QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SAVEIMAGE"));
    QPushButton* print = buttons->addButton(QCoreApplication::translate("ChartsWindow", "&Print"),
                                            QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("PRINT"));
    QPushButton* close = buttons->addButton(QCoreApplication::translate("ChartsWindow", "&Close"),
                                            QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CLOSE"));
    connect(save, &QPushButton::clicked, this, &ChartsWindow::saveImage);
    connect(print, &QPushButton::clicked, this, &ChartsWindow::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    status_ = new StatusLine(this);
    auto* foot = new QHBoxLayout;
    foot->addWidget(status_, 1);
    foot->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(foot);
    resize(scaledByDesktopFont(QSize(760, 520)));
}

// Builds both year charts up front and stacks them, so that switching only changes the visible
// one. Both pointers are set even when there are no calendar years, since the constructor names
// both views.
QWidget* ChartsWindow::yearsPage(const LoanChartSeries& series) {
    yearsPage_ = new QWidget(this);
    loanYearsView_ = chartView(yearChart(series), this);
    calendarYearsView_ = chartView(calendarYearChart(series), this);
    auto* charts = new QStackedWidget(yearsPage_);
    charts->addWidget(loanYearsView_);
    charts->addWidget(calendarYearsView_);

    byLoanYear_ = new QRadioButton(tr("By l&oan year"), yearsPage_);
    byLoanYear_->setObjectName(QStringLiteral("BYLOANYEAR"));
    byCalendarYear_ = new QRadioButton(tr("By ca&lendar year"), yearsPage_);
    byCalendarYear_->setObjectName(QStringLiteral("BYCALENDARYEAR"));
    byLoanYear_->setChecked(true);
    auto* choice = new QButtonGroup(yearsPage_);
    choice->addButton(byLoanYear_);
    choice->addButton(byCalendarYear_);
    // One connection is enough: the group is exclusive, so choosing either button toggles this
    // one, true for calendar years and false for loan years.
    connect(byCalendarYear_, &QRadioButton::toggled, charts, [charts, this](bool calendar) {
        charts->setCurrentWidget(calendar ? calendarYearsView_ : loanYearsView_);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(byLoanYear_);
    row->addWidget(byCalendarYear_);
    // The years of the calendar are counted from the payments' dates.
    if (series.calendarYears.empty()) {
        // Disabled, it cannot be chosen by the user, so view() goes on returning the loan year
        // chart.
        byCalendarYear_->setEnabled(false);
        auto* why = new QLabel(tr("No calendar years: the loan has no date of its first payment."),
                               yearsPage_);
        why->setObjectName(QStringLiteral("NOCALENDARYEARS"));
        row->addWidget(why);
    }
    row->addStretch(1);
    auto* layout = new QVBoxLayout(yearsPage_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(charts, 1);
    return yearsPage_;
}

// The Years page is not a chart view, and casting it would give null; the radio button decides
// instead. A tab number out of range gives null as well.
QChartView* ChartsWindow::view(int tab) const {
    if (tabs_->widget(tab) == yearsPage_) {
        return byCalendarYear_->isChecked() ? calendarYearsView_ : loanYearsView_;
    }
    return qobject_cast<QChartView*>(tabs_->widget(tab));
}

QChartView* ChartsWindow::currentView() const {
    return view(tabs_->currentIndex());
}

void ChartsWindow::saveImage() {
    const std::optional<QString> path =
        settings_.chooseFile(this, tr("Save Image"), fileNameFor(loanName_, ".png"),
                             tr("PNG image (*.png);;SVG image (*.svg)"));
    // No path means no file was chosen: nothing is written and the status line keeps its text.
    if (!path) {
        return;
    }
    QChartView& view = *currentView();
    // The image takes the view's present size, so a larger window gives a larger image. PNG or SVG
    // follows from the ending of the path.
    if (const QString failure = saveChartImage(view, *path, view.size()); !failure.isEmpty()) {
        // Clears the message of an earlier save, which would otherwise seem to speak of this
        // failed one.
        status_->say(QString());
        tell(settings_.messages, userText("ChartsWindow", "File Write Error"),
             QCoreApplication::translate("ChartsWindow",
                                         "The image could not be written to %1.  Error: %2.")
                 .arg(*path, failure));
        return;
    }
    status_->say(QCoreApplication::translate("ChartsWindow", "Image written to %1.").arg(*path));
}

void ChartsWindow::print() {
    // An empty result also covers a print the user declined, so neither case shows a message.
    if (const QString failure = printChart(*currentView(), settings_.printTarget, this);
        !failure.isEmpty()) {
        tell(settings_.messages, userText("ChartsWindow", "Print Error"), failure);
    }
}

void ChartsWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The charts got their colours when they were built and must be given the new ones here. The
    // event may come before the constructor has made the tabs, hence the null check.
    if (event->type() == QEvent::PaletteChange && tabs_ != nullptr) {
        // The search goes through all levels of children, so it also finds the year chart hidden
        // in the stack.
        for (QChartView* chart : findChildren<QChartView*>()) {
            applyPalette(*chart->chart(), palette());
        }
    }
}

// Close, Escape and the title bar all end here through reject(), so the placement is saved
// whichever way the window is closed.
void ChartsWindow::done(int result) {
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    QDialog::done(result);
}

} // namespace quillon
