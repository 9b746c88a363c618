#pragma once

#include "postprocessor/gui/GraphPicture.h"

#include <string>

namespace tervan {

class TGraphWindow;

// The graph window's exports: Export as CSV (the visible graphs, every value
// as kept) and Export picture (PNG at the window's size or twice it, or
// SVG), each asked for with the program's file dialog and written whole or
// not at all.
class TGraphExport {
public:
    // Open the file dialog on the window; the chosen name is written.
    static void AskCsv(TGraphWindow& window);
    static void AskPicture(TGraphWindow& window);

    // The writes themselves; false after the failure's box.
    static bool WriteCsv(const TGraphWindow& window, const std::string& path);
    static bool WritePicture(const TGraphWindow& window, const std::string& path,
                             TPictureFormat format);

    // The format of the file dialog's choice: an .svg name is SVG; the SVG
    // type (2) makes one, its name ending in .svg; else PNG, twice the size
    // for type 1.
    static TPictureFormat ChosenFormat(std::string& path, int typeIndex);
    // The picture the window shows, at its size.
    static TGraphPicture PictureOf(const TGraphWindow& window);
    // The output file's name with another extension (".csv", ".png").
    static std::string ProposedName(const std::string& fileName, const std::string& extension);
};

} // namespace tervan
