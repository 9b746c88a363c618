/*
 * These tests drive a simulation from a text window: OpenText makes the window, cmStartSimulation
 * is sent to it, and OpenRun finds the dialog that appears. They then check what the dialog shows,
 * which message boxes were recorded and which graphs are left. A run counts as over once its
 * dialog has been deleted, so dialogs are held in a QPointer and waited for with WaitUntil.
 */
#include "resources/CommandIds.h"
#include "simulation/gui/SimulationRuns.h"
#include "tests/simulationgui/SimulationRunFixture.h"
#include "texteditor/TextWindow.h"

#include <QPointer>

namespace tervan::test {
namespace {

class TextWindowRunTest : public SimulationRunTest {
protected:
    void SetUp() override {
        SimulationRunTest::SetUp();
        RegisterTextWindows();
    }
    void TearDown() override {
        // Reset before the base teardown, the reverse of the order in SetUp.
        TextWindowSimulation() = nullptr;
        SimulationRunTest::TearDown();
    }

    // The frame is the parent of the new window; nullopt opens a text without a file name.
    TTextWindow* OpenText(const std::optional<std::string>& file) {
        auto* window = new TTextWindow(frame.get(), file);
        frame->AddChild(window);
        return window;
    }

    // Takes the first visible dialog, so it is only unambiguous while a single run is open.
    static TSimulationDialog* OpenRun() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TSimulationDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
};

TEST_F(TextWindowRunTest, StartSimulationRunsTheSavedNetlistOfTheWindow) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    TTextWindow* window = OpenText(RcNetlist("text.INP"));
    window->Command(cmStartSimulation);
    // The dialog is deleted during the wait below; the QPointer then turns null where a plain
    // pointer would dangle.
    QPointer<TSimulationDialog> dialog = OpenRun();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->InputFile(), work.File("text.INP"));
    EXPECT_EQ(dialog->Title(), std::nullopt);
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(Graphs(), std::vector<std::string>{work.File("text.OUT")});
    EXPECT_EQ(GraphWindows().front()->Title(), work.File("text.OUT"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TextWindowRunTest, AnUntitledTextIsNotSimulated) {
    TTextWindow* window = OpenText(std::nullopt);
    window->Command(cmStartSimulation);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");
    EXPECT_EQ(boxes.boxes[0].text, "This text has no file name yet.\rSave it with Save As, then "
                                   "start the simulation again.");
    EXPECT_EQ(OpenRun(), nullptr);
    EXPECT_EQ(window->OpenDialogs(), 0);
}

TEST_F(TextWindowRunTest, ClosingTheWindowDuringARunAsksAndStopsIt) {
    // The sleep outlasts the test, so the run is still going at each check. With exec it takes
    // over the shell's process instead of being its child.
    Settings.SimulatorPath = Script("slow-sim", "exec sleep 600\n");
    TTextWindow* window = OpenText(RcNetlist("long.INP"));
    // A second window without a run, to show that a run only holds up the closing of the window
    // that started it.
    TTextWindow* other = OpenText(RcNetlist("other.INP"));
    window->Command(cmStartSimulation);
    QPointer<TSimulationDialog> dialog = OpenRun();
    ASSERT_TRUE(dialog);
    QPointer<TSimulatorConsole> console = dialog->DosWindow();
    ASSERT_TRUE(console && console->IsRunning());
    EXPECT_EQ(RunningSimulations(window).size(), 1u);
    EXPECT_TRUE(RunningSimulations(other).empty());
    EXPECT_TRUE(other->CanClose());
    EXPECT_TRUE(boxes.boxes.empty());

    boxes.answers = {MsgResult::No};
    EXPECT_FALSE(window->CanClose());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The simulation of " + work.File("long.INP") +
                                       " is still running.\rStop it and close the window?");
    EXPECT_TRUE(console->IsRunning());

    boxes.answers = {MsgResult::Yes};
    EXPECT_TRUE(window->CanClose());
    // The console may already be deleted here; a null pointer passes as well as a stopped one.
    EXPECT_FALSE(console && console->IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull() && console.isNull(); }));
    EXPECT_TRUE(Graphs().empty());
}

} // namespace
} // namespace tervan::test
