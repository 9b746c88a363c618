/*
 * Runs Qt's print dialog modally on the caller's printer object and returns whether it was
 * confirmed.
 */
#include "shell/gui/PrinterSetup.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace tervan {

bool PrinterSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog setup(&printer, parent);
    setup.setWindowTitle("Printer setup");
    // setOptions replaces the default set, which is what takes the page range and collate choices
    // away.
    setup.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog only chooses; its confirming button does not print.
    for (QDialogButtonBox* buttons : setup.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText("OK");
    return setup.exec() == QDialog::Accepted;
}

} // namespace tervan
