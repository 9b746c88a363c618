/*
 * Tests the editor's commands on a small circuit: copy, paste, cut, delete, rotate, mirror, the
 * modeless dialogs and the start of a simulation. Build places the circuit in the window's design
 * with everything selected; a test then adjusts the selection, sends commands and checks the
 * objects, the net numbers, the changed flag and the beeps. CheckDesign serves in many tests as a
 * final look at the design's consistency. The window's mode decides what is let through: in ready
 * mode commands run, while a gesture or busy mode holds them back or drops them. The copy buffer
 * and the simulation hook are shared by the process, so the fixture resets them.
 */
#include "EditorFixture.h"

#include "editor/EditorWindows.h"
#include "model/CopyBuffer.h"
#include "model/DesignCheck.h"
#include "model/Ground.h"
#include "resources/CommandIds.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/ModelessDialog.h"
#include "simulation/NetlistConverter.h"

#include <QApplication>
#include <QDialog>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tervan::test {
namespace {

constexpr std::size_t kGround = 2;

// Two resistors side by side, their upper pins joined by one wire, all
// selected; optionally a ground on the left resistor's lower pin.
class EditorCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Fixes the extension of the netlist files, which the simulation tests look for by name.
        Settings.InputExt = "inp";
        EditorCopyBuffer().Clear();
    }
    void TearDown() override {
        // The hooks set by tests refer to local variables of the test, so none may stay behind
        // once the test is over.
        EditorSimulation() = nullptr;
        EditorCopyBuffer().Clear();
        EditorTest::TearDown();
    }

    // The pointers lead into the window's design. They are not to be used after a command has
    // deleted the object.
    struct Circuit {
        TComponent* r1;
        TComponent* r2;
        TWire* wire;
    };
    Circuit Build(bool ground = false) {
        TDesign& d = Window().Design();
        Circuit c{};
        c.r1 = TComponent::Place(d, kResistor, {0, 0}, d.TakeNameNumber(kResistor));
        c.r2 = TComponent::Place(d, kResistor, {100, 0}, d.TakeNameNumber(kResistor));
        c.wire = AddWire(d, c.r1->Pins[0].Node, c.r2->Pins[0].Node);
        // AddWire connects the nodes but leaves the net numbers to the caller. The two joins give
        // both pins and the wire one number; the second reads the wire's number after the first
        // may have changed it.
        d.JoinNets(c.r1->Pins[0].Number, c.wire->Number);
        d.JoinNets(c.r2->Pins[0].Number, c.wire->Number);
        if (ground) {
            TGround* g = TGround::Place(d, kGround, {0, 50}, 0);
            TWire* w = AddWire(d, g->Pins[0].Node, c.r1->Pins[1].Node);
            w->State = osSelected;
            d.JoinNets(g->Pins[0].Number, w->Number);
            d.JoinNets(c.r1->Pins[1].Number, w->Number);
            // Net 0 is the ground: the number is carried from the ground's pin through the wire to
            // the resistor's lower pin.
            d.PropagateNodeNumber(g->Pins[0].Node, 0);
        }
        d.SelectedCount = 0;
        // Counts while selecting, so the total fits either form: 3 objects without the ground, 5
        // with it.
        for (TSchematicObject* o : d.Objects) {
            o->State = osSelected;
            ++d.SelectedCount;
        }
        return c;
    }
    // Names in the order of the object list. Wires, grounds and parts without a name are left out.
    static std::vector<std::string> Names(const TDesign& d) {
        std::vector<std::string> names;
        for (const TSchematicObject* o : d.Objects)
            if (const auto* c = dynamic_cast<const TComponent*>(o); c && c->Name)
                names.push_back(*c->Name);
        return names;
    }
    // Each net number once and in rising order, so the last element is the highest.
    static std::set<std::uint16_t> NetsOf(const TDesign& d) {
        std::set<std::uint16_t> nets;
        for (const TNode* n : d.Nodes)
            nets.insert(n->Number);
        return nets;
    }

    // The window's modeless dialogs that have not ended.
    static std::vector<TModelessDialog*> OpenDialogsOf(TEditorWindow& w) {
        std::vector<TModelessDialog*> open;
        // A dialog that has ended can still be a child of the window until it is deleted, so
        // Finished is asked as well.
        for (TModelessDialog* d : w.findChildren<TModelessDialog*>())
            if (!d->Finished())
                open.push_back(d);
        return open;
    }

    CountingBeepSink beeps;
};

