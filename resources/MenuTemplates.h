#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tervan {

// One item of a pop-up as the resources describe it. An item without a text
// is a separator.
struct TMenuItemTemplate {
    std::uint16_t Id = 0;
    const char* Text = nullptr; // "\t" separates the accelerator text
    bool Grayed = false;
    bool Checked = false;
    bool IsSeparator() const { return Text == nullptr; }
};

struct TPopupTemplate {
    const char* Title;
    std::vector<TMenuItemTemplate> Items;
};

// A menu resource: its name and its pop-ups from left to right.
struct TMenuTemplate {
    const char* Name;
    std::vector<TPopupTemplate> Popups;
};

// The five menus "DOSMENU", "EDITORMENU", "GRAPHMENU", "TEXTMENU" and
// "WINDOWMENU".
const std::vector<TMenuTemplate>& MenuTemplates();

// The menu of that name, or null.
const TMenuTemplate* FindMenuTemplate(std::string_view name);

} // namespace tervan
