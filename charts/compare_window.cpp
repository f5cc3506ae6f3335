// SPDX-License-Identifier: GPL-3.0-or-later
// The compare window (see compare_window.hpp).
#include "charts/compare_window.hpp"

#include "charts/chart_texts.hpp"
#include "charts/loan_charts.hpp"
#include "core/fixed_text.hpp"
#include "core/user_text.hpp"
#include "report/comparison_table.hpp"
#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "ui/font_mapping.hpp"
#include "ui/screen_fit.hpp"
#include "ui/status_line.hpp"
#include "ui/window_placement.hpp"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quillon {

namespace {

// Compares checked loans side by side in a table and a chart of their balances, and copies or
// exports the table. listLoans() fills the list and checks the loan shown; from then on each
// change goes through loanChecked(), which keeps the chosen rows, to refresh(), which rebuilds
// everything from them. figuresOf() fetches a loan's figures once and keeps them by row. The
// table, the clipboard text and the CSV all come from compared_, which is empty until two loans
// are chosen; that emptiness also governs the hint, the chart and the buttons.
constexpr const char* kPlacementSection = "comparewindow";
constexpr const char* kPlacementFile = "tolva10.INI";

// The most of the window's width the list of loans takes for its names, in percent.
constexpr int kListShare = 40;

// Only marked for translation here; the translation is looked up each time a hint is set.
const char* const kChooseHint =
    QT_TRANSLATE_NOOP("CompareWindow", "Check two to four loans to compare them.");
const char* const kTooManyHint =
    QT_TRANSLATE_NOOP("CompareWindow", "At most four loans: uncheck one to choose another.");

// Shows a message that has only an OK button, so there is no answer to return.
void tell(MessageBox& messages, const std::string& title, const std::string& text) {
    messages.show(Message{title, text, MessageIcon::exclamation, button::ok, button::ok});
}

} // namespace

// The saved placement replaces the size the constructor chose, and fitting to the screen comes
// last so that it acts on the final placement. The call returns when the window is closed.
void compareWindow(const ComparedSource& portfolio, const ShownLoan& shown,
                   const CompareWindowSettings& settings, QWidget* parent) {
    CompareWindow window(portfolio, shown, settings, parent);
    iniRestoreWindow(window, kPlacementSection, kPlacementFile);
    fitOnScreen(window, parent);
    window.exec();
}

