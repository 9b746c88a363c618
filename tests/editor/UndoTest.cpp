// Undo and redo over the editor's gestures and commands: each step restores
// the design's file bytes, net counter and name counters exactly, and the
// modified mark follows the saved state.
#include "tests/editor/MouseFixture.h"

#include "editor/PropertiesResult.h"
#include "model/DesignHistory.h"

#include <QCoreApplication>

#include <functional>

namespace tervan::test {
namespace {

class UndoTest : public MouseTest {
protected:
    // Two resistors wired together, R2 selected, the state saved.
    void SetUp() override {
        MouseTest::SetUp();
        r1 = PlaceAt(kResistor, {100, -100});
        r2 = PlaceAt(kResistor, {300, -100});
        WireDrag(r1->PinPoint(1), r2->PinPoint(1));
        Press(r2->Position);
        Release(r2->Position);
        Settle();
        W().SetModified(false); // as Save does
        base = W().History().UndoSteps();
    }
    void Settle() { QCoreApplication::processEvents(); }
    TDesignSnapshot State() { return TakeSnapshot(D(), W().Analyses()); }

    TComponent* r1 = nullptr;
    TComponent* r2 = nullptr;
    std::size_t base = 0; // the steps of the set-up
};

TEST_F(UndoTest, EveryGestureAndCommandIsOneStepBackAndForth) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<void()> prepare = {}; // before the state to return to
    };
    const Case cases[] = {
        {"place", [this] { W().PlaceKomp(static_cast<std::uint16_t>(201 + kSource)); }},
        {"move",
         [this] {
             Drag(r2->Position, {320, -60});
         }},
        {"move with rotation",
         [this] {
             Press(r2->Position);
             MoveTo({310, -90});
             Press({310, -90}, {}, Qt::RightButton);
             Release({310, -90}, Qt::RightButton);
             MoveTo({300, -80});
             Release({300, -80});
         }},
        {"mirror", [this] { Key(Qt::Key_Space); },
         [this] {
             Drag({20, -20}, {390, -290});
         }}, // all: a complete group
        {"wire",
         [this] {
             WireDrag(r1->PinPoint(0), {100, -200});
         }},
        {"wire onto a wire (split and clean-up)",
         [this] {
             WireDrag({200, -80}, {200, -200});
         }},
        {"delete", [this] { W().Command(24323); }},
        {"cut", [this] { W().Command(24320); }},
        {"copy and paste",
         [this] {
             W().Command(24321);
             W().Command(24322);
         }},
        {"title", [this] { W().DlgClosed(dbStatistics, std::string("FILTER")); }},
        {"transient analysis",
         [this] {
             TTranAnalysis tran;
             tran.Enabled = true;
             tran.StopTime = "5m";
             W().DlgClosed(dbTransient, tran);
         }},
        {"properties",
         [this] {
             TPropertiesResult result;
             result.Object = r2;
             result.Name = "RLOAD";
             result.Values = {std::string("10K")};
             result.Changed = {0};
             W().DlgClosed(dbProperties, result);
         }},
        {"a drag that ends where it began", [this] { Drag(r2->Position, r2->Position); }},
    };
    std::vector<std::string> unchanged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown(); // a fresh window for each case
        SetUp();
        if (c.prepare) {
            c.prepare();
            Settle();
        }
        const TDesignSnapshot before = State();
        ASSERT_FALSE(W().Modified());
        c.edit();
        Settle();
        const TDesignSnapshot after = State();
        if (after == before) {
            // The gesture changed nothing that a file keeps: no step.
            EXPECT_EQ(W().History().UndoSteps(), base);
            unchanged.push_back(c.name);
            continue;
        }
        EXPECT_TRUE(W().Modified());
        ASSERT_TRUE(W().CanUndo());
        EXPECT_FALSE(W().CanRedo());
        EXPECT_EQ(W().History().UndoSteps(), base + 1);

        W().Command(24325);
        EXPECT_EQ(State(), before);
        EXPECT_FALSE(W().Modified());
        EXPECT_TRUE(W().CanRedo());
        ExpectValid();

        W().Command(24329);
        EXPECT_EQ(State(), after);
        EXPECT_TRUE(W().Modified());
        EXPECT_FALSE(W().CanRedo());
        ExpectValid();
    }
    EXPECT_TRUE(unchanged.empty()) << ::testing::PrintToString(unchanged);
}

TEST_F(UndoTest, UndoingPastTheSavedStateMarksTheDesignModified) {
    const TDesignSnapshot saved = State();
    Drag(r2->Position, {320, -60});
    Drag(r1->Position, {80, -60});
    Settle();
    W().SetModified(false); // saved after both moves
    const TDesignSnapshot second = State();
    W().Undo();
    EXPECT_TRUE(W().Modified());
    W().Undo();
    EXPECT_EQ(State(), saved);
    EXPECT_TRUE(W().Modified()); // the file holds the state after both moves
    W().Redo();
    W().Redo();
    EXPECT_EQ(State(), second);
    EXPECT_FALSE(W().Modified());

    // A new edit after an undo drops what could have been redone.
    W().Undo();
    W().PlaceKomp(static_cast<std::uint16_t>(201 + kResistor));
    Settle();
    EXPECT_FALSE(W().CanRedo());
    EXPECT_TRUE(W().Modified());
}

TEST_F(UndoTest, SelectionAndCountersComeBackAsTheyWereBeforeTheEdit) {
    // A click elsewhere changes only the selection: it is no step, but the
    // state undo returns to has that selection.
    Press(r1->Position);
    Release(r1->Position);
    Settle();
    EXPECT_EQ(W().History().UndoSteps(), base);
    const std::uint16_t nextNode = D().NextNode;
    W().PlaceKomp(static_cast<std::uint16_t>(201 + kResistor));
    Settle();
    EXPECT_EQ(D().NameCounters[kResistor], 4);
    W().Undo();
    EXPECT_EQ(D().NameCounters[kResistor], 3);
    EXPECT_EQ(D().NextNode, nextNode);
    ASSERT_EQ(D().SelectedCount, 1);
    EXPECT_EQ(static_cast<TComponent*>(D().Objects[0])->Name, "R1");
    EXPECT_EQ(D().Objects[0]->State, osSelected);
    // The next resistor is named as if the undone one never was.
    W().PlaceKomp(static_cast<std::uint16_t>(201 + kResistor));
    EXPECT_EQ(static_cast<TComponent*>(D().Objects.back())->Name, "R3");
}

TEST_F(UndoTest, NothingIsUndoneWhileAGestureOrAConversionRuns) {
    Drag(r2->Position, {320, -60});
    Settle();
    Press(r1->Position);
    MoveTo({80, -60});
    const TDesignSnapshot dragging = State();
    W().Undo();
    EXPECT_EQ(State(), dragging);
    Release({80, -60});
    Settle();
    EXPECT_EQ(W().History().UndoSteps(), base + 2); // the whole drag is one step

    W().SetMode(emBusy);
    EXPECT_FALSE(W().CanUndo());
    W().Undo();
    EXPECT_EQ(W().History().UndoSteps(), base + 2);
    W().SetMode(emReady);
    EXPECT_TRUE(W().CanUndo());
}

} // namespace
} // namespace tervan::test
