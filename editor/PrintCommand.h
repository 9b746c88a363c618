#pragma once

#include "editor/PrintSettings.h"

#include <string>

class QDialog;
class QPrinter;

namespace tervan {

class TDesign;
class TEditorWindow;

// The editor's Print command (104) and the print of its result.
//
// Print refuses an empty design with "Nothing to print !"; otherwise the
// window opens the print settings dialog (bit 2) from MakePrintSettingsDialog.
// Its result prints the design on the frame's printer. When no printer is
// installed and none was set up to print into a PDF file, the program's file
// dialog asks for the name of a PDF file first.
class TPrintCommand {
public:
    // False, after the box, when the design has nothing to print.
    static bool CheckSomethingToPrint(const TDesign& design);
    // The print settings dialog of the window, on the settings 1 and 0.
    static QDialog* MakeDialog(TEditorWindow& window);
    // Prints the design of the window with the settings of the dialog.
    static void Print(TEditorWindow& window, const TPrintSettings& settings);
    // The printer object the window prints with: the frame's; a window
    // without a frame has one of its own.
    static QPrinter& Printer(TEditorWindow& window);
    // The PDF file proposed for a design: its name with the extension pdf.
    static std::string PdfNameFor(const std::string& designFileName);
};

} // namespace tervan
