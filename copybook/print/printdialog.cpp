// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/pageprinter.h"

#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

namespace {

PrintOutcome printWithDialog(QWidget *parent, const PrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(job.paper);
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return job.paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace

extern "C" Q_DECL_EXPORT const ModuleDescription *veliskModule()
{
    static_assert(std::is_same_v<decltype(veliskModule), DescribeModule>);
    static const ModuleEntry entries[] = {moduleEntry(printWithDialogSymbol, &printWithDialog)};
    static const ModuleDescription description = describeModule(printInterface, entries);
    return &description;
}
