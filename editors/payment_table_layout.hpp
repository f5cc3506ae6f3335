// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts of the six payment-table windows, as data: caption, sizes, tabs, how the cells of
// one loan year stand in a column, and how rows and columns are labelled. One generic window
// (payment_table_window.hpp) is built from any of them; the cells and headings are generated
// from the layout's formulas, never written out.
//
// Geometry shared by every layout, in dialog units: column c (1 .. 10) of a grid at
// x = 68 + 40 (c - 1), its heading at x = 77 + 40 (c - 1); cell row r of a band at
// y = firstRowY + 12 (r - 1) + summaryBandHeight; cells 36 x 10; row headings at x 13.
#pragma once

#include "core/payment_editor_choice.hpp"
#include "ui/window_definition.hpp"

#include <QString>
#include <optional>
#include <vector>

namespace quillon {

// Where a layout's schedule pass ends.
enum class PassEnd {
    period360,  // the monthly windows: always periods 1 .. 360
    noPayments, // the others: the loan's own last period, NOPAYMENTS
};

// How the columns and rows of a grid are labelled.
enum class Headings {
    // Bound labels: YEARg in s6 above each column, MONTH1 .. MONTH12 in s10 beside the rows.
    calendarYears,
    // Bound labels: YEARg in p####-p ("2024-") above YEARg+1 in s6 ("2025"), month rows as
    // calendarYears: every column is a loan year that spans two calendar years.
    spanningYears,
    // Fixed texts "Year g" above the columns and "Payment r" beside the rows of each band.
    fixedTexts,
};

// A band of one tab: a row of ten year columns with their headings.
struct Band {
    int headingY;  // y of the column headings
    int firstRowY; // y of the first cell row
};

struct TabDef {
    QString useName;
    QString text;
};

struct PaymentTableLayout {
    QString caption;
    int windowHeight = 0;
    int sheetHeight = 0;
    std::vector<TabDef> tabs;
    std::vector<Band> bands; // the same bands on every tab
    int periodsPerYear = 0;  // cells in a column, top to bottom
    Headings headings = Headings::fixedTexts;
    PassEnd passEnd = PassEnd::noPayments;

    static constexpr int windowWidth = 495;
    // The summary band between the buttons and the grid: the sheet, its headings, cells and
    // row headings stand this much lower than the grid's own figures (firstRowY, headingY, the
    // sheet's y 45) say, and the window is this much higher than windowHeight.
    static constexpr int summaryBandHeight = 34;
    static constexpr int yearsPerBand = 10;

    int yearsPerTab() const { return yearsPerBand * static_cast<int>(bands.size()); }
    int cellCount() const { return periodsPerYear * yearsPerTab() * static_cast<int>(tabs.size()); }
    // YEAR1 .. YEARn set by the labels step: one per column, and one more when each column
    // spans two years; 0 for fixed headings.
    int yearLabelCount() const;
};

// Monthly loans (and every cycle without a table of its own) whose first payment falls in
// January: each column is one calendar year.
const PaymentTableLayout& monthlyFromJanuaryLayout();
// Monthly loans starting in any other month, or without a date: each column is a loan year
// that spans two calendar years.
const PaymentTableLayout& monthlyLayout();
const PaymentTableLayout& biMonthlyLayout();
const PaymentTableLayout& biWeeklyLayout();
const PaymentTableLayout& biAnnualLayout();
const PaymentTableLayout& annualLayout();

// The layout of the table choosePaymentTable picked.
const PaymentTableLayout& paymentTableLayout(PaymentEditor table);

// One cell of a grid: tab t (1 ..), band b (1 ..), column c (1 .. 10), row r (1 ..
// periodsPerYear) within the column.
struct CellPlace {
    int tab;
    int band;
    int column;
    int row;
};

// The loan year a column shows: 1 for the first column of the first band of the first tab.
int loanYear(const PaymentTableLayout& layout, int tab, int band, int column);

// The element of MOV:PMTARRAY a cell shows: the row-th period of its loan year.
int cellElement(const PaymentTableLayout& layout, const CellPlace& place);

// Where the cell of element k (1 .. cellCount) stands: the inverse of cellElement.
CellPlace cellPlace(const PaymentTableLayout& layout, int element);

// The direction of an arrow key in a grid.
enum class GridStep { up, down, left, right };

// The cell next to `from` on its tab in the direction of `step`, as the grid is drawn: down
// from the last row of a band is the first row of the band under it. None past the tab's edge.
std::optional<CellPlace> neighbourCell(const PaymentTableLayout& layout, const CellPlace& from,
                                       GridStep step);

// The use name of the cell bound to element k: "?MOV:PMTARRAY_k".
QString cellUseName(int element);

// The window definition: the payment display and the buttons, the sheet and its tabs, and per
// tab its column headings and cells; the row headings stand on the window, over the sheet,
// so that one set labels the rows of every tab.
WindowDef windowDefinition(const PaymentTableLayout& layout);

} // namespace quillon
