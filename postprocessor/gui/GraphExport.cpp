/*
 * Lets the user choose a file for a graph window's data or picture and writes it there. An Ask
 * call creates a request object that opens the file dialog with a proposed name; when the dialog
 * closes, the request reads the window's current state, hands it to the matching write function
 * and deletes itself. The write functions need no dialog and can be called directly.
 */
#include "postprocessor/gui/GraphExport.h"

#include "postprocessor/GraphCsv.h"
#include "postprocessor/gui/GraphWindow.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/FileDialog.h"

#include <QPointer>

namespace tervan {

namespace {

enum class TExportKind { Csv, Picture };

// One export's file dialog. It lives as a child of the window, so it goes
// with the window; the graphs are taken as they are when the name arrives.
class TExportRequest final : public QObject, public TDialogOwner {
public:
    TExportRequest(TGraphWindow& window, TExportKind kind)
        : QObject(&window), window_(&window), kind_(kind) {}

    void Start() {
        const std::string& file = window_->Data().FileName;
        std::vector<TFileType> types;
        std::string proposed;
        if (kind_ == TExportKind::Csv) {
            types = {{"CSV files(*.csv)", "*.csv"}, {"All files(*.*)", "*.*"}};
            proposed = TGraphExport::ProposedName(file, ".csv");
        } else {
            types = {{"PNG picture(*.png)", "*.png"},
                     {"PNG picture, twice the size(*.png)", "*.png"},
                     {"SVG picture(*.svg)", "*.svg"}};
            proposed = TGraphExport::ProposedName(file, ".png");
        }
        // The order of the types matters for pictures: ChosenFormat takes index 1 as double size
        // and 2 as SVG.
        dialog_ =
            new TFileDialog(window_, this, std::move(types),
                            TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite, proposed);
        dialog_->show();
    }

    void DlgClosed(std::uint16_t, const std::any& result) override {
        // The pointer form of any_cast gives null instead of throwing when the result holds no
        // string, and then nothing is written.
        const auto* name = std::any_cast<std::string>(&result);
        if (name && window_) {
            if (kind_ == TExportKind::Csv) {
                TGraphExport::WriteCsv(*window_, *name);
            } else {
                // A copy, because ChosenFormat may change the extension in place.
                std::string path = *name;
                const TPictureFormat format =
                    TGraphExport::ChosenFormat(path, dialog_ ? dialog_->TypeIndex() : 0);
                TGraphExport::WritePicture(*window_, path, format);
            }
        }
        // Runs whether or not a file was written; deletion waits for the event loop, so the object
        // outlives this call.
        deleteLater();
    }

private:
    QPointer<TGraphWindow> window_;
    TExportKind kind_;
    QPointer<TFileDialog> dialog_;
};

} // namespace

void TGraphExport::AskCsv(TGraphWindow& window) {
    // Without rows there is nothing to export and no dialog opens. The request is owned by the
    // window as its parent until it deletes itself.
    if (!window.Data().Rows.empty())
        (new TExportRequest(window, TExportKind::Csv))->Start();
}

void TGraphExport::AskPicture(TGraphWindow& window) {
    if (!window.Data().Rows.empty())
        (new TExportRequest(window, TExportKind::Picture))->Start();
}

bool TGraphExport::WriteCsv(const TGraphWindow& window, const std::string& path) {
    return WriteExportFile(path, GraphCsvText(window.Data()));
}

bool TGraphExport::WritePicture(const TGraphWindow& window, const std::string& path,
                                TPictureFormat format) {
    return WriteGraphPicture(path, window.Data(), PictureOf(window), format);
}

TGraphPicture TGraphExport::PictureOf(const TGraphWindow& window) {
    return {window.Linear(), window.View(), window.width(), window.height()};
}

TPictureFormat TGraphExport::ChosenFormat(std::string& path, int typeIndex) {
    // The name is looked at before the type, so a name recognised as SVG gives SVG even when a PNG
    // type is selected.
    if (PictureFormatOf(path) == TPictureFormat::Svg)
        return TPictureFormat::Svg;
    if (typeIndex == 2) {
        // The dialog adds the extension it was opened with, ".png".
        if (path.size() > 4 && path.ends_with(".png"))
            path.replace(path.size() - 4, 4, ".svg");
        return TPictureFormat::Svg;
    }
    return typeIndex == 1 ? TPictureFormat::PngTwice : TPictureFormat::Png;
}

std::string TGraphExport::ProposedName(const std::string& fileName, const std::string& extension) {
    const auto slash = fileName.rfind('/');
    const auto dot = fileName.rfind('.');
    // A dot before the last slash belongs to a directory: "run.v2/out" becomes "run.v2/out.csv",
    // while "run/a.out" becomes "run/a.csv".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

} // namespace tervan