CompareWindow::CompareWindow(const ComparedSource& portfolio, const ShownLoan& shown,
                             const CompareWindowSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), portfolio_(portfolio), shownFigures_(shown.figures) {
    setObjectName(QStringLiteral("COMPAREWINDOW"));
    setWindowTitle(QCoreApplication::translate("CompareWindow", "Compare Loans"));
    setSizeGripEnabled(true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LOANLIST"));
    list_->setAccessibleName(QCoreApplication::translate("CompareWindow", "Loans to compare"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("HINT"));
    hint_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TABLE"));
    table_->setAccessibleName(
        QCoreApplication::translate("CompareWindow", "Comparison of the loans"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move through the figures; Tab goes on to the next control, as everywhere
    // else, instead of round the table's cells without end.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // An empty chart to start with; refresh() replaces and deletes it.
    chart_ = new QChartView(new QChart, this);
    chart_->setObjectName(QStringLiteral("CHART"));
    chart_->setAccessibleName(
        QCoreApplication::translate("CompareWindow", "Balances of the loans chart"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(200);

    auto* buttons = new QDialogButtonBox(this);
    copy_ = buttons->addButton(QCoreApplication::translate("CompareWindow", "C&opy"),
                               QDialogButtonBox::ActionRole);
    copy_->setObjectName(QStringLiteral("COPY"));
    export_ = buttons->addButton(QCoreApplication::translate("CompareWindow", "&Export..."),
                                 QDialogButtonBox::ActionRole);
    export_->setObjectName(QStringLiteral("EXPORT"));
    QPushButton* close = buttons->addButton(QCoreApplication::translate("CompareWindow", "&Close"),
                                            QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CLOSE"));
    connect(copy_, &QPushButton::clicked, this, &CompareWindow::copyTable);
    connect(export_, &QPushButton::clicked, this, &CompareWindow::exportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* figures = new QSplitter(Qt::Vertical, this);
    figures->addWidget(table_);
    figures->addWidget(chart_);
    auto* sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(list_);
    sides->addWidget(figures);
    // Index 1 is the side with the table and chart: when the window is widened, the extra room
    // goes there and not to the list of names.
    sides->setStretchFactor(1, 3);
    sides->setChildrenCollapsible(false);
    status_ = new StatusLine(this);
    auto* foot = new QHBoxLayout;
    foot->addWidget(status_, 1);
    foot->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sides, 1);
    layout->addWidget(hint_);
    layout->addLayout(foot);
    resize(scaledByDesktopFont(QSize(900, 640)));

    // The order of these steps matters. The list is filled first, because its width is measured
    // from its names and the window's width set above. The signal is connected only then, since
    // checking the loan shown would otherwise call loanChecked() while the list is still being
    // built. refresh() comes last and brings the table, chart, hint and buttons into their first
    // state.
    listLoans(shown);
    fitListToNames(*sides);
    connect(list_, &QListWidget::itemChanged, this, &CompareWindow::loanChecked);
    refresh();
}

CompareWindow::~CompareWindow() = default;

// Adds one row for each loan, with positions_ growing in step, so that a row number serves as the
// index into both. If the loan shown is not in the portfolio and has a blank title, it gets no row
// and nothing is checked at the start.
void CompareWindow::listLoans(const ShownLoan& shown) {
    const auto addItem = [this](std::string_view text, RecordPosition position) {
        const QString name = QString::fromStdString(std::string(trimmedRight(text)));
        // Given the list as its parent, the item is appended to it at once and belongs to it.
        auto* item = new QListWidgetItem(name, list_);
        // A name longer than the list is wide is cut off there: the whole of it is the tip.
        item->setToolTip(name);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        positions_.push_back(position);
    };
    const auto& entries = portfolio_.loans.entries();
    // A position alone is not enough: it must still be among the entries. Otherwise the loan shown
    // is treated as not stored and gets a row of its own.
    const bool stored = shown.stored && std::any_of(entries.begin(), entries.end(),
                                                    [&](const LoanListEntry& entry) {
                                                        return entry.pointer == *shown.stored;
                                                    });
    if (!stored && !isBlank(shown.title)) {
        // A loan not stored yet is still the loan shown: it comes first.
        shownRow_ = 0;
        // Position 0 only keeps positions_ in step with the rows; figuresOf() answers for the row
        // shown without looking at it.
        addItem(shown.title, 0);
    }
    for (const LoanListEntry& entry : entries) {
        if (stored && entry.pointer == *shown.stored) {
            // Taken before the item is added, so the count is the row the item is about to get.
            shownRow_ = list_->count();
        }
        addItem(entry.titleKey, entry.pointer);
    }
    if (shownRow_ >= 0) {
        QListWidgetItem* item = list_->item(shownRow_);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setCheckState(Qt::Checked);
        // Entered by hand, since the signal that would call loanChecked() is not connected yet. As
        // the first one chosen, the loan shown also heads the first column.
        chosen_.push_back(shownRow_);
        list_->setCurrentRow(shownRow_);
    }
}

void CompareWindow::fitListToNames(QSplitter& sides) {
    // Names are never cut off at the list's edge behind a scroll bar: the list is as wide as its
    // widest name (the bold one of the loan shown included), up to a share of the window; a
    // name wider than that ends in an ellipsis, the whole of it in its tip.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    const int names = list_->count() > 0 ? list_->sizeHintForColumn(0) : 0;
    // Room for a vertical scroll bar is counted in, so that its appearing does not cover the
    // names.
    const int wanted = names + 2 * list_->frameWidth() +
                       list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    // At a width of 900 the limit is 900 * 40 / 100 = 360. If the names want 267, the list gets
    // 267 and the figures 633; if they want 517, the list gets 360 and the figures 540.
    const int widest = width() * kListShare / 100;
    list_->setMinimumWidth(std::min(wanted, widest));
    sides.setSizes({std::min(wanted, widest), std::max(width() - wanted, width() - widest)});
}

// Keeps chosen_ in the order of checking, which is the order of the columns; a loan unchecked and
// checked again moves to the end. The signal also comes for changes other than the check mark:
// then neither branch applies and the display is merely rebuilt.
void CompareWindow::loanChecked(QListWidgetItem* item) {
    const int row = list_->row(item);
    const auto at = std::find(chosen_.begin(), chosen_.end(), row);
    const bool checked = item->checkState() == Qt::Checked;
    if (checked && at == chosen_.end()) {
        if (static_cast<int>(chosen_.size()) >= kMostLoans) {
            // Without the blocker, taking the check mark back would call this method again, and
            // its refresh() would wipe out the hint set below.
            const QSignalBlocker quiet(list_);
            item->setCheckState(Qt::Unchecked);
            hint_->setText(QCoreApplication::translate("CompareWindow", kTooManyHint));
            // Returns without refresh(), so the table and chart stay as they were and the hint
            // remains until the next change of the list.
            return;
        }
        chosen_.push_back(row);
    } else if (!checked && at != chosen_.end()) {
        chosen_.erase(at);
    }
    refresh();
}

// Each row is looked up once and then answered from figures_, refusals included: a loan that could
// not be read is not tried again while this window is open.
const ComparedFigures& CompareWindow::figuresOf(int row) {
    if (const auto known = figures_.find(row); known != figures_.end()) {
        return known->second;
    }
    ComparedFigures figures;
    // The loan shown is compared with the figures handed to the window, even when it is also
    // stored, so the stored record is not read for it.
    if (row == shownRow_) {
        figures = shownFigures_;
    } else {
        // Without a function to read loans, the result is the same as for a record not found, and
        // the loan appears as refused.
        const StoredLoanFigures stored =
            portfolio_.figuresOf ? portfolio_.figuresOf(positions_[static_cast<std::size_t>(row)])
                                 : StoredLoanFigures{{StoreError::RecordNotFound}, {}};
        if (stored.status.ok()) {
            figures = stored.figures;
        } else {
            const std::string reason =
                fillText(userText("CompareWindow", "The loan cannot be read: %1."),
                         {stored.status.error == StoreError::RecordNotFound
                              ? userText("CompareWindow", "it is no longer in the portfolio")
                              : stored.status.describe()});
            // No figures were read, so the name comes from the list; the column needs it as its
            // heading.
            figures.compared.figures.name = list_->item(row)->text().toStdString();
            // Both parts must be refused: the first goes into the table's data, the second into
            // the series, where balancesDescription() skips a loan that is not ok.
            figures.compared.outcome = CalcOutcome::refused(reason);
            figures.series.outcome = CalcOutcome::refused(reason);
        }
    }
    return figures_.emplace(row, std::move(figures)).first->second;
}

// Rebuilds the whole display from chosen_. With fewer than two loans both lists stay empty, so
// unchecking one of two loans empties the table, hides the chart, brings back the hint and
// disables Copy and Export.
void CompareWindow::refresh() {
    compared_.clear();
    std::vector<LoanChartSeries> balances;
    if (chosen_.size() >= 2) {
        for (const int row : chosen_) {
            const ComparedFigures& figures = figuresOf(row);
            // Copies are taken, so setDifferences() below works on this selection and leaves the
            // figures kept by figuresOf() as they were.
            compared_.push_back(figures.compared);
            balances.push_back(figures.series);
        }
        setDifferences(compared_);
    }
    showTable();
    chart_->setAccessibleDescription(balancesDescription(balances));
    std::unique_ptr<QChart> chart = balancesChart(balances);
    applyPalette(*chart, palette());
    // setChart() hands the old chart back to the caller, so it must be fetched before and deleted
    // after the exchange; otherwise each check mark would leave a chart behind.
    QChart* previous = chart_->chart();
    chart_->setChart(chart.release());
    delete previous;
    // Before two loans are checked there is nothing to draw: the hint says what to do instead of
    // an empty chart.
    chart_->setHidden(compared_.empty());
    hint_->setText(compared_.empty() ? QCoreApplication::translate("CompareWindow", kChooseHint)
                                     : QString());
    copy_->setEnabled(!compared_.empty());
    export_->setEnabled(!compared_.empty());
}

void CompareWindow::showTable() {
    // Removes the cells and headings but keeps the number of rows and columns, so these are set to
    // zero below when there is nothing to compare.
    table_->clear();
    const std::vector<ComparisonRow> rows = comparisonRows(compared_, TableStyle::shown);
    if (compared_.empty()) {
        table_->setRowCount(0);
        table_->setColumnCount(0);
        return;
    }
    // The loans' names head the columns; the row that repeats them (for the copied text and the
    // CSV, which have no headings) is left out here.
    std::vector<const ComparisonRow*> shown;
    for (const ComparisonRow& row : rows) {
        // Rows are recognised here and below by their English label. If comparisonRows() words one
        // differently, these comparisons must follow.
        if (row.label != "Loan") {
            shown.push_back(&row);
        }
    }
    // The size must be set before the headings and cells, because the table takes neither for
    // columns or rows it does not have.
    table_->setColumnCount(static_cast<int>(compared_.size()));
    table_->setRowCount(static_cast<int>(shown.size()));
    QStringList names;
    for (const ComparedLoan& loan : compared_) {
        names.append(QString::fromStdString(loan.figures.name));
    }
    table_->setHorizontalHeaderLabels(names);
    QStringList labels;
    for (int r = 0; r < static_cast<int>(shown.size()); ++r) {
        const ComparisonRow& row = *shown[static_cast<std::size_t>(r)];
        // The labels name the rows in English for the copied text and the CSV; shown, they are
        // in the user's language.
        labels.append(QString::fromStdString(userText("ComparisonTable", row.label.c_str())));
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            const std::string& text = row.cells[static_cast<std::size_t>(c)];
            // A pay cycle or compounding is stored in English; it reads as the main window's
            // choices read it.
            const bool isChoice = row.label == "Pay cycle" || row.label == "Compounding";
            auto* cell = new QTableWidgetItem(
                isChoice ? QCoreApplication::translate("MainWindow", text.c_str())
                         : QString::fromStdString(text));
            // Figures stand at the right so that their digits line up; choices and the reason of a
            // refusal are words and keep the default alignment.
            if (row.label != "Pay cycle" && row.label != "Compounding" && row.label != "Refused") {
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(r, c, cell);
        }
    }
    table_->setVerticalHeaderLabels(labels);
}

void CompareWindow::copyTable() {
    if (compared_.empty()) {
        return;
    }
    // Made from compared_ and not from the table's cells, so the text has the loans' names as a
    // row and its labels in English.
    QApplication::clipboard()->setText(QString::fromStdString(comparisonText(compared_)));
}

void CompareWindow::exportCsv() {
    if (compared_.empty()) {
        return;
    }
    const std::optional<QString> path = settings_.chooseFile(
        this, QCoreApplication::translate("CompareWindow", "Export Comparison"),
        QDir::current().filePath("comparison.csv"),
        QCoreApplication::translate("CompareWindow", "CSV file (*.csv);;ALL (*.*)"));
    // No path means no file was chosen: nothing is written and the status line keeps its text.
    if (!path) {
        return;
    }
    const ErrorState written = writeTextFile(path->toStdString(), comparisonCsvLines(compared_));
    if (written.failed()) {
        // Clears the message of an earlier export, so that it does not stand there as if it spoke
        // of this one.
        status_->say(QString());
        tell(settings_.messages, userText("CompareWindow", "File Write Error"),
             fillText(userText("CompareWindow",
                               "The comparison could not be written to %1.  Error: %2."),
                      {path->toStdString(), errorDescription(written)}));
        return;
    }
    status_->say(
        QCoreApplication::translate("CompareWindow", "Comparison written to %1.").arg(*path));
}

// Every way of closing the dialog comes through here, reject() included, so this one place is
// enough to save the placement; it is done before QDialog::done() hides the window.
void CompareWindow::done(int result) {
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    QDialog::done(result);
}

} // namespace quillon
