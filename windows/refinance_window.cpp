// SPDX-License-Identifier: GPL-3.0-or-later
// The Refinance window.
#include "windows/refinance_window.hpp"

#include "charts/refinance_chart.hpp"
#include "core/fixed_text.hpp"
#include "core/pictures.hpp"
#include "report/loan_totals.hpp"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quillon {
namespace {

// The pictures the main window's entries read the same figures with.
constexpr const char* kAmountPicture = "n15.2";
// Reads both the new rate and the points, which are a percentage too.
constexpr const char* kRatePicture = "N10.3";
constexpr const char* kYearsPicture = "n5";
// Used both to show dates and to parse them, so the date proposed in the entry can be read back
// unchanged.
constexpr const char* kDatePicture = "D2";

// The main window's lists, in its order.
const QStringList& payCycles() {
    // Built once, on the first call. The combo box is filled in this order, so a position in the
    // list is also an index in the box. The words stay in English because they are matched against
    // the loan's stored text and handed back in the terms.
    static const QStringList cycles{"Monthly",    "Bi-Weekly: 1/2 monthly payment",
                                    "Bi-Weekly",  "Bi-Monthly: 1/2 monthly payment",
                                    "Bi-Monthly", "Weekly",
                                    "Bi-Annual",  "Annually"};
    return cycles;
}

const QStringList& compoundings() {
    // Used like payCycles: the position selects the item in the box, and the English word is what
    // goes into the terms.
    static const QStringList compounding{"Monthly",    "Weekly",    "Bi-Weekly",
                                         "Bi-Monthly", "Bi-Annual", "Annually"};
    return compounding;
}

QString money(const Decimal& value) {
    return QString::fromStdString(amountInText(value));
}

QString dateShown(DateNumber date) {
    return QString::fromStdString(formatInteger(date, kDatePicture)).trimmed();
}

// A difference with its sign: "+1,234.56", "-318.91", "0.00".
QString signedMoney(const Decimal& value) {
    // Zero is handled first, because it is not negative and would otherwise get a plus sign.
    if (value.isZero()) {
        return money(value);
    }
    // A negative value is negated before formatting so that the sign appears once: -318.91 becomes
    // "-" followed by the text of 318.91.
    return value.isNegative() ? QStringLiteral("-") + money(-value)
                              : QStringLiteral("+") + money(value);
}

// Three places are always shown, so 6.5 reads "6.500 %". No rate gives empty text.
QString percent(const std::optional<Decimal>& rate) {
    return rate ? QString::fromStdString(rate->toFixed(3)) + QStringLiteral(" %") : QString();
}

// The rows of the figures side by side, in order.
struct FigureRow {
    // The key is the first half of a cell's name in figures_ and a word from kColumns the second,
    // as in "payment.old". showFigures looks the cells up by the same words, so a key changed here
    // must be changed there.
    const char* key;
    // Only marked for translation here; the constructor translates it when it makes the label,
    // under the same "RefinanceWindow" context.
    const char* caption;
};
constexpr FigureRow kRows[] = {
    {"payment", QT_TRANSLATE_NOOP("RefinanceWindow", "Payment")},
    {"outlay", QT_TRANSLATE_NOOP("RefinanceWindow", "Monthly outlay")},
    {"interest", QT_TRANSLATE_NOOP("RefinanceWindow", "Interest from the date")},
    {"totalPaid", QT_TRANSLATE_NOOP("RefinanceWindow", "Total paid from the date")},
    {"payments", QT_TRANSLATE_NOOP("RefinanceWindow", "Payments left")},
    {"payoffTime", QT_TRANSLATE_NOOP("RefinanceWindow", "Time to pay off")},
    {"payoffDate", QT_TRANSLATE_NOOP("RefinanceWindow", "Paid off")},
    {"apr", QT_TRANSLATE_NOOP("RefinanceWindow", "APR")},
};
constexpr const char* kColumns[] = {"old", "new", "difference"};

// A chart view takes the chart it is given and lets the one before go without deleting it.
void replaceChart(QChartView& view, QChart* chart) {
    // The old chart is fetched first, since after setChart the view returns the new one, and it is
    // deleted last, so the view never points at a deleted chart. The chart passed must not be the
    // one already in place, or it would be deleted while in use.
    QChart* previous = view.chart();
    view.setChart(chart);
    delete previous;
}

} // namespace