TEST_F(EditorCommandsTest, CopyAndPasteTwiceGiveTwoIndependentCopies) {
    Build();
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    w.Command(cmCopy);
    EXPECT_EQ(beeps.count, 0);
    // The net numbers are noted before and between the pastes, so that each new number can be
    // assigned to its copy later.
    const std::set<std::uint16_t> own = NetsOf(d);

    w.Command(cmPaste);
    EXPECT_EQ(d.Objects.size(), 6u);
    EXPECT_EQ(d.SelectedCount, 3);
    const std::set<std::uint16_t> afterFirst = NetsOf(d);
    w.Command(cmPaste);
    EXPECT_EQ(d.Objects.size(), 9u);
    EXPECT_EQ(d.SelectedCount, 3) << "the second paste deselects the first";
    // Pasted parts take the next free numbers, and the second paste starts again from the buffer's
    // unchanged parts.
    EXPECT_EQ(Names(d), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6"}));
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(CheckDesign(d), std::vector<std::string>{});

    // Each copy's wired pins share a net of their own, above the design's.
    const std::uint16_t ownMax = *std::max_element(own.begin(), own.end());
    std::set<std::uint16_t> firstNets, secondNets;
    // A number seen after the first paste but not before belongs to the first copy; one not seen
    // even then belongs to the second. The design's own numbers are passed over.
    for (const TNode* n : d.Nodes) {
        if (afterFirst.count(n->Number) && !own.count(n->Number))
            firstNets.insert(n->Number);
        else if (!afterFirst.count(n->Number))
            secondNets.insert(n->Number);
    }
    // Three nets to a copy: one for the two upper pins with their wire, and one for each loose
    // lower pin.
    EXPECT_EQ(firstNets.size(), 3u);
    EXPECT_EQ(secondNets.size(), 3u);
    for (std::uint16_t n : firstNets)
        EXPECT_GT(n, ownMax);
    // The second copy starts above the first one's highest number, so the two cannot be joined by
    // a shared number.
    for (std::uint16_t n : secondNets)
        EXPECT_GT(n, *firstNets.rbegin());
}

TEST_F(EditorCommandsTest, PastedConnectionsShowTheirDots) {
    Build();
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    PaintAll(w);
    // Pasted nodes are appended, so those from this index on belong to the copy.
    const std::size_t own = d.Nodes.size();
    w.Command(cmCopy);
    w.Command(cmPaste);
    PaintAll(w);
    ASSERT_GT(d.Nodes.size(), own);
    int joined = 0;
    for (std::size_t i = own; i < d.Nodes.size(); ++i) {
        const TNode* n = d.Nodes[i];
        // A node with fewer than two attachments is a loose pin, which joins nothing and is not
        // checked for a dot.
        if (n->Attached.size() < 2)
            continue;
        ++joined;
        const QPoint at = w.SetupMapping().ToDevice(n->Position);
        EXPECT_EQ(w.BackingImage().pixelColor(at), QColor(Qt::black)) << i;
    }
    EXPECT_EQ(joined, 2); // the pins the pasted wire joins
}

TEST_F(EditorCommandsTest, CopyWithNothingSelectedEmptiesTheBufferAndBeeps) {
    Build();
    TEditorWindow& w = Window();
    w.Command(cmCopy);
    // Everything was selected, so this leaves an empty design with no selection, while the buffer
    // still holds the circuit. The next copy must throw that away.
    w.Command(cmDelete);
    EXPECT_TRUE(w.Design().Objects.empty());
    w.Command(cmCopy);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_TRUE(EditorCopyBuffer().Empty());
    // The delete had set the flag; it is cleared to show that a paste from an empty buffer does
    // not count as a change.
    w.SetModified(false);
    w.Command(cmPaste);
    EXPECT_TRUE(w.Design().Objects.empty());
    EXPECT_FALSE(w.Modified());
}

TEST_F(EditorCommandsTest, DeletingTheWireThatHoldsANetTogetherSplitsIt) {
    const Circuit c = Build(/*ground*/ true);
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    for (TSchematicObject* o : d.Objects)
        o->State = osNormal;
    // The wire alone is selected, with the count set to match; it is the one link between the
    // upper pins.
    c.wire->State = osSelected;
    d.SelectedCount = 1;
    const std::uint16_t before = c.r1->Pins[0].Number;
    // Makes sure the pins do share a net at first, as the difference checked after the delete
    // would otherwise prove nothing.
    ASSERT_EQ(c.r2->Pins[0].Number, before);

    w.Command(cmDelete);
    EXPECT_EQ(d.Objects.size(), 4u);
    EXPECT_EQ(d.SelectedCount, 0);
    EXPECT_NE(c.r1->Pins[0].Number, c.r2->Pins[0].Number);
    EXPECT_EQ(c.r1->Pins[1].Number, 0) << "the grounded net keeps 0";
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(CheckDesign(d), std::vector<std::string>{});
}

TEST_F(EditorCommandsTest, CutCopiesThenDeletes) {
    Build();
    TEditorWindow& w = Window();
    w.Command(cmCut);
    EXPECT_TRUE(w.Design().Objects.empty());
    EXPECT_TRUE(w.Design().Nodes.empty());
    // The originals are gone by now, so the paste can succeed only if the buffer holds copies of
    // its own.
    w.Command(cmPaste);
    EXPECT_EQ(w.Design().Objects.size(), 3u);
    EXPECT_EQ(CheckDesign(w.Design()), std::vector<std::string>{});
}

TEST_F(EditorCommandsTest, RotateAndMirrorRefuseAnIncompleteGroup) {
    const Circuit c = Build();
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    c.r2->State = osNormal; // the wire's right node now has mixed attachments
    d.SelectedCount = 2;
    const TPoint at = c.r1->Position;
    w.Command(cmRotate);
    w.Command(cmMirror);
    // One beep for each refusal, and the part keeps its place and angle.
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(c.r1->Position, at);
    EXPECT_EQ(c.r1->Angle, 0);
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(w.EditState().Mode, emReady);

    // With all three objects selected again the same commands go through, and the beep count stays
    // at 2.
    c.r2->State = osSelected;
    d.SelectedCount = 3;
    w.Command(cmRotate);
    EXPECT_NE(c.r1->Angle, 0);
    EXPECT_EQ(w.EditState().Mode, emReady);
    EXPECT_TRUE(w.Modified());
    w.Command(cmMirror);
    EXPECT_TRUE(c.r1->Mirrored);
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(CheckDesign(d), std::vector<std::string>{});
}

TEST_F(EditorCommandsTest, ASecondCommandBringsTheOpenDialogForward) {
    TEditorWindow& w = Window();
    std::vector<std::pair<std::uint16_t, const void*>> focus;
    // Records the requests sent over the bus. They carry the dialog's bit and the window that
    // asks.
    QObject::connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, &w,
                     [&](std::uint16_t bit, const void* owner) { focus.emplace_back(bit, owner); });

    w.Command(cmACAnalysis);
    EXPECT_EQ(w.OpenDialogs(), dbAC);
    ASSERT_EQ(OpenDialogsOf(w).size(), 1u);
    TModelessDialog* ac = OpenDialogsOf(w)[0];
    EXPECT_EQ(ac->Code(), dbAC);
    // Hidden by hand, so that being brought forward shows up as becoming visible.
    ac->hide();
    w.Command(cmACAnalysis);
    // Still one dialog: the set bit makes the command ask for the open one rather than make a
    // second.
    EXPECT_EQ(OpenDialogsOf(w).size(), 1u);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0], (std::pair<std::uint16_t, const void*>{dbAC, &w}));
    EXPECT_TRUE(ac->isVisible()) << "the dialog came forward";

    // Another window's request leaves this dialog alone.
    ac->hide();
    TEditorWindow other(nullptr, 2);
    // Same bit but a different owner, so a dialog has to compare both before it answers.
    TMessageBus::Instance().BroadcastDlgFocus(dbAC, &other);
    EXPECT_FALSE(ac->isVisible());

    // Its end clears the bit, so the next command opens a new one.
    ac->Cancel();
    EXPECT_EQ(w.OpenDialogs(), 0);
    w.Command(cmTransientAnalysis);
    w.Command(cmDCAnalysis);
    w.Command(cmStatistics);
    EXPECT_EQ(w.OpenDialogs(), dbTransient | dbDC | dbStatistics);
    // Three, not four: the cancelled AC dialog no longer counts as open.
    EXPECT_EQ(OpenDialogsOf(w).size(), 3u);
}

