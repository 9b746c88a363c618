/*
 * Starts simulator runs with StartSimulationRun and follows each through its dialog and console to
 * the graph, an error or a stop. The dialog watches the console and closes after a good run,
 * opening the graph if Settings.AutoStartGraph is set; after a failed one it stays until the
 * console is closed. Both windows delete themselves, so the tests hold them in QPointers and wait
 * for these to become null. Tests of results need ngspice, the others put shell scripts in its
 * place. Each run has a temporary PIF of its own, which must be gone at the end.
 */
#include "postprocessor/OutputReader.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"
#include "shell/gui/TopBar.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"
#include "simulation/gui/ProgressDialog.h"
#include "simulation/gui/SimulationRuns.h"
#include "tests/simulationgui/SimulationRunFixture.h"
#include "tests/support/ProcessRunner.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <csignal>
#include <fstream>

namespace tervan::test {
namespace {

// The VDB value of an output table at a frequency.
std::optional<double> ValueAt(const std::string& output, double frequency) {
    // Reads the file with the same reader as the graph window. The result is empty both when the
    // file cannot be read and when no row has the frequency, so a test can use it to ask whether a
    // run left usable output.
    TGraphData data;
    data.FileName = output;
    TOutputReader reader(data, Settings.HeaderInfo);
    if (!reader.ReadOutputFile())
        return std::nullopt;
    // The tolerance is relative, one part in 10^9: at 1000 Hz a row may be off by less than
    // 0.000001 Hz.
    for (const TGraphRow row : data.Rows)
        if (std::fabs(static_cast<double>(row.X()) - frequency) < frequency * 1e-9)
            return static_cast<double>(row.Y(1));
    return std::nullopt;
}

TEST_F(SimulationRunTest, ARunFromADesignEndsInTheGraphOfItsOutput) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    TDesignDocument doc;
    ASSERT_EQ(doc.Read(ProgramDir() + "/examples/rc-lowpass.gef"), 0);
    // Moves the design to the work directory in name only, so the netlist and the output are
    // created there and not beside the shipped example.
    doc.Design.FileName = work.File("rc.gef");
    // An old output file is in place beforehand; the graph values checked below can only come from
    // a run that replaced it.
    const std::string output = work.Write("rc.OUT", "stale results");
    const auto netlist = WriteNetlist(doc.Design, doc.Analyses, NetlistPathFor(doc.Design.FileName),
                                      ProgressDialogFactory(frame.get()));
    ASSERT_TRUE(netlist);

