#pragma once

#include <string>

class QPageLayout;
class QPrinter;

namespace tervan {

class TSchematicPrintout;

// Running a printout as one print job: on the printer, or into a PDF file
// when the printer is set to print to one. The job shows the wait cursor and
// reports its failures with the print error texts of the string table
// ("'title' not printed. reason."). A PDF file is written whole or not at
// all: a failed job leaves an existing file as it was.
class TPrintJob {
public:
    // Prints on the printer set up in the printer object, or into the file
    // it names when it prints to a PDF file.
    static bool Print(TSchematicPrintout& printout, QPrinter& printer);
    // Prints into the PDF file on pages of the layout.
    static bool PrintToPdf(TSchematicPrintout& printout, const std::string& path,
                           const QPageLayout& layout);
    // True when the printer object has nowhere to print: no printer is
    // installed and no PDF file was chosen in the set-up.
    static bool NeedsFileName(const QPrinter& printer);
    // The "Nothing to print !" box.
    static void NothingToPrint();
};

} // namespace tervan