TEST_F(EditorCommandsTest, StatisticsGivesANewTitle) {
    TEditorWindow& w = Window();
    w.Command(cmStatistics);
    // The result travels as a std::any, which gives back exactly the type put in. It therefore has
    // to be a std::string and not a literal.
    w.DlgClosed(dbStatistics, std::string("FILTER"));
    EXPECT_EQ(w.Design().Title, "FILTER");
    EXPECT_EQ(w.windowTitle().toStdString(), w.Design().FileName + " - FILTER");
    EXPECT_TRUE(w.Modified());
    w.SetModified(false);
    w.DlgClosed(dbStatistics, std::string("FILTER"));
    EXPECT_FALSE(w.Modified()) << "the same title is no change";
    // An empty title removes the title altogether instead of storing an empty one.
    w.DlgClosed(dbStatistics, std::string());
    EXPECT_EQ(w.Design().Title, std::nullopt);
}

TEST_F(EditorCommandsTest, AnalysisResultsKeepOneAnalysisEnabled) {
    TEditorWindow& w = Window();
    // No dialog is opened here; its bit is set by hand so that DlgClosed has something to clear.
    w.Dialogs().Set(dbDC);
    TDCAnalysis dc = w.Analyses().DC;
    dc.Enabled = true;
    w.DlgClosed(dbDC, dc);
    EXPECT_TRUE(w.Analyses().DC.Enabled);
    // Enabling one analysis turns the others off, so the netlist has a single one to run.
    EXPECT_FALSE(w.Analyses().AC.Enabled);
    EXPECT_FALSE(w.Analyses().Tran.Enabled);
    EXPECT_TRUE(w.Modified());
    EXPECT_EQ(w.OpenDialogs(), 0);

    // A cancelled dialog changes nothing.
    w.SetModified(false);
    w.Dialogs().Set(dbTransient);
    // An empty std::any stands for Cancel: the settings stay as they are, but the bit is cleared
    // all the same.
    w.DlgClosed(dbTransient, std::any());
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(w.OpenDialogs(), 0);
}

