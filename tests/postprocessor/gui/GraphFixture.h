#pragma once

#include "library/ComponentLibrary.h"
#include "postprocessor/NgspiceHeader.h"
#include "postprocessor/gui/GraphWindow.h"
#include "postprocessor/gui/GraphWindows.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/WindowMakers.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tervan::test {

// An output table as divuz-ngspice writes it, read by the shipped layout.
inline std::string OutputText(const std::string& titles, const std::string& rows) {
    return "****     TRANSIENT ANALYSIS\n" + titles + "\n\n" + rows;
}

// Settings in a temporary program directory, the shipped header layout, the
// graph windows registered, and a frame of 800 × 600.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings;
        savedMakers_ = WindowMakers();
        Settings.ProgramDir = dir.Path() + "/";
        Settings.IniPath = dir.Write("DODADUDO.INI", "[MAIN]\r\n");
        Settings.OutputExt = "OUT";
        Settings.HeaderInfo = NgspiceHeaderInfo();
        Settings.AutoFocus = false;
        ComponentLibrary.Clear();
        RegisterGraphWindows();
    }
    void TearDown() override {
        frame_.reset();
        WindowMakers() = savedMakers_;
        Settings = saved_;
    }

    TDivuzFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<TDivuzFrame>();
            frame_->resize(800, 600);
            frame_->show();
        }
        return *frame_;
    }

    // A graph window in the frame on a file of that text, 460 × 260.
    TGraphWindow* Open(const std::string& text, const std::string& name = "run.OUT") {
        const std::string path = dir.Write(name, text);
        TGraphWindow* window = OpenGraphWindow(Frame(), path);
        window->parentWidget()->resize(window->parentWidget()->size() - window->size() +
                                       QSize(460, 260));
        QApplication::processEvents();
        return window;
    }

    TempDir dir;
    RecordingMessageSink boxes;
    CountingBeepSink beeps;

private:
    TSettings saved_;
    TWindowMakers savedMakers_;
    std::unique_ptr<TDivuzFrame> frame_;
};

} // namespace tervan::test
