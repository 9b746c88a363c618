#pragma once

#include "platform/Environment.h"
#include "postprocessor/gui/GraphWindow.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/WindowMakers.h"
#include "simulation/PifFile.h"
#include "simulation/gui/SimulationDialog.h"
#include "simulation/gui/SimulatorConsole.h"
#include "tests/simulation/SimulationTestSupport.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tervan::test {

// The shipped settings and library with a program directory of the test's
// own (holding TERVAN.PIF), the built adapter as the simulator, temporary
// PIFs in a directory of their own, and a frame for the graph windows.
class SimulationRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseShippedLibrary();
        savedSettings_ = Settings;
        savedMakers_ = WindowMakers();
        const char* temp = std::getenv("TEMP");
        savedTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
        Settings.ProgramDir = programDir.Path() + "/";
        Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
        programDir.Write("TERVAN.PIF", PifTemplate());
        Settings.SimulatorPath = ProgramDir() + "/divuz-ngspice";
        Settings.InputExt = "INP";
        Settings.OutputExt = "OUT";
        Settings.AutoStartGraph = true;
        std::filesystem::create_directory(tempDir());
        setenv("TEMP", tempDir().c_str(), 1);
        frame = std::make_unique<TDivuzFrame>();
        frame->resize(900, 700);
        frame->show();
        QTest::qWait(0);
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TSimulatorConsole*>(w) || qobject_cast<TSimulationDialog*>(w))
                delete w;
        frame.reset();
        WindowMakers() = savedMakers_;
        Settings = savedSettings_;
        savedTemp_ ? setenv("TEMP", savedTemp_->c_str(), 1) : unsetenv("TEMP");
    }

    static bool HaveNgspice() {
        for (const std::string& dir : PathDirectories())
            if (IsRegularFile(JoinPath(dir, "ngspice")))
                return true;
        return false;
    }

    std::string tempDir() const { return programDir.File("tmp"); }

    // The graph windows of the frame.
    std::vector<TGraphWindow*> GraphWindows() const {
        std::vector<TGraphWindow*> windows;
        for (QMdiSubWindow* sub : frame->Client()->subWindowList())
            if (auto* graph = qobject_cast<TGraphWindow*>(sub->widget()))
                windows.push_back(graph);
        return windows;
    }
    // The files they show.
    std::vector<std::string> Graphs() const {
        std::vector<std::string> files;
        for (TGraphWindow* graph : GraphWindows())
            files.push_back(graph->Data().FileName);
        std::sort(files.begin(), files.end());
        return files;
    }

    // The temporary PIFs that exist (the adapter keeps its scratch files in
    // the same directory).
    std::vector<std::string> TempPifs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tempDir()))
            if (entry.path().filename().string().starts_with("ZET"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Handles events until the condition holds; false after two minutes, far
    // beyond any run here, so a slow build never fails a test by waiting.
    static bool WaitUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // An executable shell script standing in for the simulator.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = work.Write(name, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }

    // The RC low-pass netlist (1K, 159N: a corner at 1001 Hz) with AC
    // analysis from 10 Hz to 100 kHz, 20 points a decade.
    std::string RcNetlist(const std::string& name, const std::string& title = "RC") {
        return work.Write(name, title +
                                    "\r\nV1 1 0 DC 0 AC 1\r\nR1 1 4 1K\r\nC1 4 0 159N\r\n.PRINT "
                                    "AC VDB(4)\r\n.AC DEC 20 10 100K\r\n.WIDTH OUT=80\r\n.END\r\n");
    }

    TempDir programDir;
    TempDir work;
    RecordingMessageSink boxes;
    std::unique_ptr<TDivuzFrame> frame;

private:
    TSettings savedSettings_;
    TWindowMakers savedMakers_;
    std::optional<std::string> savedTemp_;
};

} // namespace tervan::test
