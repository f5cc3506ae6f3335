// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization command (see amortization_command.hpp).
#include "viewer/amortization_command.hpp"

#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "viewer/print_heading.hpp"

namespace quillon {

void showAmortizationTable(const AmortizationTable& table, const AmortizedLoan& loan, bool yearly,
                           const AmortWindowSettings& viewer, QWidget* parent) {
    if (!table.outcome.ok()) {
        viewer.messages.show(Message{"Amortization Table", table.outcome.reason(),
                                     MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    const ErrorState written = writeTextFile(kAmortFileName, table.lines);
    if (written.failed()) {
        viewer.messages.show(
            Message{"File Write Error",
                    std::string("The amortization table could not be written to ") +
                        kAmortFileName + ".  Error: " + errorDescription(written) + ".",
                    MessageIcon::exclamation, button::ok, button::ok});
        return;
    }
    AmortWindowSettings identified = viewer;
    // The table's column headings (its third line) head every printed page.
    const QString columns =
        table.lines.size() > 2 ? QString::fromStdString(table.lines[2]) : QString();
    identified.heading = [&loan, columns] {
        PrintHeading heading = printHeading(loan.mov, loan.clock);
        heading.columns = columns;
        return heading;
    };
    identified.exportCsv = [&loan, yearly] {
        return scheduleCsv(loan.mov, loan.work, loan.clock, yearly, loan.rateChanges);
    };
    identified.exportName = exportFileName(loan.mov);
    identified.todayLine = table.todayLine;
    identified.rateChangeLines = table.rateChangeLines;
    amortWindow(identified, parent);
}

} // namespace quillon
