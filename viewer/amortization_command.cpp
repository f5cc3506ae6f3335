// The amortization command (see amortization_command.hpp).
#include "viewer/amortization_command.hpp"

#include "report/amortization.hpp"
#include "store/text_file.hpp"
#include "support/message_box.hpp"
#include "support/standard_warning.hpp"
#include "viewer/print_heading.hpp"

namespace quillon {

CalcOutcome amortizationCommand(LoanRecord& mov, WorkingStorage& work, const Clock& clock,
                                bool yearly, const AmortWindowSettings& viewer, QWidget* parent) {
    const AmortizationTable table = amortizationTable(mov, work, clock, yearly);
    if (!table.outcome.ok()) {
        viewer.messages.show(Message{"Amortization Table", table.outcome.reason(),
                                     MessageIcon::exclamation, button::ok, button::ok});
        return table.outcome;
    }
    const ErrorState written = writeTextFile(kAmortFileName, table.lines);
    if (written.failed()) {
        viewer.messages.show(
            Message{"File Write Error",
                    std::string("The amortization table could not be written to ") +
                        kAmortFileName + ".  Error: " + errorDescription(written) + ".",
                    MessageIcon::exclamation, button::ok, button::ok});
        return table.outcome;
    }
    AmortWindowSettings identified = viewer;
    identified.heading = [&mov, &clock] { return printHeading(mov, clock); };
    identified.exportCsv = [&mov, &work, &clock, yearly] {
        return scheduleCsv(mov, work, clock, yearly);
    };
    identified.exportName = exportFileName(mov);
    amortWindow(identified, parent);
    return table.outcome;
}

} // namespace quillon
