/*
 * Checks the hint lookups without building a window: the text for a hint number, the hint for a
 * part of a window, and the hint for a menu entry. Menu hints come from a fixed table where it has
 * an entry, and are otherwise put together from the entry's own text.
 */
#include "shell/gui/HintTable.h"
#include "shell/gui/MenuHints.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

// Valid numbers run from 1 to 48. Those on either side, 0 and 49, give an empty text rather than
// an error.
TEST(HintTable, TextsByNumberAndOutsideTheTable) {
    EXPECT_EQ(HintText(2), "This is the non sizable border of the dialog window.");
    EXPECT_EQ(HintText(22), "This tells you wether the file has changed since you opened it.");
    EXPECT_EQ(HintText(48), "Select the graphs you want to view");
    EXPECT_FALSE(HintText(1).empty());
    EXPECT_EQ(HintText(0), "");
    EXPECT_EQ(HintText(49), "");
}

TEST(HintTable, HitTestCodesGiveTheirHints) {
    struct Case {
        THitTestCode code;
        std::uint16_t frame, child, dialog;
    };
    // Frame and child differ in two rows, client and caption, which is why those two hints are
    // passed in by the caller. A dialog has hints of its own for caption, system menu, grow box
    // and border, and falls back to 1 elsewhere.
    const Case cases[] = {
        {htClient, 7, 26, 1},    {htCaption, 6, 25, 27},   {htSysMenu, 16, 16, 16},
        {htGrowBox, 8, 8, 8},    {htMenu, 12, 12, 1},      {htHScroll, 9, 9, 1},
        {htVScroll, 20, 20, 1},  {htMinButton, 13, 13, 1}, {htMaxButton, 11, 11, 1},
        {htLeft, 10, 10, 1},     {htRight, 15, 15, 1},     {htTop, 17, 17, 1},
        {htTopLeft, 18, 18, 1},  {htTopRight, 19, 19, 1},  {htBottom, 3, 3, 1},
        {htBottomLeft, 4, 4, 1}, {htBottomRight, 5, 5, 1}, {htBorder, 2, 2, 2},
        {htNowhere, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(HitTestHint(c.code, FrameClientHint, FrameCaptionHint), c.frame);
        EXPECT_EQ(HitTestHint(c.code, ChildClientHint, ChildCaptionHint), c.child);
        EXPECT_EQ(DialogHitTestHint(c.code), c.dialog);
    }
}

TEST(MenuHints, TableEntriesAndTheRulesForOtherItems) {
    struct Case {
        std::uint32_t number;
        const char* itemText;
        const char* hint;
    };
    // The first rows come from the table, which wins over the entry's text: number 1 gives the
    // Edit hint even for "&Window". For other numbers the & signs are removed and the range picks
    // the wording. 205 to 299 add "Adding new", and 3841 to 3849 add "Activate Window" and drop
    // the leading digit. Just past each range, 3850 and 300 give the bare text.
    const Case cases[] = {
        {0, "&File", "Open and close files"},
        {1, "&Window", "Cut, copy and paste functions"},
        {4, "&Zoom", "Zoom"},
        {5, "&Window", "Window"},
        {24331, "&New", "Create new graphic editor file (*.GEF)"},
        {24336, "&Tile", "Tile  windows"},
        {406, "&200%", "Zoom 200% into the objects."},
        {1001, "", "Manipulation of active child window"},
        {61744, "", "Open Task List"},
        {103, "P&rinter setup...", "Printer setup..."},
        {112, "&Duplicate graph", "Duplicate graph"},
        {3841, "&1 c:/work/amp.gef - No Title", "Activate Window c:/work/amp.gef - No Title"},
        {3849, "&9 x", "Activate Window x"},
        {3850, "&M&ore", "More"},
        {205, "&Resistor", "Adding new Resistor"},
        {299, "&Opamp", "Adding new Opamp"},
        {300, "&Other", "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MenuHintText(c.number, c.itemText), c.hint);
    }
}

TEST(MenuHints, TableHasAnEntryForEachHint) {
    int found = 0;
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 65535 to 0 and
    // the loop would not end.
    for (std::uint32_t n = 0; n <= 65535; ++n)
        found += MenuHintFromTable(n).has_value();
    EXPECT_EQ(found, 53);
}

} // namespace
} // namespace tervan
