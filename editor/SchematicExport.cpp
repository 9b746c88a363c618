/*
 * Renders a design in memory and then writes the bytes to a file, so that drawing is finished
 * before the file is touched. Ask settles the range and starts a request object, which lives until
 * its file dialog closes and then calls Write. Write calls Render, which measures the printed
 * area, sets up a PDF, SVG or PNG device for it with a margin around, and lets the shared drawing
 * step put the printout onto it. Each format differs only in its device and in the number of
 * device pixels per page pixel.
 */
#include "editor/SchematicExport.h"

#include "editor/EditorWindow.h"
#include "editor/PageDevice.h"
#include "editor/PrintCommand.h"
#include "editor/PrintJob.h"
#include "editor/SchematicPrintout.h"
#include "model/Design.h"
#include "platform/MessageService.h"
#include "postprocessor/GraphCsv.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/FileDialog.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace tervan {

namespace {

// One page pixel is 1/96 inch, the same unit the printout uses, so the sizes computed in page
// pixels can be converted with this one number.
constexpr double ScreenDpi = TSchematicPrintout::PagePixelsPerInch;

// Draws the printout onto the painter, whose device has pixelsPerPage device
// pixels per page pixel, inside the margin.
void DrawInto(QPainter& painter, TSchematicPrintout& printout, int width, int height,
              double devicePixels) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter works in device pixels, so the margin is converted first: for the PDF 1200 / 96
    // = 12.5 device pixels per page pixel, and 20 page pixels become 250.
    const double margin = TSchematicExport::MarginPixels * devicePixels;
    painter.translate(margin, margin);
    // The width and height are those of the drawing without the margins, which the translation has
    // already added. This call must come before Mapping() is read, as it computes the mapping.
    printout.SetPrintParams(width, height);
    TPageDevice device(painter, printout.Mapping(), devicePixels, ScreenDpi * devicePixels);
    printout.PrintPage(device);
}

std::string Lower(std::string text) {
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 may have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One export's file dialog, a child of the window so that it goes with it.
class TExportRequest final : public QObject, public TDialogOwner {
public:
    // Being the window's child, a request that is still waiting is deleted with the window.
    TExportRequest(TEditorWindow& window, TSchematicFormat format, std::uint16_t range)
        : QObject(&window), window_(&window), format_(format), range_(range) {}

    void Start() {
        const bool pdf = format_ == TSchematicFormat::Pdf;
        std::vector<TFileType> types = {pdf ? TFileType{"PDF files(*.pdf)", "*.pdf"}
                                            : TFileType{"SVG pictures(*.svg)", "*.svg"},
                                        {"All files(*.*)", "*.*"}};
        // Proposes the design's own name with the new extension: "amp.x" gives "amp.pdf". A dot
        // counts only when no slash follows it, so "v1.2/amp" keeps its directory and becomes
        // "v1.2/amp.pdf".
        std::string proposed = window_->Design().FileName;
        if (const auto dot = proposed.rfind('.');
            dot != std::string::npos && proposed.find('/', dot) == std::string::npos)
            proposed.erase(dot);
        proposed += pdf ? ".pdf" : ".svg";
        auto* dialog =
            new TFileDialog(window_, this, std::move(types),
                            TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite, proposed);
        dialog->show();
    }

    // The pointer form of any_cast gives null when the result holds no string, so a dialog closed
    // without a name writes nothing. The request is finished either way.
    void DlgClosed(std::uint16_t, const std::any& result) override {
        // The design as it is when the name arrives.
        if (const auto* name = std::any_cast<std::string>(&result); name && window_)
            TSchematicExport::Write(window_->Design(), range_, format_, *name);
        // Deferred to the event loop, because the dialog that is reporting may still use its owner
        // after this call returns.
        deleteLater();
    }

private:
    QPointer<TEditorWindow> window_;
    TSchematicFormat format_;
    std::uint16_t range_;
};

} // namespace

