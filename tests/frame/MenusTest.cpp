/*
 * Checks the menus at two levels. The resource tests load a menu by name and compare its pop-ups,
 * ids and gray states, and the accelerator table, against written-out lists. The fixture tests
 * then look at what the frame makes of them: which pop-ups stand in the bar for each kind of
 * child, how the library fills the component menu, and what a lack of a simulator changes.
 * Describe turns a pop-up into one line of text, so a failed comparison shows the whole menu.
 */
#include "FrameFixture.h"

#include "resources/Accelerators.h"
#include "shell/gui/MenuResources.h"

#include <QMenuBar>

namespace tervan::test {
namespace {

// A pop-up as "Title: id id | id", with g after a grayed id and c after a
// checked one; | is a separator.
std::string Describe(const QMenu* popup) {
    // For example, a grayed 24333 between two separators reads "| 24333g |". The title keeps its &
    // so that the mnemonic is compared too.
    std::string s = popup->title().toStdString() + ":";
    for (const QAction* a : popup->actions()) {
        if (a->isSeparator()) {
            s += " |";
            continue;
        }
        s += " " + std::to_string(CommandId(a));
        if (!a->isEnabled())
            s += "g";
        if (a->isChecked())
            s += "c";
    }
    return s;
}

std::vector<std::string> Describe(const TMenuResource& menu) {
    std::vector<std::string> popups;
    // Kept in the order of the bar, so a swapped pop-up fails the comparison as well as a missing
    // one.
    for (const QMenu* p : menu.Popups())
        popups.push_back(Describe(p));
    return popups;
}

TEST(MenuResources, ContentsIdsAndGrayStatesOfEachMenu) {
    struct Case {
        const char* name;
        std::vector<std::string> popups;
    };
    // The component pop-up ends in a separator here because the resource holds just its fixed
    // part; the library's entries follow it once the frame has built its menu.
    const Case cases[] = {
        {"DOSMENU", {"&File: 24331 24332 24333g 24334g | 105 106 | 24340"}},
        {"EDITORMENU",
         {"&File: 24331 24332 24333g 24334 | 123 124 | 103 104 | 105 106 | 24340",
          "&Edit: 24325g 24329g | 24320g 24321g 24322g 24323g | 110 111", "&Component: 200 |",
          "&Simulation: 301 | 302 303 304", "&Zoom: 401 402 403 | 404 405 406 | 407c"}},
        {"GRAPHMENU",
         {"&File: 24331 24332 24333g 24334g | 120 121 | 103 104 | 105 106 | 24340",
          "&Edit: 24321 | 112", "&Scale: 301c 302 | 122"}},
        {"TEXTMENU",
         {"&File: 24331 24332 24333g 24334 | 105 106 | 24340",
          "&Edit: 24325 | 24320 24321 24322 24323", "Se&arch: 24326 24327", "&Simulation: 301"}},
        {"WINDOWMENU", {"&Window: 24336 24337 24335 24338"}},
    };
    // Parent for the menus made in the loop, declared first so that it outlives each of them.
    QWidget owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(TMenuResource(c.name, &owner)), c.popups);
    }
}

TEST(MenuResources, ItemTextsKeepTheirAcceleratorTexts) {
    QWidget owner;
    const TMenuResource editor("EDITORMENU", &owner);
    // The part after the tab is the key as shown to the user. It is plain text and separate from
    // the accelerator table, so the two have to be kept in step by hand.
    const std::pair<std::uint16_t, const char*> texts[] = {
        {24332, "&Open...\tF3"},  {24340, "E&xit\tCtrl+X"},   {24325, "&Undo\tAlt+BkSp"},
        {24329, "&Redo\tCtrl+Y"}, {24321, "C&opy\tCtrl+Ins"}, {304, "&Transiënt...\tCtrl+T"},
        {401, "&Zoom In\t'-'"},   {402, "Zoom &Out\t'+'"},    {103, "P&rinter setup..."},
    };
    // One text holds a letter outside ASCII, so the expected strings are read as UTF-8.
    for (const auto& [id, text] : texts)
        EXPECT_EQ(editor.FindItem(id)->text(), QString::fromUtf8(text)) << id;
}