TEST_F(EditorCommandsTest, ResultsAndPastesWaitWhileTheDesignIsHeld) {
    Build();
    TEditorWindow& w = Window();
    w.Command(cmCopy);
    for (TEditMode holder : {emWireDrawing, emBusy}) {
        SCOPED_TRACE(static_cast<int>(holder));
        // Taken anew in each round. The wire gesture starts with 3 objects and ends with 6; busy
        // mode starts with 6 and stays there.
        const std::size_t objects = w.Design().Objects.size();
        w.SetModified(false);
        w.SetMode(holder);
        TTranAnalysis tran;
        tran.Enabled = true;
        w.Dialogs().Set(dbTransient);
        w.DlgClosed(dbTransient, tran);
        w.Command(cmPaste);
        // Running the event queue shows that the result is really held back and not just waiting
        // for the next event.
        QApplication::processEvents();
        EXPECT_FALSE(w.Analyses().Tran.Enabled);
        EXPECT_EQ(w.Design().Objects.size(), objects);
        EXPECT_EQ(w.OpenDialogs(), dbTransient);

        // The conversion ends through SetMode, the gesture with its RunHeld.
        w.SetMode(emReady);
        // No real mouse gesture takes place, so the call that would end it is made by hand.
        if (holder == emWireDrawing)
            w.EditState().RunHeld();
        QApplication::processEvents();
        EXPECT_TRUE(w.Analyses().Tran.Enabled);
        EXPECT_EQ(w.OpenDialogs(), 0);
        // A paste asked for in the wire gesture follows it; in busy mode it
        // does nothing.
        EXPECT_EQ(w.Design().Objects.size(), holder == emWireDrawing ? objects + 3 : objects);
        // Puts AC back as the enabled analysis, so the next round again starts with the transient
        // one off.
        w.Analyses().Tran.Enabled = false;
        w.Analyses().AC.Enabled = true;
    }
}

TEST_F(EditorCommandsTest, BusyModeBlocksTheCommands) {
    Build();
    TEditorWindow& w = Window();
    // Fills the buffer, and the circuit stays selected, so paste, cut and delete would all have
    // something to do if they were let through.
    w.Command(cmCopy);
    w.SetModified(true);
    w.SetMode(emBusy);
    for (std::uint16_t id : {cmPaste, cmDelete, cmCut, cmACAnalysis, cmDCAnalysis,
                             cmTransientAnalysis, cmStatistics, cmPrint, cmStartSimulation})
        w.Command(id);
    EXPECT_EQ(w.Design().Objects.size(), 3u);
    EXPECT_EQ(w.Design().SelectedCount, 3);
    EXPECT_EQ(w.OpenDialogs(), 0);
    EXPECT_TRUE(OpenDialogsOf(w).empty());
    // The window refuses to close without asking, although it has unsaved changes; the empty box
    // list below confirms that.
    EXPECT_FALSE(w.CanClose());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(NetlistPathFor(w.Design().FileName)));
    w.SetMode(emReady);
    // The block ends with the mode: the same command now opens its dialog.
    w.Command(cmStatistics);
    EXPECT_EQ(w.OpenDialogs(), dbStatistics);
}

