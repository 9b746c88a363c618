/*
 * Finds the help line for a highlighted menu entry. A sorted table of fixed numbers is tried first
 * by binary search; a number it lacks is judged by its range, and the line is made from the item's
 * own text. Because the table comes first, an entry added for a number inside one of the ranges
 * replaces the composed text.
 */
#include "shell/gui/MenuHints.h"

#include "shell/TextUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tervan {

namespace {

// Sorted by number.
constexpr std::array<std::pair<std::uint32_t, const char*>, 53> MenuHintTable = {{
    {0, "Open and close files"},
    {1, "Cut, copy and paste functions"},
    {2, "Insert components, component Info"},
    {3, "Arrange and activate windows"},
    {101, "Open a file window"},
    {104, "Print the curent file."},
    {105, "Setting up the global environment parameters of Tervan."},
    {106, "Setting up the information for the postprocessor outputfile."},
    {110, "Rotate a group of selected symbols."},
    {111, "Mirror a group of selected symbols."},
    {120, "Save the visible graphs as comma-separated values"},
    {121, "Save the graphs as a PNG or SVG picture"},
    {122, "Show the whole table: drag a rectangle or turn the wheel to zoom"},
    {123, "Save the design or the selection as a PDF file"},
    {124, "Save the design or the selection as an SVG picture"},
    {200, "Get component statistics"},
    {301, "Start simulation of current window"},
    {302, "Set AC simulation settings of current window"},
    {303, "Set DC simulation settings of current window"},
    {304, "Set transient simulation settings of current window"},
    {400, "Activate this window"},
    {401, "Zoom into objects"},
    {402, "Zoom away from objects"},
    {403, "Zoom into all objects"},
    {404, "Zoom 50% out of objects."},
    {405, "View at actual size."},
    {406, "Zoom 200% into the objects."},
    {407, "Show the names and values of the components beside them"},
    {1000, "Manipulation of Tervan window"},
    {1001, "Manipulation of active child window"},
    {24320, "Cut selection to the clipboard"},
    {24321, "Copy selection to the clipboard"},
    {24322, "Paste clipboard to active window"},
    {24323, "Delete selection"},
    {24325, "Undo last edit"},
    {24329, "Redo the last edit undone"},
    {24331, "Create new graphic editor file (*.GEF)"},
    {24332, "Opens an existing graphic editor file (*.GEF)"},
    {24333, "Saves active window"},
    {24334, "Save active window with a new name"},
    {24335, "Arrange icons of minimized windows"},
    {24336, "Tile  windows"},
    {24337, "Cascade windows"},
    {24338, "Close all windows"},
    {24340, "Exit Tervan"},
    {61440, "Resize window"},
    {61456, "Move window"},
    {61472, "Iconize window"},
    {61488, "Maximize window"},
    {61504, "Activate next window"},
    {61536, "Close Tervan window"},
    {61728, "Restore window to it's original size"},
    {61744, "Open Task List"},
}};

// The binary search needs ascending numbers, so an entry out of place stops the build. Too few
// entries for the stated size do so as well, since the unfilled ones at the end hold number 0.
static_assert(std::is_sorted(MenuHintTable.begin(), MenuHintTable.end()));

} // namespace

std::optional<std::string> MenuHintFromTable(std::uint32_t number) {
    const auto it =
        std::lower_bound(MenuHintTable.begin(), MenuHintTable.end(), number,
                         [](const auto& entry, std::uint32_t n) { return entry.first < n; });
    // lower_bound gives the first entry not below the number, which may be a different one: 112
    // lands on 120, and 61745 on the end.
    if (it == MenuHintTable.end() || it->first != number)
        return std::nullopt;
    return it->second;
}

std::string MenuHintText(std::uint32_t number, const std::string& itemText) {
    if (auto text = MenuHintFromTable(number))
        return *text;
    // Both limits are exclusive, giving 3841 to 3849. Cutting "&1" from "&1 main.gef" keeps the
    // space, so the result is "Activate Window main.gef"; a text of two characters or fewer adds
    // nothing.
    if (number > 3840 && number < 3850)
        return "Activate Window" + (itemText.size() > 2 ? itemText.substr(2) : std::string());
    std::string text = itemText;
    StripAmpersands(text);
    // Item 205 with the text "&Diode" gives "Adding new Diode"; 200 has been answered by the table
    // before this.
    if (number >= 201 && number <= 299)
        return "Adding new " + text;
    return text;
}

} // namespace tervan
