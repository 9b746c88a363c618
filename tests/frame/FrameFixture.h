/*
 * Sets up the environment the frame tests run in and gives them two records to check. The window
 * makers are replaced by lambdas that note each call in `opened` and return a FakeChild, and that
 * child then writes what the frame asks of it to `log`. Settings, WindowMakers() and
 * ComponentLibrary are globals, so they are filled before the frame exists and put back or emptied
 * after it is gone. The frame itself is built on the first call of Frame(), which leaves a test
 * time to change the settings or the library first.
 */
#pragma once

#include "library/ComponentLibrary.h"
#include "shell/Settings.h"
#include "shell/gui/ChildWindow.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/WindowMakers.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tervan::test {

// A child window that records what the frame asks of it.
class FakeChild : public QWidget, public TChildWindow {
public:
    FakeChild(TMenuKind kind, std::string name, std::vector<std::string>* log)
        : kind_(kind), name_(std::move(name)), log_(log) {
        setWindowTitle(QString::fromStdString(name_));
    }
    TMenuKind MenuKind() const override { return kind_; }
    void Command(std::uint16_t id) override { Log("command " + std::to_string(id)); }
    void PlaceKomp(std::uint16_t id) override { Log("place " + std::to_string(id)); }
    bool CanClose() override {
        // Logged before the answer is given, so a refusal leaves the same entry as a consent.
        Log("canclose");
        return allowClose;
    }
    void GainFocus() override { Log("gain"); }
    void LoseFocus() override { Log("lose"); }

    bool allowClose = true;

private:
    void Log(const std::string& what) {
        // A null log makes a child that records nothing.
        if (log_)
            log_->push_back(name_ + " " + what);
    }
    TMenuKind kind_;
    std::string name_;
    std::vector<std::string>* log_;
};

// Settings, a small library, and window makers that record what they open.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = Settings;
        Settings.IniPath = dir.Write("DODADUDO.INI", "[MAIN]\r\n");
        Settings.ProgramDir = dir.Path() + "/";
        Settings.InputExt = "SPI";
        Settings.OutputExt = "OUT";
        Settings.SimulatorPath = "/usr/bin/ngspice";
        ComponentLibrary.Clear();
        // The order matters: the component menu numbers the library from 201, so the fifth name,
        // &Resistor, becomes command 205, which several tests send.
        for (const char* name :
             {"&V-Meter", "&A-Meter", "&Ground", "S&ubcircuit", "&Resistor", "&Capacitor"})
            AddDefinition(name);
        savedMakers_ = WindowMakers();
        WindowMakers() = TWindowMakers{};
        WindowMakers().NewEditor = [this](TDivuzFrame&, int number) -> QWidget* {
            opened.push_back("new " + std::to_string(number));
            return new FakeChild(mkEditor, "new" + std::to_string(number), &log);
        };
        WindowMakers().OpenEditor = [this](TDivuzFrame&, std::istream&,
                                           const std::string& path) -> QWidget* {
            opened.push_back("editor " + path);
            return new FakeChild(mkEditor, path, &log);
        };
        WindowMakers().OpenGraph = [this](TDivuzFrame&, const std::string& path) -> QWidget* {
            opened.push_back("graph " + path);
            return new FakeChild(mkGraph, path, &log);
        };
        WindowMakers().OpenText = [this](TDivuzFrame&, const std::string& path) -> QWidget* {
            opened.push_back("text " + path);
            return new FakeChild(mkText, path, &log);
        };
    }
    void TearDown() override {
        // The frame goes first, because its children hold pointers to `log` and the makers capture
        // this fixture.
        frame_.reset();
        WindowMakers() = savedMakers_;
        ComponentLibrary.Clear();
        Settings = savedSettings_;
    }

    static void AddDefinition(const std::string& name) {
        auto def = std::make_unique<TComponentDef>();
        def->Name = name;
        ComponentLibrary.Append(std::move(def));
    }

    TDivuzFrame& Frame() {
        // What a test changes before its first call is in place when the frame is constructed.
        // Later calls return the same frame.
        if (!frame_) {
            frame_ = std::make_unique<TDivuzFrame>();
            frame_->resize(800, 600);
        }
        return *frame_;
    }

    TempDir dir;
    RecordingMessageSink boxes;
    CountingBeepSink beeps;
    std::vector<std::string> opened;
    std::vector<std::string> log;

private:
    TSettings savedSettings_;
    TWindowMakers savedMakers_;
    std::unique_ptr<TDivuzFrame> frame_;
};

} // namespace tervan::test
