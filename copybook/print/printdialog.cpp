// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/pageprinter.h"

#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

extern "C" Q_DECL_EXPORT PrintOutcome veliskPrintWithDialog(QWidget *parent, const PrintJob &job)
{
    static_assert(std::is_same_v<decltype(veliskPrintWithDialog), PrintWithDialog>);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(job.paper);
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    return job.paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
