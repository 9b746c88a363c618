/*
 * Turns numbers into the one-line texts of the hint bar, and window parts into those numbers. The
 * texts sit in one array whose order is the numbering, and the two mapping functions return plain
 * numbers for HintText to look up. Inserting or moving an entry therefore changes what the fixed
 * numbers here and in the header stand for.
 */
#include "shell/gui/HintTable.h"

#include <array>

namespace tervan {

namespace {

// Entry i holds hint i + 1. The size is fixed at LastHint, so a surplus entry does not compile,
// but a missing one leaves a null pointer at the end, which HintText must not turn into a string.
// Neighbouring literals without a comma between them join into one entry, as in hint 24.
constexpr std::array<const char*, LastHint> Hints = {
    "Tervan 1.0 - Schematic editor and simulation shell",
    "This is the non sizable border of the dialog window.",
    "This is the bottom side of the window. Drag and drop to resize the height.",
    "Use the lower left corner to resize the window's left and bottom side.",
    "Use the lower left corner to resize the window's right and bottom side.",
    "This is the caption of the main window ( the titlebar ).",
    "This is the client area of Tervan.",
    "This is nothing special.",
    "Use the horizontal scroll bars to scroll the window left and right.",
    "This is the left side of the window. Drag and drop to resize the width.",
    "Use the maximize button to maximize (=to make as big as possible) the window.",
    "This is the menu bar of Tervan. Click to drop it down.",
    "Use the minimize button to iconize (=to make it an icon) the window.",
    "This reduces the window.",
    "This is the right side of the window. Drag and drop to resize the width.",
    "This is the system menu. Click to drop it down.",
    "This is the top side of the window. Drag and drop to resize the height.",
    "Use the upper left corner to resize the window's left and upper side.",
    "Use the upper right corner to resize the window's right and upper side.",
    "Use the vertical scroll bars to scroll the window up and down.",
    "ZOOM",
    "This tells you wether the file has changed since you opened it.",
    "This parts gives information about variuos things.",
    "This window informs you about the cursor position, the selected components, the zoom "
    "state and the total number of objects.",
    "The caption of the childwindow gives the name of the active file.",
    "This is the client area of the editor window",
    "The caption of the dialog tells you what it is about. Drag and drop to move dialogbox.",
    "Information about Tervan. Press OK to close.",
    "Setting up the needed information for AC analysis. Press OK to accept, Esc to cancel.",
    "Setting up the properties for the component. Press OK to accept, Esc to cancel.",
    "Press the OK button to accept the dialog.",
    "Press the cancel button to reject the dialog. This won't change a thing.",
    "Press the help button for more information.",
    "Please select the file to open.",
    "Please type a new filename for the curent file.",
    "Setting up the general settings for Tervan. Press OK to accept.",
    "Select the groups you want to vieuw. Press OK to exit.",
    "Setting up the needed information for transient analysis. Press OK to accept, Esc to "
    "cancel.",
    "Type the text to search for. Press OK to start searching, Esc to cancel",
    "Fill in the required information and press OK to replace the text or Esc to cancel",
    "Progress...",
    "Setting up the needed information for DC analysis. Press OK to accept, Esc to cancel.",
    "Fill in the required information about the specified meter and press OK.",
    "Press the search button to search the for the first occurence,starting from the cursor "
    "position",
    "Set up your printer info, the range to print and the rescale factor. Press OK to print",
    "Choose the name of the subcircuit and press OK.",
    "Setting up the characteristics of the simulator output file.",
    "Select the graphs you want to view",
};

} // namespace

std::string HintText(std::uint16_t n) {
    // Zero and numbers above 48 give an empty text, which also keeps the index below inside the
    // array.
    if (n < FirstHint || n > LastHint)
        return {};
    return Hints[n - 1];
}

// Part codes and hint numbers are separate series, so the parts need a mapping: htRight is code 11
// but hint 15, while hint 11 belongs to htMaxButton. The caller supplies the client and caption
// hints because they differ by window, for example 7 and 6 for the frame, 26 and 25 for a child.
std::uint16_t HitTestHint(THitTestCode code, std::uint16_t clientHint, std::uint16_t captionHint) {
    switch (code) {
    case htClient:
        return clientHint;
    case htCaption:
        return captionHint;
    case htSysMenu:
        return 16;
    case htGrowBox:
        return 8;
    case htMenu:
        return 12;
    case htHScroll:
        return 9;
    case htVScroll:
        return 20;
    case htMinButton:
        return 13;
    case htMaxButton:
        return 11;
    case htLeft:
        return 10;
    case htRight:
        return 15;
    case htTop:
        return 17;
    case htTopLeft:
        return 18;
    case htTopRight:
        return 19;
    case htBottom:
        return 3;
    case htBottomLeft:
        return 4;
    case htBottomRight:
        return 5;
    case htBorder:
        return 2;
    // htNowhere, or a value outside the enumeration, ends at the program's title line.
    default:
        return 1;
    }
}

// There is no client hint to pass here, so htClient gives 1, as do the sides and corners that
// HitTestHint tells apart: htLeft is 1 here and 10 there.
std::uint16_t DialogHitTestHint(THitTestCode code) {
    switch (code) {
    case htCaption:
        return 27;
    case htSysMenu:
        return 16;
    case htGrowBox:
        return 8;
    case htBorder:
        return 2;
    default:
        return 1;
    }
}

} // namespace tervan