TEST(Accelerators, KeysAndCommands) {
    std::vector<std::pair<QKeySequence, std::uint16_t>> table;
    for (const TAccelerator& a : AcceleratorTable())
        table.emplace_back(QKeySequence(a.Key), a.Id);
    // The order is compared too. A command may have more than one key: 24323 has Del and Ctrl+Del,
    // and 24329 has Ctrl+Y and Shift+Alt+Backspace. The zoom keys carry the keypad modifier, which
    // sets them apart from plus and minus on the main keyboard.
    const std::vector<std::pair<QKeySequence, std::uint16_t>> expected = {
        {QKeySequence("Ctrl+Ins"), 24321},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), 401},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), 402},
        {QKeySequence("Ctrl+X"), 24340},
        {QKeySequence("F3"), 24332},
        {QKeySequence("Shift+Ins"), 24322},
        {QKeySequence("Shift+Del"), 24320},
        {QKeySequence("Del"), 24323},
        {QKeySequence("Ctrl+Del"), 24323},
        {QKeySequence("F2"), 24333},
        {QKeySequence("Ctrl+S"), 301},
        {QKeySequence("Ctrl+A"), 302},
        {QKeySequence("Ctrl+D"), 303},
        {QKeySequence("Ctrl+T"), 304},
        {QKeySequence("Alt+Backspace"), 24325},
        {QKeySequence("Ctrl+Y"), 24329},
        {QKeySequence("Shift+Alt+Backspace"), 24329},
    };
    EXPECT_EQ(table, expected);
}

std::vector<std::string> BarTitles(TDivuzFrame& frame) {
    std::vector<std::string> titles;
    for (const QAction* a : frame.menuBar()->actions())
        titles.push_back(a->text().toStdString());
    return titles;
}

TEST_F(FrameTest, SelectMenuPutsTheKindsPopupsInFrontOfTheWindowMenu) {
    TDivuzFrame& frame = Frame();
    // A new frame starts with the menu for no child, which still has File. mkNone further down is
    // a different state and leaves Window alone in the bar.
    EXPECT_EQ(frame.SelectedMenu(), mkNoChild);
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&File", "&Window"}));
    frame.SelectMenu(mkEditor);
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&File", "&Edit", "&Component",
                                                          "&Simulation", "&Zoom", "&Window"}));
    frame.SelectMenu(mkGraph);
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&File", "&Edit", "&Scale", "&Window"}));
    frame.SelectMenu(mkText);
    EXPECT_EQ(BarTitles(frame),
              (std::vector<std::string>{"&File", "&Edit", "Se&arch", "&Simulation", "&Window"}));
    frame.SelectMenu(mkNone);
    EXPECT_EQ(BarTitles(frame), (std::vector<std::string>{"&Window"}));

    // The pop-ups are those of the kind's menu: a change shows at once.
    frame.SelectMenu(mkEditor);
    frame.Menu(mkEditor).FindItem(24333)->setEnabled(true);
    // Entry 2 of File is 24333, after 24331 and 24332, and it starts out grayed. It was enabled
    // through Menu(), so seeing it enabled here shows that the bar holds the same pop-up and not a
    // copy.
    EXPECT_TRUE(frame.menuBar()->actions()[0]->menu()->actions()[2]->isEnabled());
}

TEST_F(FrameTest, ComponentMenuListsTheLibraryWithASeparatorAfter204) {
    // Pop-up 2 is Component. It lists the six names from the fixture in library order, and the
    // second separator follows the fourth, 204.
    const QMenu* components = Frame().Menu(mkEditor).Popup(2);
    std::vector<std::string> items;
    for (const QAction* a : components->actions())
        items.push_back(
            a->isSeparator() ? "|" : std::to_string(CommandId(a)) + " " + a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"200 &Statistics...", "|", "201 &V-Meter",
                                               "202 &A-Meter", "203 &Ground", "204 S&ubcircuit",
                                               "|", "205 &Resistor", "206 &Capacitor"}));
}

TEST_F(FrameTest, ComponentMenuStopsAt299) {
    // Together with the fixture's six this makes 106 definitions, and they must be in the library
    // before Frame() builds the menu.
    for (int i = 0; i < 100; ++i)
        AddDefinition("C" + std::to_string(i));
    const QMenu* components = Frame().Menu(mkEditor).Popup(2);
    std::uint16_t last = 0;
    int items = 0;
    for (const QAction* a : components->actions())
        if (!a->isSeparator() && CommandId(a) >= 201) {
            last = CommandId(a);
            ++items;
        }
    // The ids from 201 to 299 have room for 99 entries, so the last seven definitions get none.
    // The next id, 300, would no longer count as a component: 301 and up are simulation commands.
    EXPECT_EQ(last, 299);
    EXPECT_EQ(items, 99);
}

TEST_F(FrameTest, WithoutSimulatorStartSimulationIsGrayed) {
    // The path has to go before the first Frame() call, as the fixture sets one for the other
    // tests.
    Settings.SimulatorPath.reset();
    // Pop-up 3 is Simulation, and its first entry is 301.
    QAction* start = Frame().Menu(mkEditor).Popup(3)->actions()[0];
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), "&Start simulation");
}

} // namespace
} // namespace tervan::test