    // The run goes on in the event loop, so everything up to WaitUntil sees the state right after
    // the start, before the simulator's end can be handled.
    QPointer<TSimulationDialog> dialog = StartSimulationRun(frame.get(), *netlist, &doc.Design);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Simulating " + *netlist);
    EXPECT_EQ(dialog->OutputFile(), output);
    EXPECT_EQ(dialog->Title(), doc.Design.Title);
    EXPECT_EQ(FindControl<QLabel>(dialog, TSimulationDialog::idStatus)->text(),
              QStringLiteral("Running simulator"));
    EXPECT_TRUE(FindControl<QCheckBox>(dialog, TSimulationDialog::idAutostart)->isChecked());
    ASSERT_TRUE(dialog->DosWindow());
    EXPECT_EQ(dialog->DosWindow()->windowTitle(), QStringLiteral("Simulating..."));
    // Dialog and console point at each other; this is the way back from the console.
    EXPECT_EQ(dialog->DosWindow()->Run(), dialog.data());
    EXPECT_TRUE(dialog->TimerRunning());
    EXPECT_EQ(TempPifs().size(), 1u);
    EXPECT_EQ(frame->TopBar()->Line1(), QStringLiteral("Simulation of"));

    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    ASSERT_EQ(Graphs(), std::vector<std::string>{output});
    TGraphWindow* graph = GraphWindows().front();
    EXPECT_EQ(graph->Title(), *doc.Design.Title);
    EXPECT_EQ(frame->ActiveSubWindow()->widget(), graph);
    // |H| of the low-pass at 1 kHz: -10 log10(1 + (f / fc)^2), fc = 1/(2 pi RC).
    const double fc = 1.0 / (2 * M_PI * 1e3 * 159e-9);
    std::optional<double> vdb;
    for (const TGraphRow row : graph->Data().Rows)
        if (std::fabs(static_cast<double>(row.X()) - 1000.0) < 1e-6)
            vdb = static_cast<double>(row.Y(1));
    ASSERT_TRUE(vdb);
    // 1 kHz lies almost on the corner frequency of about 1001 Hz, so the expected value is close
    // to -3.01 dB.
    EXPECT_NEAR(*vdb, -10 * std::log10(1 + std::pow(1000.0 / fc, 2)), 0.01);
    EXPECT_TRUE(TempPifs().empty());
    // The message is built only if the check fails, and then there is at least one text for
    // front() to return.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().front();
}

TEST_F(SimulationRunTest, UncheckingAutostartGraphDuringARunOpensNoGraph) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    const std::string netlist = RcNetlist("plain.INP");
    QPointer<TSimulationDialog> dialog = StartSimulationRun(frame.get(), netlist, nullptr);
    ASSERT_TRUE(dialog);
    // Without a design there is nowhere to take a title from, so it is absent, not empty.
    EXPECT_EQ(dialog->Title(), std::nullopt);
    QTest::mouseClick(FindControl<QCheckBox>(dialog, TSimulationDialog::idAutostart),
                      Qt::LeftButton);
    // The box writes through to the global settings at once, and the running dialog obeys the new
    // value when the run ends. TearDown puts the settings back.
    EXPECT_FALSE(Settings.AutoStartGraph);
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(Graphs().empty());
    // The run itself is complete: its output is there and readable, only the graph window is left
    // out.
    EXPECT_TRUE(ValueAt(work.File("plain.OUT"), 1000.0));
    EXPECT_TRUE(TempPifs().empty());
}

TEST_F(SimulationRunTest, AFailingNetlistLeavesItsConsoleWithTheErrorAndNoGraph) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    // R1 has no value and Q9 names a model that is not defined, so ngspice has to refuse the
    // netlist.
    const std::string netlist =
        work.Write("bad.INP", "Broken\nR1 1 0\nQ9 1 2 3 NOSUCHMODEL\n.PRINT AC VDB(1)\n"
                              ".AC DEC 20 10 100K\n.END\n");
    work.Write("bad.OUT", "stale results");
    QPointer<TSimulationDialog> dialog = StartSimulationRun(frame.get(), netlist, nullptr);
    ASSERT_TRUE(dialog);
    QPointer<TSimulatorConsole> console = dialog->DosWindow();
    ASSERT_TRUE(console);
    ASSERT_TRUE(WaitUntil([&] { return console->State() != TSimulatorConsole::TState::Running; }));
    EXPECT_EQ(console->State(), TSimulatorConsole::TState::Failed);
    // The console and the dialog wait for the user to read the messages.
    QTest::qWait(1500);
    // Asserted again after the pause: a console that closed itself in that time would have cleared
    // the pointer.
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(dialog);
    EXPECT_EQ(FindControl<QLabel>(dialog, TSimulationDialog::idStatus)->text(),
              QStringLiteral("The simulation failed"));
    const std::string text = console->Text().toStdString();
    // Two sources write to the console: the adapter passes on what ngspice said, and the console
    // adds the exit status.
    EXPECT_NE(text.find("divuz-ngspice: ngspice:"), std::string::npos) << text;
    EXPECT_NE(text.find("The simulator ended with status 1"), std::string::npos) << text;
    // The process has ended, so there is nothing left to stop.
    EXPECT_FALSE(FindControl<QPushButton>(console, TSimulatorConsole::idStop)->isEnabled());
    // The adapter's messages replaced the stale output.
    EXPECT_EQ(TempDir::Read(work.File("bad.OUT")).find("stale"), std::string::npos);

    // Closing the console is what lets the dialog go as well; after a failure neither does so by
    // itself.
    QTest::mouseClick(FindControl<QPushButton>(console, TSimulatorConsole::idClose),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull() && console.isNull(); }));
    EXPECT_TRUE(Graphs().empty());
    EXPECT_TRUE(TempPifs().empty());
}

