#pragma once

class QPrinter;
class QWidget;

namespace tervan {

// The printer set-up of the printer object: the platform's print dialog
// without the choices of one job (pages, copies), in which the user picks a
// printer or a PDF file and the paper. The printer keeps what was chosen when
// the user confirms; nothing is printed. True when confirmed.
bool PrinterSetup(QPrinter& printer, QWidget* parent);

} // namespace tervan
