// The compare window (see compare_window.hpp).
#include "charts/compare_window.hpp"

#include "charts/loan_charts.hpp"
#include "core/fixed_text.hpp"
#include "portfolio/portfolio_listing.hpp"
#include "report/comparison_table.hpp"
#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "ui/window_placement.hpp"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace quillon {

namespace {

constexpr const char* kPlacementSection = "comparewindow";
constexpr const char* kPlacementFile = "tolva10.INI";

const QString kChooseHint = QStringLiteral("Check two to four loans to compare them.");
const QString kTooManyHint = QStringLiteral("At most four loans: uncheck one to choose another.");

void tell(MessageBox& messages, const char* title, const std::string& text) {
    messages.show(Message{title, text, MessageIcon::exclamation, button::ok, button::ok});
}

} // namespace

void compareWindow(const std::filesystem::path& portfolio, const ShownLoan& shown,
                   const Clock& clock, const CompareWindowSettings& settings, QWidget* parent) {
    CompareWindow window(portfolio, shown, clock, settings, parent);
    iniRestoreWindow(window, kPlacementSection, kPlacementFile);
    window.exec();
}

CompareWindow::CompareWindow(const std::filesystem::path& portfolio, const ShownLoan& shown,
                             const Clock& clock, const CompareWindowSettings& settings,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), clock_(clock), portfolio_(portfolio),
      shownMov_(std::make_unique<LoanRecord>(shown.mov)),
      shownWork_(std::make_unique<WorkingStorage>(shown.work)) {
    setObjectName(QStringLiteral("COMPAREWINDOW"));
    setWindowTitle(QStringLiteral("Compare Loans"));
    setSizeGripEnabled(true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LOANLIST"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("HINT"));
    hint_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TABLE"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    chart_ = new QChartView(new QChart, this);
    chart_->setObjectName(QStringLiteral("CHART"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumHeight(200);

    auto* buttons = new QDialogButtonBox(this);
    copy_ = buttons->addButton(QStringLiteral("C&opy"), QDialogButtonBox::ActionRole);
    copy_->setObjectName(QStringLiteral("COPY"));
    export_ = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::ActionRole);
    export_->setObjectName(QStringLiteral("EXPORT"));
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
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
    sides->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sides, 1);
    layout->addWidget(hint_);
    layout->addWidget(buttons);
    resize(900, 640);

    listLoans(portfolio, shown);
    connect(list_, &QListWidget::itemChanged, this, &CompareWindow::loanChecked);
    refresh();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::listLoans(const std::filesystem::path& portfolio, const ShownLoan& shown) {
    // Without an open portfolio only the loan shown is there to choose.
    const PortfolioListing listing =
        portfolio.empty() ? PortfolioListing{} : listPortfolio(portfolio);
    if (!listing.status.ok()) {
        tell(settings_.messages, "Compare Loans",
             "The loans of " + portfolio.string() +
                 " cannot be read: " + listing.status.describe() + ".");
    }
    const auto addItem = [this](std::string_view text, int place) {
        auto* item =
            new QListWidgetItem(QString::fromStdString(std::string(trimmedRight(text))), list_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        places_.push_back(place);
    };
    const auto& entries = listing.loans.entries();
    const bool stored = shown.stored && std::any_of(entries.begin(), entries.end(),
                                                    [&](const LoanListEntry& entry) {
                                                        return entry.pointer == *shown.stored;
                                                    });
    if (!stored && !isBlank(shown.mov.title())) {
        // A loan not stored yet is still the loan shown: it comes first.
        shownRow_ = 0;
        addItem(shown.mov.title(), 0);
    }
    int place = 0;
    for (const LoanListEntry& entry : entries) {
        ++place;
        if (stored && entry.pointer == *shown.stored) {
            shownRow_ = list_->count();
        }
        addItem(entry.titleKey, place);
    }
    if (shownRow_ >= 0) {
        QListWidgetItem* item = list_->item(shownRow_);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setCheckState(Qt::Checked);
        chosen_.push_back(shownRow_);
        list_->setCurrentRow(shownRow_);
    }
}

void CompareWindow::loanChecked(QListWidgetItem* item) {
    const int row = list_->row(item);
    const auto at = std::find(chosen_.begin(), chosen_.end(), row);
    const bool checked = item->checkState() == Qt::Checked;
    if (checked && at == chosen_.end()) {
        if (static_cast<int>(chosen_.size()) >= kMostLoans) {
            const QSignalBlocker quiet(list_);
            item->setCheckState(Qt::Unchecked);
            hint_->setText(kTooManyHint);
            return;
        }
        chosen_.push_back(row);
    } else if (!checked && at != chosen_.end()) {
        chosen_.erase(at);
    }
    refresh();
}

const CompareWindow::Figures& CompareWindow::figuresOf(int row) {
    if (const auto known = figures_.find(row); known != figures_.end()) {
        return known->second;
    }
    Figures figures;
    if (row == shownRow_) {
        figures.compared = compareFigures(*shownMov_, *shownWork_, clock_);
        figures.series = loanChartSeries(*shownMov_, *shownWork_, clock_);
    } else {
        auto mov = std::make_unique<LoanRecord>();
        auto work = std::make_unique<WorkingStorage>();
        const LoanLookup lookup =
            readLoanAt(portfolio_, places_[static_cast<std::size_t>(row)], *mov);
        if (lookup.found) {
            // As showing the loan does: regular payments are restored from its payoff period.
            work->oldPayoff = mov->payoffPeriod();
            figures.compared = compareFigures(*mov, *work, clock_);
            figures.series = loanChartSeries(*mov, *work, clock_);
        } else {
            const std::string reason =
                "The loan cannot be read: " +
                (lookup.status.ok() ? std::string("it is no longer in the portfolio")
                                    : lookup.status.describe()) +
                ".";
            figures.compared.figures.name = list_->item(row)->text().toStdString();
            figures.compared.outcome = CalcOutcome::refused(reason);
            figures.series.outcome = CalcOutcome::refused(reason);
        }
    }
    return figures_.emplace(row, std::move(figures)).first->second;
}

void CompareWindow::refresh() {
    compared_.clear();
    std::vector<LoanChartSeries> balances;
    if (chosen_.size() >= 2) {
        for (const int row : chosen_) {
            const Figures& figures = figuresOf(row);
            compared_.push_back(figures.compared);
            balances.push_back(figures.series);
        }
        setDifferences(compared_);
    }
    showTable();
    std::unique_ptr<QChart> chart = balancesChart(balances);
    applyPalette(*chart, palette());
    QChart* previous = chart_->chart();
    chart_->setChart(chart.release());
    delete previous;
    hint_->setText(compared_.empty() ? kChooseHint : QString());
    copy_->setEnabled(!compared_.empty());
    export_->setEnabled(!compared_.empty());
}

void CompareWindow::showTable() {
    table_->clear();
    const std::vector<ComparisonRow> rows = comparisonRows(compared_, TableStyle::shown);
    if (compared_.empty()) {
        table_->setRowCount(0);
        table_->setColumnCount(0);
        return;
    }
    table_->setColumnCount(static_cast<int>(compared_.size()));
    table_->setRowCount(static_cast<int>(rows.size()));
    QStringList names;
    for (const ComparedLoan& loan : compared_) {
        names.append(QString::fromStdString(loan.figures.name));
    }
    table_->setHorizontalHeaderLabels(names);
    QStringList labels;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ComparisonRow& row = rows[static_cast<std::size_t>(r)];
        labels.append(QString::fromStdString(row.label));
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
            auto* cell = new QTableWidgetItem(
                QString::fromStdString(row.cells[static_cast<std::size_t>(c)]));
            if (row.label != "Loan" && row.label != "Pay cycle" && row.label != "Compounding" &&
                row.label != "Refused") {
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
    QApplication::clipboard()->setText(QString::fromStdString(comparisonText(compared_)));
}

void CompareWindow::exportCsv() {
    if (compared_.empty()) {
        return;
    }
    const std::optional<QString> path = settings_.chooseFile(
        this, QStringLiteral("Export Comparison"), QDir::current().filePath("comparison.csv"),
        QStringLiteral("CSV file (*.csv);;ALL (*.*)"));
    if (!path) {
        return;
    }
    const ErrorState written = writeTextFile(path->toStdString(), comparisonCsvLines(compared_));
    if (written.failed()) {
        tell(settings_.messages, "File Write Error",
             "The comparison could not be written to " + path->toStdString() +
                 ".  Error: " + errorDescription(written) + ".");
    }
}

void CompareWindow::done(int result) {
    iniSaveWindow(*this, kPlacementSection, kPlacementFile);
    QDialog::done(result);
}

} // namespace quillon
