/*
 * Starts simulations with the editor's own command and follows them to the graph window, or to the
 * question asked when the editor is closed too early. The command converts the design to rc.INP,
 * runs the simulator on it and opens a run dialog, which the tests find among the top-level
 * windows. The first test needs ngspice; the second puts a sleeping script in its place.
 * EditorSimulation and EditorProgress are global hooks, so they are reset after each test.
 */
#include "editor/EditorWindow.h"
#include "editor/EditorWindows.h"
#include "resources/CommandIds.h"
#include "simulation/gui/ProgressDialog.h"
#include "simulation/gui/SimulationRuns.h"
#include "tests/simulationgui/SimulationRunFixture.h"

#include <QPointer>

#include <cmath>

namespace tervan::test {
namespace {

// Start simulation in an editor window on the RC low-pass example, with the
// program's hooks.
class EditorRunTest : public SimulationRunTest {
protected:
    void SetUp() override {
        SimulationRunTest::SetUp();
        // Has to come before the file is opened, as the frame needs the editor's window maker for
        // it.
        RegisterEditorWindows();
        // Works on a copy, so rc.INP and rc.OUT are written beside it and not among the shipped
        // examples.
        design = work.Write("rc.gef", TempDir::Read(ProgramDir() + "/examples/rc-lowpass.gef"));
        frame->OpenFileByName(design);
        QMdiSubWindow* sub = frame->ActiveSubWindow();
        editor = sub ? qobject_cast<TEditorWindow*>(sub->widget()) : nullptr;
    }
    void TearDown() override {
        // A hook set by a test may refer to that test's local variables, which are already gone
        // here.
        EditorSimulation() = nullptr;
        EditorProgress() = nullptr;
        SimulationRunTest::TearDown();
    }

    // Returns the first visible run dialog, or null; with several runs open it could not tell them
    // apart.
    static TSimulationDialog* OpenRun() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TSimulationDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    std::string design;
    TEditorWindow* editor = nullptr;
};

TEST_F(EditorRunTest, StartSimulationShowsTheConversionThenTheGraph) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    ASSERT_TRUE(editor);
    // The program's progress dialogs, looked at once the conversion shows one.
    QString progressCaption;
    // The progress dialog lives only during the conversion, inside Command, so its title has to be
    // caught while the factory is making it. The real factory is copied into the inner function
    // because that outlives this call.
    EditorProgress() = [&progressCaption](TEditorWindow& window) {
        TProgressFactory dialogs = ProgressDialogFactory(&window);
        return TProgressFactory(
            [dialogs, &progressCaption](const std::string& caption, std::uint16_t total) {
                auto progress = dialogs(caption, total);
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<TProgressDialog*>(w) && w->isVisible())
                        progressCaption = w->windowTitle();
                return progress;
            });
    };
    editor->Command(cmStartSimulation);
    EXPECT_EQ(progressCaption, QStringLiteral("Converting..."));
    EXPECT_EQ(editor->EditState().Mode, emReady);
    QPointer<TSimulationDialog> dialog = OpenRun();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->InputFile(), work.File("rc.INP"));
    EXPECT_EQ(dialog->Title(), editor->Design().Title);
    // The dialog deletes itself when the run is over, which clears the QPointer.
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    ASSERT_EQ(Graphs(), std::vector<std::string>{work.File("rc.OUT")});
    TGraphWindow* graph = GraphWindows().front();
    EXPECT_EQ(graph->Title(), *editor->Design().Title);
    std::optional<double> vdb;
    for (const TGraphRow row : graph->Data().Rows)
        if (std::fabs(static_cast<double>(row.X()) - 10000.0) < 1e-6)
            vdb = static_cast<double>(row.Y(1));
    ASSERT_TRUE(vdb);
    // Ten times the corner frequency: about -20 dB.
    const double fc = 1.0 / (2 * M_PI * 1e3 * 159e-9);
    // With fc near 1001 Hz this expects about -20.03 dB.
    EXPECT_NEAR(*vdb, -10 * std::log10(1 + std::pow(10000.0 / fc, 2)), 0.01);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(EditorRunTest, ClosingTheEditorDuringARunAsksFirst) {
    ASSERT_TRUE(editor);
    // With exec the shell becomes the sleep itself, so a single process has to be stopped.
    Settings.SimulatorPath = Script("slow-sim", "exec sleep 600\n");
    editor->Command(cmStartSimulation);
    QPointer<TSimulationDialog> dialog = OpenRun();
    ASSERT_TRUE(dialog && dialog->DosWindow());
    QPointer<TSimulatorConsole> console = dialog->DosWindow();
    EXPECT_EQ(console->Owner(), editor);

    boxes.answers = {MsgResult::No};
    EXPECT_FALSE(editor->CanClose());
    EXPECT_TRUE(console->IsRunning());
    boxes.answers = {MsgResult::Yes};
    EXPECT_TRUE(editor->CanClose());
    // The console may be deleted already or merely stopped; both are right.
    EXPECT_FALSE(console && console->IsRunning());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "The simulation of " + work.File("rc.INP") +
                                       " is still running.\rStop it and close the window?");
}

} // namespace
} // namespace tervan::test
