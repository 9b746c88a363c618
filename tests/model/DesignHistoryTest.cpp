// The undo history's bounds and saved-state bookkeeping, and snapshots that
// restore a design exactly.
#include "model/DesignHistory.h"
#include "model/DesignFile.h"
#include "tests/model/ModelFixture.h"

namespace tervan::test {
namespace {

// The number goes into the bytes, so snapshots with different numbers compare unequal; the total
// is size plus the digits, 11 bytes for 7 at the default size.
TDesignSnapshot Numbered(int n, std::size_t size = 10) {
    TDesignSnapshot s;
    s.Bytes = std::string(size, 'x') + std::to_string(n);
    return s;
}

TEST(DesignHistory, KeepsAtMostItsStepsAndBytesTheOldestGoingFirst) {
    struct Case {
        const char* name;
        std::size_t maxSteps, maxBytes, records, snapshotSize;
        // Undo steps leave out the current state. In the bytes case the last states take 1,002
        // bytes each, so nine make 9,018 and a tenth would pass 10,000: one current state and 8
        // steps.
        std::size_t expectSteps;
    };
    const Case cases[] = {
        {"steps bound", 100, 64u << 20, 150, 10, 100},
        {"under both", 100, 64u << 20, 30, 10, 30},
        // Each snapshot is 1,000 bytes and its number: at most 9 fit in 10,000.
        {"bytes bound", 100, 10'000, 50, 1'000, 8},
        {"one state larger than the bound", 100, 500, 5, 1'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDesignHistory history(c.maxSteps, c.maxBytes);
        history.Reset(Numbered(0, c.snapshotSize), true);
        for (std::size_t i = 1; i <= c.records; ++i)
            EXPECT_TRUE(history.Record(Numbered(static_cast<int>(i), c.snapshotSize)));
        EXPECT_EQ(history.UndoSteps(), c.expectSteps);
        // The current state is kept even when it alone exceeds the bound, as with 1,001 bytes
        // against 500; only then may the total be over, and no step is left.
        EXPECT_TRUE(history.Bytes() <= c.maxBytes || history.UndoSteps() == 0);
        EXPECT_EQ(history.Current(), Numbered(static_cast<int>(c.records), c.snapshotSize));
        // The oldest kept state is the one that many steps back.
        const TDesignSnapshot* oldest = nullptr;
        // Undo returns null when no older state is left, which ends the loop. It also moves the
        // current state, so the checks on Current and UndoSteps have to come first.
        while (const TDesignSnapshot* s = history.Undo())
            oldest = s;
        if (c.expectSteps > 0) {
            EXPECT_EQ(*oldest,
                      Numbered(static_cast<int>(c.records - c.expectSteps), c.snapshotSize));
        }
        // Back at the first state only when it was kept: the saved one.
        EXPECT_EQ(history.AtSaved(), c.records == c.expectSteps);
    }
}

TEST(DesignHistory, TracksTheSavedStateThroughUndoRedoAndNewEdits) {
    TDesignHistory history;
    history.Reset(Numbered(0), true);
    EXPECT_FALSE(history.Record(Numbered(0))); // nothing changed: no step
    EXPECT_FALSE(history.CanUndo());
    history.Record(Numbered(1));
    history.Record(Numbered(2));
    EXPECT_FALSE(history.AtSaved());
    history.Undo();
    history.Undo();
    EXPECT_TRUE(history.AtSaved());
    history.Redo();
    // The saved mark moves from state 0 to state 1, so undoing to 0 no longer counts as saved.
    history.MarkSaved();
    history.Undo();
    EXPECT_FALSE(history.AtSaved());
    // A new edit drops the redo states, the saved one among them.
    history.Record(Numbered(3));
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    EXPECT_FALSE(history.AtSaved());
    EXPECT_EQ(history.Current(), Numbered(0));
    // Refresh changes the current state without a step.
    history.Refresh(Numbered(4));
    EXPECT_EQ(history.UndoSteps(), 0u);
    EXPECT_EQ(history.RedoSteps(), 1u);
}

class SnapshotTest : public ::testing::Test {
protected:
    TestLibrary library;
    RecordingDevice device;
    TestHooks hooks{device};
    // Members are built in the order declared and destroyed in reverse: the hooks take the device
    // and the design takes the hooks, so each has to be declared before its user.
    TDesign design{&hooks};
    TAnalysisSettings analyses;
    TRect clip{-10000, 10000, 10000, -10000};
};

TEST_F(SnapshotTest, RestoresObjectsNetsCountersAndAnalysesAndTellsTheListeners) {
    TComponent* r1 = design.PlaceEntry(kResistor, {0, 0}, device, clip);
    design.PlaceEntry(kResistor, {100, 0}, device, clip);
    TPoint a = r1->PinPoint(1);
    TPoint b{100, 20};
    TWireDrawing wire(design);
    ASSERT_TRUE(wire.Start(device, clip, a, b, 4));
    wire.Finish(device, clip, b, 4);
    // The analysis refers to its source by pointer, so restoring has to aim it at the rebuilt R1;
    // the name is checked at the end for that reason.
    analyses.DC.Source = r1;
    analyses.DC.Enabled = true;
    analyses.AC.Enabled = false;
    design.Title = "amplifier";
    design.FileName = "/a/b.gef";
    const TDesignSnapshot before = TakeSnapshot(design, analyses);

    design.DeselectAll(device, clip);
    design.Select(r1, device, clip);
    design.DeleteSelection(device, clip);
    design.PlaceEntry(TComponentLibrary::GroundIndex, {0, -100}, device, clip);
    design.TakeNextNode();
    design.Title.reset();
    design.FileName = "/a/renamed.gef";
    analyses = TAnalysisSettings{};
    // Makes sure the edits changed the snapshot; otherwise the equality after restoring would
    // prove nothing.
    ASSERT_NE(TakeSnapshot(design, analyses), before);

    int told = 0;
    // Added after the edits, so that it counts just the objects that restoring destroys: all those
    // in the design at that moment.
    design.AddDestroyListener([&](TSchematicObject&) { ++told; });
    const std::size_t objects = design.Objects.size();
    ASSERT_EQ(RestoreSnapshot(design, analyses, before), dfOk);
    EXPECT_EQ(told, static_cast<int>(objects));
    EXPECT_EQ(design.FileName, "/a/renamed.gef"); // the file name is no edit
    design.FileName = "/a/b.gef";
    EXPECT_EQ(TakeSnapshot(design, analyses), before);
    ASSERT_NE(analyses.DC.Source, nullptr);
    EXPECT_EQ(analyses.DC.Source->Name, "R1");
    EXPECT_TRUE(CheckDesign(design).empty());
}

TEST_F(SnapshotTest, ASnapshotThatNoLongerDecodesLeavesTheDesignAlone) {
    design.PlaceEntry(kResistor, {0, 0}, device, clip);
    TDesignSnapshot broken = TakeSnapshot(design, analyses);
    // Cuts three bytes off the end. The failed restore must leave no partial change behind, so the
    // snapshot taken after it has to equal the one taken before.
    broken.Bytes.resize(broken.Bytes.size() - 3);
    const TDesignSnapshot now = TakeSnapshot(design, analyses);
    EXPECT_EQ(RestoreSnapshot(design, analyses, broken), dfTruncated);
    EXPECT_EQ(TakeSnapshot(design, analyses), now);
}

} // namespace
} // namespace tervan::test