// Fills the entries before connecting their signals, so that setting up does not count as a change
// of input. There is no result at first, and Add as New Loan stays disabled until
// calculateRefinance succeeds.
RefinanceWindow::RefinanceWindow(RefinancedLoanSource loan, QWidget* parent)
    : QDialog(parent), loan_(std::move(loan)), date_(new QLineEdit), rate_(new QLineEdit),
      term_(new QLineEdit), cycle_(new QComboBox), compounding_(new QComboBox),
      costs_(new QLineEdit), points_(new QLineEdit), costsInApr_(new QCheckBox),
      financed_(new QCheckBox), cashOut_(new QLineEdit), summary_(new QLabel),
      chart_(new QChartView), add_(new QPushButton(tr("Add as &New Loan"))) {
    setObjectName(QStringLiteral("refinanceWindow"));
    setWindowTitle(tr("Refinance"));
    const std::pair<QWidget*, const char*> named[] = {{date_, "refinanceDate"},
                                                      {rate_, "refinanceRate"},
                                                      {term_, "refinanceTerm"},
                                                      {cycle_, "refinanceCycle"},
                                                      {compounding_, "refinanceCompounding"},
                                                      {costs_, "refinanceCosts"},
                                                      {points_, "refinancePoints"},
                                                      {costsInApr_, "refinanceCostsInApr"},
                                                      {financed_, "refinanceFinanced"},
                                                      {cashOut_, "refinanceCashOut"},
                                                      {summary_, "refinanceSummary"},
                                                      {chart_, "refinanceChart"},
                                                      {add_, "refinanceAdd"}};
    for (const auto& [widget, name] : named) {
        widget->setObjectName(QString::fromLatin1(name));
    }
    describeEmptyChart();

    // The new loan starts as the loan shown is: its rate, term, cycle and compounding, on the
    // date of its next payment.
    const LoanRecord& shown = loan_.record();
    date_->setText(
        dateShown(proposedRefinanceDate(shown, loan_.work(), loan_.clock, loan_.rateChanges())));
    // Formatted with the picture typedTerms reads the entry with, and trimmed of the padding the
    // picture may add.
    rate_->setText(
        QString::fromStdString(formatDecimal(shown.annualRate(), kRatePicture)).trimmed());
    term_->setText(QString::number(shown.termYears()));
    // The choices read as the main window's do; each keeps the words the loan stores.
    for (const QString& choice : payCycles()) {
        // The item shows the translated text and carries the English word as its data. typedTerms
        // reads the data, so the terms do not depend on the language of the window.
        cycle_->addItem(QCoreApplication::translate("MainWindow", choice.toUtf8().constData()),
                        choice);
    }
    for (const QString& choice : compoundings()) {
        compounding_->addItem(
            QCoreApplication::translate("MainWindow", choice.toUtf8().constData()), choice);
    }
    // The loan's text can have spaces on the right, and indexOf matches whole strings only, so
    // they are cut off first.
    const QString cycle = QString::fromStdString(std::string(trimmedRight(shown.payCycle())));
    // indexOf gives -1 for a word that is not in the list; max turns that into 0, so the box falls
    // back to its first item, "Monthly".
    cycle_->setCurrentIndex(std::max(0, static_cast<int>(payCycles().indexOf(cycle))));
    const QString compound = QString::fromStdString(std::string(trimmedRight(shown.compound())));
    compounding_->setCurrentIndex(std::max(0, static_cast<int>(compoundings().indexOf(compound))));
    // The costs, points and cash out start as zeros that parse, so Refinance can be pressed
    // without filling them in.
    costs_->setText(QStringLiteral("0.00"));
    points_->setText(QStringLiteral("0"));
    cashOut_->setText(QStringLiteral("0.00"));
    costsInApr_->setText(tr("Closing costs are &finance charges (counted in the APR)"));
    costsInApr_->setChecked(true);
    financed_->setText(tr("Add the costs to the new &loan (else paid in cash)"));

    auto* form = new QFormLayout;
    form->addRow(tr("Refinance &date:"), date_);
    form->addRow(tr("New &rate (%):"), rate_);
    form->addRow(tr("&Term (years):"), term_);
    form->addRow(tr("Pay c&ycle:"), cycle_);
    form->addRow(tr("C&ompounding:"), compounding_);
    form->addRow(tr("Closing co&sts:"), costs_);
    form->addRow(tr("&Points (% of the new amount):"), points_);
    form->addRow(QString(), costsInApr_);
    form->addRow(QString(), financed_);
    form->addRow(tr("Cash o&ut:"), cashOut_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Old loan from the date")), 0, 1);
    grid->addWidget(new QLabel(tr("New loan")), 0, 2);
    grid->addWidget(new QLabel(tr("Difference")), 0, 3);
    // Row 0 holds the headings and column 0 the captions, so the figures start at row 1, column 1.
    int row = 1;
    for (const FigureRow& figure : kRows) {
        grid->addWidget(new QLabel(QCoreApplication::translate("RefinanceWindow", figure.caption)),
                        row, 0);
        int column = 1;
        for (const char* side : kColumns) {
            auto* cell = new QLabel;
            // For the first row and side the key is "payment.old" and the object name
            // "refinance.payment.old".
            const QString key =
                QString::fromLatin1(figure.key) + QLatin1Char('.') + QString::fromLatin1(side);
            cell->setObjectName(QStringLiteral("refinance.") + key);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // The map only points to the labels; the dialog owns them once the layouts are in
            // place.
            figures_.insert(key, cell);
            grid->addWidget(cell, row, column++);
        }
        ++row;
    }
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_->setMinimumSize(420, 260);
    chart_->setAccessibleName(tr("Cost from the refinance date"));

    auto* calculate = new QPushButton(tr("&Refinance"));
    calculate->setObjectName(QStringLiteral("refinanceButton"));
    add_->setEnabled(false);
    add_->setToolTip(tr("Add the new loan to the portfolio and show it"));
    auto* buttons = new QDialogButtonBox;
    // The buttons are connected one by one through clicked, and the signals of the button box are
    // not used. The roles therefore affect how the box arranges the buttons, while closing is up
    // to the handlers below.
    buttons->addButton(calculate, QDialogButtonBox::ActionRole);
    buttons->addButton(add_, QDialogButtonBox::AcceptRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(tr("&Close"));
    // Buttons in a dialog are auto-default unless told otherwise, and would take over the Enter
    // key when they have the focus. Switching that off for these two leaves Refinance as the
    // default button.
    for (QPushButton* button : {add_, close}) {
        button->setAutoDefault(false);
    }
    calculate->setDefault(true);

    auto* results = new QVBoxLayout;
    results->addLayout(grid);
    results->addWidget(summary_);
    results->addWidget(chart_, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(results, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    connect(calculate, &QPushButton::clicked, this, &RefinanceWindow::calculateRefinance);
    // Checks for a result again, although the button is enabled only while there is one. The
    // signal is sent before the window is accepted, so a directly connected receiver runs while
    // the window is still open.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (refinance_) {
            emit addAsNewLoan();
            accept();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A changed input makes the figures shown those of other terms.
    for (QLineEdit* entry : {date_, rate_, term_, costs_, points_, cashOut_}) {
        // textEdited reports what the user types, not text set by the program.
        connect(entry, &QLineEdit::textEdited, this, &RefinanceWindow::inputsChanged);
    }
    for (QComboBox* box : {cycle_, compounding_}) {
        // Unlike textEdited, this signal also fires when the program changes the index, which is
        // why it is connected only after the boxes have been filled and set.
        connect(box, &QComboBox::currentIndexChanged, this, &RefinanceWindow::inputsChanged);
    }
    for (QCheckBox* box : {costsInApr_, financed_}) {
        connect(box, &QCheckBox::toggled, this, &RefinanceWindow::inputsChanged);
    }

    // Beside the loan shown, where the screen leaves room for it.
    if (parent != nullptr) {
        // The window has not been shown yet, so it is sized to its contents first; otherwise
        // size() would not give the size it needs for the test below.
        adjustSize();
        // The window would start 8 pixels right of the parent's frame. With that frame's right
        // edge at x = 1000, a window 700 wide would reach from 1008 to 1707.
        const QRect beside(parent->frameGeometry().topRight() + QPoint(8, 0), size());
        const QScreen* screen = parent->screen();
        // The whole rectangle has to fit: in the example above a screen 1600 wide is too narrow,
        // and the window is left where it would open anyway.
        if (screen != nullptr && screen->availableGeometry().contains(beside)) {
            move(beside.topLeft());
        }
    }
    rate_->setFocus(Qt::OtherFocusReason);
}

RefinanceWindow::~RefinanceWindow() = default;

// Keeps the rule that Add as New Loan is enabled only while refinance_ holds a result for the
// inputs as they stand. The old figures and chart stay in view until the next calculation or
// problem.
void RefinanceWindow::inputsChanged() {
    refinance_.reset();
    add_->setEnabled(false);
}

// A screen reader is told what the chart is for while it has nothing to draw.
void RefinanceWindow::describeEmptyChart() {
    chart_->setAccessibleDescription(
        tr("The cumulative cost of both loans, drawn once the refinance can be figured."));
}

// Replaces any earlier result with a message: the result is dropped, the cells are emptied and the
// chart is swapped for a blank one, so no figures remain beside the message. `entry` is the field
// to correct, or null when no single field is to blame.
void RefinanceWindow::showProblem(const QString& text, QLineEdit* entry) {
    inputsChanged();
    summary_->setText(text);
    for (QLabel* cell : figures_) {
        cell->clear();
    }
    replaceChart(*chart_, new QChart);
    // Needed because the description may still be that of the chart just removed.
    describeEmptyChart();
    if (entry != nullptr) {
        entry->setFocus(Qt::OtherFocusReason);
        // With the text selected, the user's next typing replaces it.
        entry->selectAll();
    }
}

// Reads the entries in a fixed order and stops at the first that fails. The problem has been shown
// by the time nullopt is returned, so the caller has nothing to report. Showing it also drops the
// earlier result.
std::optional<RefinanceTerms> RefinanceWindow::typedTerms() {
    RefinanceTerms terms;
    const ParseOutcome<DateNumber> date =
        parseDate(date_->text().toStdString(), kDatePicture, loan_.clock);
    // The parser can succeed with 0, meaning no date was given. It has no error text for that
    // case, so the window supplies its own.
    if (!date.value || *date.value == 0) {
        showProblem(date.value ? tr("Enter the refinance date, such as 1/01/2027.")
                               : QString::fromStdString(date.error),
                    date_);
        return std::nullopt;
    }
    terms.date = *date.value;
    // Each figure as its entry reads it, and 0 or more.
    const auto figure = [this](QLineEdit* entry, const char* picture,
                               const QString& negative) -> std::optional<Decimal> {
        // Either failure is shown at once, with the focus put on the entry concerned. The parser's
        // words are used for unreadable text, and the caller's for a negative number.
        const ParseOutcome<Decimal> read = parseNumber(entry->text().toStdString(), picture);
        if (!read.value) {
            showProblem(QString::fromStdString(read.error), entry);
            return std::nullopt;
        }
        if (read.value->isNegative()) {
            showProblem(negative, entry);
            return std::nullopt;
        }
        return read.value;
    };
    // Each figure is checked before the next one is read; otherwise a later failure would replace
    // the message and move the focus.
    const auto rate = figure(rate_, kRatePicture, tr("The new rate must be 0 % or more."));
    if (!rate) {
        return std::nullopt;
    }
    const auto years = figure(term_, kYearsPicture, tr("The new term must be 1 year or more."));
    if (!years) {
        return std::nullopt;
    }
    const auto costs =
        figure(costs_, kAmountPicture, tr("The closing costs must be an amount of 0 or more."));
    if (!costs) {
        return std::nullopt;
    }
    const auto points = figure(points_, kRatePicture, tr("The points must be 0 % or more."));
    if (!points) {
        return std::nullopt;
    }
    const auto cashOut =
        figure(cashOut_, kAmountPicture, tr("The cash out must be an amount of 0 or more."));
    if (!cashOut) {
        return std::nullopt;
    }
    // The figures are copied over only after all of them have been read, so each dereference here
    // has a value behind it.
    terms.annualRate = *rate;
    terms.termYears = static_cast<std::int32_t>(*years->toUnits(0));
    // Takes the item's data, not the text shown, which may be translated.
    terms.payCycle = cycle_->currentData().toString().toStdString();
    terms.compounding = compounding_->currentData().toString().toStdString();
    terms.closingCosts = *costs;
    terms.pointsPercent = *points;
    terms.closingCostsAreFinanceCharges = costsInApr_->isChecked();
    terms.costsFinanced = financed_->isChecked();
    terms.cashOut = *cashOut;
    return terms;
}

// Works in three steps: read the terms, figure the refinance, show and keep it. Failing at either
// of the first two ends in showProblem, which leaves no result and Add as New Loan disabled.
void RefinanceWindow::calculateRefinance() {
    const std::optional<RefinanceTerms> terms = typedTerms();
    if (!terms) {
        return;
    }
    Refinance refinance =
        refinanceLoan(loan_.record(), loan_.work(), loan_.clock, *terms, loan_.rateChanges());
    if (!refinance.outcome.ok()) {
        // The refusal concerns the terms as a whole, so no entry is given the focus.
        showProblem(QString::fromStdString(refinance.outcome.reason()), nullptr);
        return;
    }
    // Shown before the move on the next line, after which the local must no longer be read. The
    // button is enabled last, once refinance_ holds the result.
    showFigures(refinance);
    refinance_ = std::move(refinance);
    add_->setEnabled(true);
}

// Writes each row of the grid, then the summary, then the chart. Differences are new minus old, so
// a minus means the new loan has the lower figure: a payment going from 1,500.00 to 1,181.09 shows
// "-318.91".
void RefinanceWindow::showFigures(const Refinance& refinance) {
    const LoanFromDate& before = refinance.oldLoan;
    const LoanFromDate& after = refinance.newLoan;
    const auto set = [this](const char* row, const QString& old, const QString& renewed,
                            const QString& difference) {
        const QString key = QString::fromLatin1(row) + QLatin1Char('.');
        // value() gives a null pointer for an unknown key and the result is used unchecked, so
        // each row name passed to `set` must be a key in kRows.
        figures_.value(key + QStringLiteral("old"))->setText(old);
        figures_.value(key + QStringLiteral("new"))->setText(renewed);
        figures_.value(key + QStringLiteral("difference"))->setText(difference);
    };
    set("payment", money(before.payment), money(after.payment),
        signedMoney(after.payment - before.payment));
    set("outlay", money(before.monthlyOutlay), money(after.monthlyOutlay),
        signedMoney(after.monthlyOutlay - before.monthlyOutlay));
    set("interest", money(before.interest), money(after.interest),
        signedMoney(after.interest - before.interest));
    set("totalPaid", money(before.totalPaid), money(after.totalPaid),
        signedMoney(after.totalPaid - before.totalPaid));
    // A negative number brings its own minus, so only the plus is added: 300 payments left against
    // 360 new ones shows "+60", and equal counts show "0".
    const std::int32_t morePayments = after.payments - before.payments;
    set("payments", QString::number(before.payments), QString::number(after.payments),
        (morePayments > 0 ? QStringLiteral("+") : QString()) + QString::number(morePayments));
    // Each loan is measured with its own number of periods a year, because the two pay cycles may
    // differ: 26 payments last one year at 26 a year but more than two at 12.
    const auto duration = [](const LoanFromDate& loan) {
        return QString::fromStdString(paymentsAsDuration(loan.payments, loan.periodsPerYear));
    };
    set("payoffTime", duration(before), duration(after), QString());
    set("payoffDate", dateShown(before.payoffDate), dateShown(after.payoffDate), QString());
    // There is a difference only when both loans have an APR. toFixed supplies the minus for a
    // fall, so 6.250 to 5.875 shows "-0.375". A loan without an APR shows the reason for it in its
    // own cell.
    const QString aprChange =
        before.apr && after.apr ? (*after.apr < *before.apr ? QString() : QStringLiteral("+")) +
                                      QString::fromStdString((*after.apr - *before.apr).toFixed(3))
                                : QString();
    set("apr", before.apr ? percent(before.apr) : QString::fromStdString(before.aprRefused),
        after.apr ? percent(after.apr) : QString::fromStdString(after.aprRefused), aprChange);

    QStringList lines;
    const QString owedOn = dateShown(refinance.date);
    // One payment has a sentence of its own so that each wording can be translated whole.
    lines << (refinance.oldPaymentsMade == 1
                  ? tr("Principal owed on %1: %2, after 1 payment of the old loan.")
                        .arg(owedOn, money(refinance.owed))
                  : tr("Principal owed on %1: %2, after %3 payments of the old loan.")
                        .arg(owedOn, money(refinance.owed),
                             QString::number(refinance.oldPaymentsMade)));
    // The four amounts go in with one arg call, which fills the markers in a single pass.
    lines << tr("New amount: %1 (cash out %2, costs added %3); amount financed %4.")
                 .arg(money(refinance.newAmount), money(refinance.cashOut),
                      money(refinance.costsFinanced), money(refinance.amountFinanced));
    lines << tr("Costs: points %1, closing costs %2; paid in cash %3. First new payment %4.")
                 .arg(money(refinance.points), money(refinance.closingCosts),
                      money(refinance.costsInCash),
                      dateShown(refinance.newLoanRecord.firstPaymentDate()));
    // The break-even point is optional: when there is none, the sentence says so, and the payment,
    // date and saving are not touched.
    lines << (refinance.breakEven ? tr("Break-even: payment %1 (%2), %3 saved.")
                                        .arg(refinance.breakEven->payment)
                                        .arg(dateShown(refinance.breakEven->date),
                                             money(refinance.breakEven->saved))
                                  : tr("Break-even: never within the old loan's remaining term."));
    summary_->setText(lines.join(QLatin1Char('\n')));
    // release() gives up the smart pointer's ownership, because the view takes the chart over;
    // otherwise both would delete it.
    replaceChart(*chart_, refinanceCostChart(refinance).release());
    // Replaces the text set by describeEmptyChart, so a screen reader hears about the chart now
    // drawn.
    chart_->setAccessibleDescription(refinanceChartDescription(refinance));
}

} // namespace quillon