TEST_F(SimulationRunTest, StopEndsALongRunAndEverythingItStarted) {
    const std::string netlist = RcNetlist("slow.INP");
    // The script starts a second process in the background, writes its number to a file named
    // after its first argument, the netlist, and then waits. Stopping the shell alone would leave
    // that sleep running.
    Settings.SimulatorPath = Script("slow-sim", "echo \"simulating $1\"\nsleep 600 &\necho $! > "
                                                "\"$1.child\"\nwait\n");
    QPointer<TSimulationDialog> dialog = StartSimulationRun(frame.get(), netlist, nullptr);
    ASSERT_TRUE(dialog);
    QPointer<TSimulatorConsole> console = dialog->DosWindow();
    ASSERT_TRUE(console);
    // The number can be read only after the script has got that far, so the test waits for the
    // file to have content before converting it.
    ASSERT_TRUE(WaitUntil([&] { return !TempDir::Read(netlist + ".child").empty(); }));
    const pid_t child = std::stoi(TempDir::Read(netlist + ".child"));
    // The script's output reaches the console separately from the file, through the event loop,
    // and needs a wait of its own.
    ASSERT_TRUE(WaitUntil([&] { return console->Text().contains("simulating"); }));

    QTest::mouseClick(FindControl<QPushButton>(console, TSimulatorConsole::idStop), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return console->State() != TSimulatorConsole::TState::Running; }));
    EXPECT_EQ(console->State(), TSimulatorConsole::TState::Failed);
    // Looks at the background process and not at the script, which proves that Stop reaches
    // everything the script started.
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(child); }));
    EXPECT_TRUE(console->Text().contains("The simulation was stopped."));
    // A stopped run counts as failed, so the console stays open until it is closed here, and the
    // dialog follows.
    console->close();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(Graphs().empty());
}

TEST_F(SimulationRunTest, ShowBringsTheConsoleForwardMaximizedAtTheNextLook) {
    Settings.SimulatorPath = Script("slow-sim", "exec sleep 600\n");
    QPointer<TSimulationDialog> dialog =
        StartSimulationRun(frame.get(), RcNetlist("show.INP"), nullptr);
    ASSERT_TRUE(dialog && dialog->DosWindow());
    QTest::mouseClick(FindControl<QPushButton>(dialog, TSimulationDialog::idShow), Qt::LeftButton);
    // The button only leaves a request; the console is brought forward by the next CheckRun.
    EXPECT_TRUE(dialog->ShowPending());
    // Called directly in place of the timer, so the test need not wait for it to fire.
    dialog->CheckRun();
    EXPECT_FALSE(dialog->ShowPending());
    EXPECT_TRUE(dialog->DosWindow()->isMaximized());
    // Ends the sleeping script before the test is over; otherwise it would run on for up to ten
    // minutes.
    dialog->DosWindow()->StopAndWait();
}

TEST_F(SimulationRunTest, F1OverTheDialogOpensTheSimulationPage) {
    Settings.SimulatorPath = Script("slow-sim", "exec sleep 600\n");
    QPointer<TSimulationDialog> dialog =
        StartSimulationRun(frame.get(), RcNetlist("help.INP"), nullptr);
    ASSERT_TRUE(dialog && dialog->DosWindow());
    // Drops requests left by earlier tests, as the list is compared as a whole.
    HelpRequests().clear();
    QTest::keyClick(dialog.data(), Qt::Key_F1);
    EXPECT_EQ(HelpRequests(), std::vector<int>{hcSimulation});
    dialog->DosWindow()->StopAndWait();
}

