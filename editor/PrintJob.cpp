/*
 * Runs a printout as a single job and reports the outcome. Print sorts out where the output goes:
 * a PDF file name leads to PrintToPdf, a missing one to an error, and anything else to the
 * printer. Both routes draw through DrawPage, which turns a failure into a string table number,
 * and ReportError makes the message from it. PrintToPdf builds the document in memory and touches
 * the target file only through an AtomicFileWriter.
 */
#include "editor/PrintJob.h"

#include "editor/SchematicPrintout.h"
#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "resources/StringTable.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace tervan {

namespace {

constexpr std::uint16_t idsOn = 32512;
constexpr std::uint16_t idsNotPrinted = 32513;
constexpr std::uint16_t idsOutOfMemory = 32514;
constexpr std::uint16_t idsOutOfDisk = 32515;
constexpr std::uint16_t idsCanceled = 32516;
constexpr std::uint16_t idsError = 32518;
constexpr std::uint16_t idsCaption = 32519;

// "'%s' not printed. %s." with the title and the reason; details (a file and
// what the system said) go on a line of their own.
void ReportError(const std::string& title, std::uint16_t reason, const std::string& details = {}) {
    std::string text = LoadResourceString(idsNotPrinted);
    // Each pass fills the first "%s" still left, so the title must come before the reason.
    for (const std::string& part : {title, LoadResourceString(reason)})
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, part);
    if (!details.empty())
        text += "\r" + details;
    ShowMessage(LoadResourceString(idsCaption), text, MsgIcon::Stop);
}

// The wait cursor, and the job's line in the hint bar, while a job runs.
class TJobIndicator {
public:
    // Override cursors form a stack, so the one pushed here must be popped exactly once. The
    // destructor does it on every way out of a job, and copying is deleted because a copy would
    // pop a second time.
    TJobIndicator(const std::string& title, const std::string& device) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (THintBar* hints = FrameHintBar())
            hints->SetText(title + LoadResourceString(idsOn) + device);
    }
    ~TJobIndicator() {
        if (THintBar* hints = FrameHintBar())
            hints->SetHint(1);
        QGuiApplication::restoreOverrideCursor();
    }
    TJobIndicator(const TJobIndicator&) = delete;
    TJobIndicator& operator=(const TJobIndicator&) = delete;
};

// Draws the page; the reason it failed, if it did.
std::optional<std::uint16_t> DrawPage(TSchematicPrintout& printout, QPaintDevice& device) {
    // No value means success. The painter lives inside the try, so it is destroyed before the
    // handler reports that memory ran out.
    try {
        QPainter painter;
        if (!painter.begin(&device))
            return idsError;
        const bool drawn = printout.PrintPage(painter);
        painter.end();
        if (!drawn)
            return idsError;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return idsOutOfMemory;
    }
}

} // namespace

void TPrintJob::NothingToPrint() {
    ShowMessage("Print error", "Nothing to print !", MsgIcon::Exclamation);
}

// QPrinter falls back to PDF output when the system has no printer, so PDF output without a file
// name means that neither was chosen.
bool TPrintJob::NeedsFileName(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

bool TPrintJob::Print(TSchematicPrintout& printout, QPrinter& printer) {
    if (!printout.HasPrintArea()) {
        NothingToPrint();
        return false;
    }
    // A PDF file is not left to QPrinter: PrintToPdf writes it, so that a failure keeps the old
    // file. Only the page layout is taken from the printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return PrintToPdf(printout, printer.outputFileName().toStdString(), printer.pageLayout());
    // TPrintCommand::Print asks for a name before it gets this far; a caller that does not is told
    // what to set up.
    if (NeedsFileName(printer)) {
        ReportError(printout.Title(), idsError,
                    "No printer is installed and no PDF file is chosen. "
                    "Choose one in the printer setup.");
        return false;
    }
    const TJobIndicator indicator(printout.Title(), printer.printerName().toStdString());
    printer.setDocName(QString::fromStdString(printout.Title()));
    printer.setCreator("Tervan");
    // With full page off, the painter's origin is the corner of the printable area, inside the
    // margins.
    printer.setFullPage(false);
    if (const auto failure = DrawPage(printout, printer)) {
        ReportError(printout.Title(), *failure);
        return false;
    }
    // Drawing can succeed although the job was aborted or failed in the printing system, so the
    // printer's state is looked at once the painter has ended.
    if (printer.printerState() == QPrinter::Aborted) {
        ReportError(printout.Title(), idsCanceled);
        return false;
    }
    if (printer.printerState() == QPrinter::Error) {
        ReportError(printout.Title(), idsError);
        return false;
    }
    return true;
}

bool TPrintJob::PrintToPdf(TSchematicPrintout& printout, const std::string& path,
                           const QPageLayout& layout) {
    if (!printout.HasPrintArea()) {
        NothingToPrint();
        return false;
    }
    const TJobIndicator indicator(printout.Title(), path);
    AtomicFileWriter file(path);
    const auto fileError = [&] {
        // The error is read once, before the message is built. A full disk and a used-up quota
        // share the out of disk text; other errors get the general one, and the system's own words
        // follow the path in either case.
        const int error = file.Error();
        ReportError(printout.Title(), error == ENOSPC || error == EDQUOT ? idsOutOfDisk : idsError,
                    path + ": " + std::strerror(error));
        return false;
    };
    // Checked before drawing, so a path that cannot be written costs no rendering.
    if (!file.IsOpen())
        return fileError();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    std::optional<std::uint16_t> failure;
    {
        // The writer goes out of scope before the buffer is read, so the bytes taken below are the
        // finished document.
        QPdfWriter writer(&pdf);
        writer.setPageLayout(layout);
        writer.setTitle(QString::fromStdString(printout.Title()));
        writer.setCreator("Tervan");
        failure = DrawPage(printout, writer);
    }
    // Returns without a Commit, which leaves an existing file as it was.
    if (failure) {
        ReportError(printout.Title(), *failure);
        return false;
    }
    const QByteArray& bytes = pdf.data();
    // Commit is reached only after the whole document was written.
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit())
        return fileError();
    return true;
}

} // namespace tervan
