#pragma once

#include "editor/PrintMapping.h"
#include "editor/PrintSettings.h"

#include <string>

class QPainter;

namespace tervan {

class TDesign;
class TDrawDevice;

// One print job of a design: what to print (every object, or the selected
// ones with the nodes they hang on) and how large (fitted to the page or at a
// scale). It maps the printed area onto the page and draws the objects
// through the model's drawing device, in the colours of their states, as the
// editor's view draws them. It prints one page.
//
// Page pixels are the screen's pixels, 96 to the inch, so that a scale of
// 100 % prints the design as large as the view shows it at zoom 100; the
// printing device may have any resolution.
class TSchematicPrintout {
public:
    static constexpr double PagePixelsPerInch = 96;

    TSchematicPrintout(TDesign& design, std::string title, TPrintSettings settings);

    const std::string& Title() const { return title_; }
    const TPrintSettings& Settings() const { return settings_; }

    // Something to print: at least one object in the range, and for fitting
    // to the page an area with width and height.
    bool HasPrintArea() const;

    // The page of pageWidth × pageHeight page pixels: the mapping, with the
    // scale fitted when the settings ask for it. False when there is no print
    // area.
    bool SetPrintParams(int pageWidth, int pageHeight);
    const TPrintMapping& Mapping() const { return mapping_; }

    // Draws the objects of the range, then the nodes (for the selected range
    // only the nodes with a selected object attached).
    void PrintPage(TDrawDevice& device);

    // Sets the print parameters from the painter's device, whose drawing
    // area is the printable page, and draws the page onto it. False when there
    // is no print area.
    bool PrintPage(QPainter& painter);

private:
    TDesign& design_;
    std::string title_;
    TPrintSettings settings_;
    TPrintMapping mapping_;
};

} // namespace tervan