TEST_F(SimulationRunTest, TwoRunsAtOnceEachFollowTheirOwnConsole) {
    if (!HaveNgspice())
        GTEST_SKIP() << "ngspice is not installed";
    // The names differ so that the runs do not share a netlist or an output file in the work
    // directory.
    QPointer<TSimulationDialog> first =
        StartSimulationRun(frame.get(), RcNetlist("one.INP", "One"), nullptr);
    QPointer<TSimulationDialog> second =
        StartSimulationRun(frame.get(), RcNetlist("two.INP", "Two"), nullptr);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->DosWindow() && second->DosWindow());
    EXPECT_NE(first->DosWindow(), second->DosWindow());
    EXPECT_EQ(first->DosWindow()->Run(), first.data());
    EXPECT_EQ(second->DosWindow()->Run(), second.data());
    // Each run needs a PIF copy of its own; with a shared one, the run that ends first would
    // remove it from under the other.
    EXPECT_NE(first->TempPif(), second->TempPif());
    ASSERT_TRUE(WaitUntil([&] { return first.isNull() && second.isNull(); }));
    // Graphs() sorts the names, so it does not matter which run finishes first.
    EXPECT_EQ(Graphs(), (std::vector<std::string>{work.File("one.OUT"), work.File("two.OUT")}));
    EXPECT_TRUE(TempPifs().empty());
}

// What a run that cannot start shows; the dialog closes and no PIF remains.
TEST_F(SimulationRunTest, RunsThatCannotStartShowTheirBox) {
    const std::string netlist = RcNetlist("fail.INP");
    // Each case breaks one thing through arrange and names the box expected for it. "gone/sim"
    // lies in a directory that does not exist and gives "Path not found", while "sim" is missing
    // from an existing one and gives "File not found". For the unwritable directory TEMP names a
    // regular file, under which nothing can be created whatever the user's rights.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string title;
        std::string text;
    } cases[] = {
        {"no TERVAN.PIF", [&] { std::filesystem::remove(programDir.File("TERVAN.PIF")); },
         "Simulation Error",
         "File does not exsist : \rTERVAN.PIF\rThis file is needed to run the\rsimulator. This "
         "file must be present\ron your installation disk."},
        {"unwritable temporary directory",
         [&] { setenv("TEMP", programDir.File("TERVAN.PIF").c_str(), 1); }, "Simulation Error",
         "Drive is write protected.\rThis program creates a copy of Tervan.PIF\rto make it "
         "posible to run more than one\rsimulation session at a time"},
        {"simulator gone", [&] { Settings.SimulatorPath = work.File("gone/sim"); },
         "Error running simulator",
         "Path not found : \r" + work.File("gone/sim") +
             "\rCheck the simulator settings and\rthe PIF settings."},
        {"simulator missing", [&] { Settings.SimulatorPath = work.File("sim"); },
         "Error running simulator",
         "File not found : \r" + work.File("sim") +
             "\rCheck the simulator settings and\rthe PIF settings."},
        {"not executable", [&] { Settings.SimulatorPath = work.Write("plain-sim", "data"); },
         "Error running simulator",
         "Access denied : \r" + work.File("plain-sim") +
             "\rThe simulator must be an executable file.\rCheck the simulator settings and\r"
             "the file's permissions."},
        {"not a program",
         [&] {
             // Six bytes that are neither a known program format nor a script with a "#!" line.
             // With the execute permission set below, the file passes the access check of the case
             // before and fails only when it is started.
             const std::string junk = work.Write("junk-sim", std::string("\x01\x02junk", 6));
             chmod(junk.c_str(), 0755);
             Settings.SimulatorPath = junk;
         },
         "Error running simulator", "Invalid executable file."},
        {"output is input", [&] { Settings.OutputExt = "INP"; }, "Simulation Error",
         "The output file would be the input file:\r" + netlist +
             "\rChoose another output extension."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before arrange and put back at the end of the round, so a changed simulator path
        // or extension does not reach the next case.
        const TSettings kept = Settings;
        // The first case removes this file and the second points TEMP at it, so both are set up
        // afresh before each arrange.
        programDir.Write("TERVAN.PIF", PifTemplate());
        setenv("TEMP", tempDir().c_str(), 1);
        c.arrange();
        boxes.Clear();
        // A run that cannot start returns null and leaves no dialog behind, so there is nothing to
        // wait for.
        EXPECT_EQ(StartSimulationRun(frame.get(), netlist, nullptr), nullptr);
        // Has to be an ASSERT, because the lines below read the first box.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, c.title);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Stop);
        setenv("TEMP", tempDir().c_str(), 1);
        EXPECT_TRUE(TempPifs().empty());
        Settings = kept;
    }
    EXPECT_TRUE(Graphs().empty());
}

} // namespace
} // namespace tervan::test