TEST_F(EditorCommandsTest, StartSimulationWithoutAnAnalysisShowsItsBox) {
    TEditorWindow& w = Window();
    // With AC off none of the analyses is enabled, and the start ends before a netlist is made.
    w.Analyses().AC.Enabled = false;
    EXPECT_FALSE(w.StartSimulation());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");
    EXPECT_EQ(boxes.boxes[0].text,
              "Please select an analysis type before you start the simmulation.");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(w.EditState().Mode, emReady);
}

TEST_F(EditorCommandsTest, StartSimulationWritesTheNetlistNextToTheDesign) {
    Build(/*ground*/ true);
    TEditorWindow& w = Window();
    // The name has two dots to show that just the last extension is replaced: amp.v2.gef becomes
    // amp.v2.inp.
    w.Design().FileName = dir.File("amp.v2.gef");
    std::vector<std::string> runs;
    TEditMode modeDuringRun = emReady;
    // Takes the place of the simulator and notes the netlist's path and the window's mode at the
    // moment of the call.
    EditorSimulation() = [&](TEditorWindow& window, const std::string& netlist) {
        runs.push_back(netlist);
        modeDuringRun = window.EditState().Mode;
    };
    ASSERT_TRUE(w.StartSimulation());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    ASSERT_EQ(runs, std::vector<std::string>{dir.File("amp.v2.inp")});
    EXPECT_EQ(modeDuringRun, emBusy);
    // The busy mode lasts through the hook and is gone when StartSimulation returns.
    EXPECT_EQ(w.EditState().Mode, emReady);
    const std::string netlist = TempDir::Read(dir.File("amp.v2.inp"));
    EXPECT_NE(netlist.find("R1"), std::string::npos);
    EXPECT_NE(netlist.find(".END"), std::string::npos);
}

TEST_F(EditorCommandsTest, AFailedConversionRunsNoSimulator) {
    // Without a ground the circuit cannot be converted, so there is a box, no netlist file and no
    // call of the hook.
    Build(/*ground*/ false);
    TEditorWindow& w = Window();
    w.Design().FileName = dir.File("noground.gef");
    int runs = 0;
    EditorSimulation() = [&](TEditorWindow&, const std::string&) { ++runs; };
    EXPECT_FALSE(w.StartSimulation());
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("noground.inp")));
    EXPECT_EQ(w.EditState().Mode, emReady);

    // A gesture in progress holds half-made objects: no netlist then.
    boxes.Clear();
    // Adds a second, grounded circuit to the same design, so the missing ground is no longer the
    // reason for a refusal.
    Build(true);
    w.SetMode(emWireDrawing);
    EXPECT_FALSE(w.StartSimulation());
    // During a gesture the refusal is a beep, and the mode is left for the gesture to end.
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(w.EditState().Mode, emWireDrawing);
}

TEST_F(EditorCommandsTest, DialogsEndWithTheirObjectOrWindowWithoutAResult) {
    // The test owns this window itself, since it has to destroy it halfway through.
    auto w = std::make_unique<TEditorWindow>(nullptr, 3);
    TComponent* r = TComponent::Place(w->Design(), kResistor, {0, 0}, 1);
    TComponent* other = TComponent::Place(w->Design(), kResistor, {100, 0}, 2);
    for (TComponent* c : {r, other})
        c->State = osNormal;
    // The flag alone marks a part as having an open dialog; no dialog is made. Both parts carry
    // it, so the check can tell that just the deleted one is announced.
    r->Flags |= ofDialogOpen;
    other->Flags |= ofDialogOpen;
    std::vector<const void*> closing;
    // Declared after the vector and so destroyed before it, which ends the connection while the
    // vector still exists.
    QObject listener;
    QObject::connect(&TMessageBus::Instance(), &TMessageBus::CloseDivuzDlg, &listener,
                     [&](const void* object) { closing.push_back(object); });
    r->State = osSelected;
    w->Design().SelectedCount = 1;
    w->Delete();
    EXPECT_EQ(closing, std::vector<const void*>{r});

    w->Command(cmStatistics);
    // A QPointer turns null when its object is destroyed, so it can be tested safely after the
    // window is gone.
    QPointer<TModelessDialog> statistics = OpenDialogsOf(*w).at(0);
    w.reset();
    // Delivers any deletion still waiting in the event queue before the dialog is looked for.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(statistics) << "the statistics dialog ended with its window";
}

} // namespace
} // namespace tervan::test
