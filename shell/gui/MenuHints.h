#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

// Number given to the system menu of the frame, and of an MDI child.
constexpr std::uint16_t FrameSystemMenuHint = 1000;
constexpr std::uint16_t ChildSystemMenuHint = 1001;

// The window list of the Window menu: items 3841 ... 3849, texts "&n name".
constexpr std::uint16_t FirstWindowListId = 3841;
constexpr std::uint16_t LastWindowListId = 3849;

// The menu help text of a fixed number (pop-up positions 0 ... 3, command
// ids, system-menu numbers), or none when the table has no entry for it.
std::optional<std::string> MenuHintFromTable(std::uint32_t number);

// The help text shown in the hint bar for a highlighted menu entry: the
// table's text, else for the window list "Activate Window" and the item text
// without its first two characters, for library entries "Adding new " and the
// item text without its "&", for everything else the item text without its "&".
std::string MenuHintText(std::uint32_t number, const std::string& itemText);

} // namespace tervan
