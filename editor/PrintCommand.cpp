/*
 * Takes the Print command from the check for an empty design, through the settings dialog, to a
 * print job. Print goes one of two ways: straight to the printer, or, when that has no place to
 * print to, through a file dialog whose answer starts a PDF job. The set-up button, the print and
 * the PDF page layout use the same printer object, so what the set-up changes holds for the job
 * that follows.
 */
#include "editor/PrintCommand.h"

#include "editor/EditorWindow.h"
#include "editor/PrintJob.h"
#include "editor/PrintSettingsDialog.h"
#include "editor/SchematicPrintout.h"
#include "platform/Environment.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/PrinterSetup.h"

#include <QPointer>
#include <QPrinter>

#include <memory>

namespace tervan {

namespace {

// Asks for the PDF file of one print job with the file dialog, then prints
// the window's design into it. It lives as a child of the window, so it goes
// with the window; the design is taken as it is when the name arrives.
class TPdfFileRequest final : public QObject, public TDialogOwner {
public:
    TPdfFileRequest(TEditorWindow& window, TPrintSettings settings)
        : QObject(&window), window_(&window), settings_(settings) {}

    void Start() {
        auto* dialog = new TFileDialog(window_, this,
                                       {{"PDF files(*.pdf)", "*.pdf"}, {"All files(*.*)", "*.*"}},
                                       TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite,
                                       TPrintCommand::PdfNameFor(window_->Design().FileName));
        dialog->show();
    }

    // A result that holds no string prints nothing. The printout is built here because the one in
    // Print was local and is gone by the time the name arrives. deleteLater leaves the deletion to
    // the event loop, since the dialog is still calling this object.
    void DlgClosed(std::uint16_t, const std::any& result) override {
        if (const auto* name = std::any_cast<std::string>(&result); name && window_) {
            TSchematicPrintout printout(window_->Design(), window_->Design().FileName, settings_);
            TPrintJob::PrintToPdf(printout, *name, TPrintCommand::Printer(*window_).pageLayout());
        }
        deleteLater();
    }

private:
    QPointer<TEditorWindow> window_;
    TPrintSettings settings_;
};

} // namespace

bool TPrintCommand::CheckSomethingToPrint(const TDesign& design) {
    if (!design.Objects.empty())
        return true;
    TPrintJob::NothingToPrint();
    return false;
}

QDialog* TPrintCommand::MakeDialog(TEditorWindow& window) {
    // The dialog keeps the callback for later, so it holds a guarded pointer and does nothing once
    // the window is gone.
    QPointer<TEditorWindow> owner(&window);
    return new TPrintSettingsDialog(&window, &window, TPrintSettings{}, [owner] {
        if (owner)
            PrinterSetup(Printer(*owner), owner);
    });
}

void TPrintCommand::Print(TEditorWindow& window, const TPrintSettings& settings) {
    TSchematicPrintout printout(window.Design(), window.Design().FileName, settings);
    // CheckSomethingToPrint only looks for objects in the design; this test also depends on the
    // chosen settings.
    if (!printout.HasPrintArea()) {
        TPrintJob::NothingToPrint();
        return;
    }
    QPrinter& printer = Printer(window);
    if (TPrintJob::NeedsFileName(printer)) {
        (new TPdfFileRequest(window, settings))->Start();
        return;
    }
    TPrintJob::Print(printout, printer);
}

QPrinter& TPrintCommand::Printer(TEditorWindow& window) {
    if (TDivuzFrame* frame = window.Frame())
        return frame->Printer();
    // Made on the first call and kept until the program ends, so windows without a frame share it
    // and its set-up lasts from one print to the next.
    static QPrinter own(QPrinter::HighResolution);
    return own;
}

std::string TPrintCommand::PdfNameFor(const std::string& designFileName) {
    return ReplaceExtension(designFileName, "pdf");
}

} // namespace tervan