std::optional<QByteArray> TSchematicExport::Render(TDesign& design, std::uint16_t range,
                                                   TSchematicFormat format) {
    // Scale 100 keeps one design unit at one page pixel; fitting is not wanted, as the page is
    // made to suit the drawing.
    TSchematicPrintout printout(design, design.FileName, {range, 100});
    if (!printout.HasPrintArea())
        return std::nullopt;
    const TRect bounds = PrintBounds(design, range);
    // Both edges belong to the area, hence the 1: from 0 to 99 is 100 pixels. The absolute value
    // makes the result independent of which edge has the larger coordinate.
    const int width = std::abs(bounds.Right - bounds.Left) + 1;
    const int height = std::abs(bounds.Top - bounds.Bottom) + 1;
    const int pageWidth = width + 2 * MarginPixels;
    const int pageHeight = height + 2 * MarginPixels;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case TSchematicFormat::Pdf: {
        constexpr double dpi = 1200;
        QPdfWriter writer(&buffer);
        writer.setResolution(static_cast<int>(dpi));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The page size is given in points of 1/72 inch: 960 page pixels are 10 inches, or 720
        // points.
        writer.setPageSize(QPageSize(
            QSizeF(pageWidth * 72.0 / ScreenDpi, pageHeight * 72.0 / ScreenDpi), QPageSize::Point));
        writer.setTitle(QString::fromStdString(design.Title.value_or(design.FileName)));
        writer.setCreator("Tervan");
        // Declared after the writer, so it is destroyed first and ends the document while the
        // writer and the buffer still exist.
        QPainter painter(&writer);
        DrawInto(painter, printout, width, height, dpi / ScreenDpi);
        break;
    }
    case TSchematicFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(static_cast<int>(ScreenDpi));
        svg.setSize(QSize(pageWidth, pageHeight));
        svg.setViewBox(QRect(0, 0, pageWidth, pageHeight));
        svg.setTitle(QString::fromStdString(design.Title.value_or(design.FileName)));
        QPainter painter(&svg);
        // An SVG has no background of its own; without this a viewer's colour would show through.
        painter.fillRect(QRect(0, 0, pageWidth, pageHeight), Qt::white);
        DrawInto(painter, printout, width, height, 1);
        break;
    }
    case TSchematicFormat::Png: {
        constexpr int scale = 2;
        QImage image(pageWidth * scale, pageHeight * scale, QImage::Format_RGB32);
        // Stores the density so that the doubled image keeps its printed size: 96 * 2 / 0.0254
        // gives 7559 dots per metre.
        image.setDotsPerMeterX(static_cast<int>(ScreenDpi * scale / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(ScreenDpi * scale / 0.0254));
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            DrawInto(painter, printout, width, height, scale);
        }
        image.save(&buffer, "PNG");
        break;
    }
    }
    return bytes;
}

bool TSchematicExport::Write(TDesign& design, std::uint16_t range, TSchematicFormat format,
                             const std::string& path) {
    const std::optional<QByteArray> bytes = Render(design, range, format);
    if (!bytes) {
        TPrintJob::NothingToPrint();
        return false;
    }
    return WriteExportFile(
        path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
}

std::optional<TSchematicFormat> TSchematicExport::FormatOf(const std::string& path) {
    const std::string name = Lower(path);
    if (name.ends_with(".pdf"))
        return TSchematicFormat::Pdf;
    if (name.ends_with(".svg"))
        return TSchematicFormat::Svg;
    if (name.ends_with(".png"))
        return TSchematicFormat::Png;
    return std::nullopt;
}

void TSchematicExport::Ask(TEditorWindow& window, TSchematicFormat format) {
    // Nothing is asked while the editor is busy or when the check finds nothing to print.
    if (window.EditState().Mode == emBusy || !TPrintCommand::CheckSomethingToPrint(window.Design()))
        return;
    std::uint16_t range = TPrintSettings::AllObjects;
    if (window.Design().SelectedCount > 0) {
        switch (ShowMessage("Export",
                            "Export only the selected objects?\rNo exports the whole design.",
                            MsgIcon::Question, MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            range = TPrintSettings::SelectedObjects;
            break;
        case MsgResult::No:
            break;
        // Cancel, or any answer other than Yes and No, gives up the export.
        default:
            return;
        }
    }
    (new TExportRequest(window, format, range))->Start();
}

} // namespace tervan
