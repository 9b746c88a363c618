#include "FrameFixture.h"

#include "resources/CommandIds.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace tervan::test {
namespace {

// Printer setup opens the print dialog as a set-up: it chooses the printer
// or PDF file and the paper, offers no pages of a job, and prints nothing.
TEST_F(FrameTest, PrinterSetupIsThePrintDialogWithoutTheJobsChoices) {
    Frame().Printer().setOutputFormat(QPrinter::PdfFormat);
    QString title, okText;
    QAbstractPrintDialog::PrintDialogOptions options;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        options = dialog->options();
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                okText = ok->text();
        dialog->reject();
    });
    Frame().Command(cmPrinterSetup);
    EXPECT_EQ(title, "Printer setup");
    EXPECT_EQ(okText, "OK");
    EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
}

} // namespace
} // namespace tervan::test
