/*
 * Describes the program's menus as plain data, without creating a Qt menu. BuildMenus assembles
 * the list once, taking each File pop-up from FilePopup, and MenuTemplates keeps it for the rest
 * of the run. FindMenuTemplate searches that list and returns a pointer into it, which stays valid
 * because the list is never changed. The grayed and checked flags are starting states only.
 */
#include "resources/MenuTemplates.h"

namespace tervan {

namespace {

// The defaults leave Text null, which is what IsSeparator() tests.
constexpr TMenuItemTemplate Separator{};

// Only the pointer to the text is stored, so the text must outlive the menus; string literals do.
TMenuItemTemplate Item(std::uint16_t id, const char* text, bool grayed = false,
                       bool checked = false) {
    return {id, text, grayed, checked};
}

// The File pop-up of each kind: the window kinds differ in Save, Save As,
// the export items and the printer items.
TPopupTemplate FilePopup(bool saveGrayed, bool saveAsGrayed, bool printing,
                         std::vector<TMenuItemTemplate> exports = {}) {
    TPopupTemplate p{"&File", {}};
    p.Items = {Item(24331, "&New"), Item(24332, "&Open...\tF3"),
               Item(24333, "&Save\tF2", saveGrayed), Item(24334, "Save &As...", saveAsGrayed)};
    // The separator is added only with export items, so a menu without them does not get two
    // separators in a row.
    if (!exports.empty()) {
        p.Items.push_back(Separator);
        p.Items.insert(p.Items.end(), exports.begin(), exports.end());
    }
    if (printing) {
        p.Items.push_back(Separator);
        p.Items.push_back(Item(103, "P&rinter setup..."));
        p.Items.push_back(Item(104, "&Print..."));
    }
    p.Items.push_back(Separator);
    p.Items.push_back(Item(105, "S&ettings..."));
    p.Items.push_back(Item(106, "Postpro&cessor..."));
    p.Items.push_back(Separator);
    p.Items.push_back(Item(24340, "E&xit\tCtrl+X"));
    return p;
}

std::vector<TMenuTemplate> BuildMenus() {
    std::vector<TMenuTemplate> menus;
    menus.push_back({"DOSMENU", {FilePopup(true, true, false)}});
    // Save starts grayed and Save As enabled. The items from Undo to Delete start grayed too,
    // while Rotate and Mirror do not.
    menus.push_back(
        {"EDITORMENU",
         {FilePopup(true, false, true,
                    {Item(123, "Export as P&DF..."), Item(124, "Export as S&VG...")}),
          {"&Edit",
           {Item(24325, "&Undo\tAlt+BkSp", true), Item(24329, "&Redo\tCtrl+Y", true), Separator,
            Item(24320, "&Cut\tShift+Del", true), Item(24321, "C&opy\tCtrl+Ins", true),
            Item(24322, "&Paste\tShift+Ins", true), Item(24323, "&Delete\tDel", true), Separator,
            Item(110, "&Rotate"), Item(111, "&Mirror")}},
          {"&Component", {Item(200, "&Statistics..."), Separator}},
          {"&Simulation",
           {Item(301, "&Start simulation\tCtrl+S"), Separator, Item(302, "&AC Analysis...\tCtrl+A"),
            Item(303, "&DC Analysis...\tCtrl+D"), Item(304, "&Transiënt...\tCtrl+T")}},
          {"&Zoom",
           {Item(401, "&Zoom In\t'-'"), Item(402, "Zoom &Out\t'+'"), Item(403, "Zoom &All"),
            Separator, Item(404, "&50%"), Item(405, "&100%"), Item(406, "&200%"), Separator,
            Item(407, "Show &names and values", false, true)}}}});
    // The Scale items reuse 301 and 302, which mean Start simulation and AC Analysis in
    // EDITORMENU, so a handler must know which window the command came from. Lineair starts
    // checked.
    menus.push_back(
        {"GRAPHMENU",
         {FilePopup(true, true, true,
                    {Item(120, "Export as CS&V..."), Item(121, "Export p&icture...")}),
          {"&Edit", {Item(24321, "C&opy\tCtrl+Ins"), Separator, Item(112, "&Duplicate graph")}},
          {"&Scale",
           {Item(301, "&Lineair", false, true), Item(302, "Lo&garitmic"), Separator,
            Item(122, "Zoom &all\tHome")}}}});
    // Here the Edit items start enabled, and Start simulation shows no accelerator text.
    menus.push_back({"TEXTMENU",
                     {FilePopup(true, false, false),
                      {"&Edit",
                       {Item(24325, "&Undo\tAlt+BkSp"), Separator, Item(24320, "&Cut\tShift+Del"),
                        Item(24321, "C&opy\tCtrl+Ins"), Item(24322, "&Paste\tShift+Ins"),
                        Item(24323, "&Delete\tDel")}},
                      {"Se&arch", {Item(24326, "&Find..."), Item(24327, "&Replace...")}},
                      {"&Simulation", {Item(301, "&Start simulation")}}}});
    // The only menu without a File pop-up, so it cannot stand alone as a window's full menu.
    menus.push_back({"WINDOWMENU",
                     {{"&Window",
                       {Item(24336, "&Tile"), Item(24337, "&Cascade"),
                        Item(24335, "Arrange &Icons"), Item(24338, "C&lose all")}}}});
    return menus;
}

} // namespace

const std::vector<TMenuTemplate>& MenuTemplates() {
    static const std::vector<TMenuTemplate> menus = BuildMenus();
    return menus;
}

// Compares the characters, not the pointers, and minds case: "TEXTMENU" is found, "textmenu" gives
// null.
const TMenuTemplate* FindMenuTemplate(std::string_view name) {
    for (const auto& m : MenuTemplates())
        if (name == m.Name)
            return &m;
    return nullptr;
}

} // namespace tervan
