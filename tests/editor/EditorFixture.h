/*
 * Gives editor tests a real window over a known component library and settings. Settings and
 * ComponentLibrary are shared globals: SetUp fills them, and TearDown destroys the window before
 * it empties the library and puts the saved settings back. A derived SetUp has to call this one
 * first. The window is made on the first call of Window(), so settings can still be changed before
 * it exists.
 */
#pragma once

#include "editor/EditorWindow.h"
#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/SymbolGeometry.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "shell/Settings.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace tervan::test {

// The number holds as long as there are four built-in definitions, since the resistor is appended
// after them.
inline constexpr std::size_t kResistor = 4; // pins (0,-20) and (0,20) once centred

// A library of the built-ins and a resistor, settings in a temporary program
// directory, and an editor window of 400 × 300 client pixels.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings;
        Settings.ProgramDir = dir.Path() + "/Prog Dir/";
        Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
        Settings.DrawPriority = 50;
        ComponentLibrary.Clear();
        for (auto& def : MakeBuiltinDefinitions())
            ComponentLibrary.Append(std::move(def));
        auto resistor = std::make_unique<TComponentDef>();
        resistor->Name = "&Resistor";
        resistor->Symbol.NodePoints = {{0, 0}, {0, 40}};
        resistor->Symbol.Lines = {{0, 0, 0, 10},   {0, 10, 5, 12},  {5, 12, -5, 16},
                                  {-5, 16, 5, 20}, {5, 20, -5, 24}, {-5, 24, 5, 28},
                                  {5, 28, 0, 30},  {0, 30, 0, 40}};
        // Has to follow the filling of the points: it shifts Y from 0..40 to -20..20, which puts
        // the pins at (0,-20) and (0,20).
        CentreSymbol(resistor->Symbol);
        resistor->Parameters.DefText = "R\\nodes \\value1";
        ComponentLibrary.Append(std::move(resistor));
    }
    void TearDown() override {
        window_.reset();
        ComponentLibrary.Clear();
        Settings = saved_;
    }

    // The number counts on the first call; later calls return the same window.
    TEditorWindow& Window(int number = 1) {
        if (!window_) {
            window_ = std::make_unique<TEditorWindow>(nullptr, number);
            Show(*window_);
        }
        return *window_;
    }
    static void Show(TEditorWindow& window) {
        window.resize(400, 300);
        window.show();
        window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        window.resize(400, 300);
    }

    // Runs the painter to its end.
    static void PaintAll(TEditorWindow& window) {
        window.ProcessPendingPaint();
        // The cap ends the loop even if the painter never clears pfTimer.
        for (int i = 0; i < 100000 && (window.PaintFlags() & TEditorWindow::pfTimer); ++i)
            window.PaintNextBatch();
    }

    static TNode* AddNode(TDesign& design, TPoint at) { return TNode::Create(design, at, 1); }
    static TWire* AddWire(TDesign& design, TNode* a, TNode* b) {
        // Equal Y gives angle 0, anything else 90, so callers pass nodes that are aligned: (0,40)
        // to (0,20) is vertical.
        TWire* wire = TWire::Create(design, 1, a->Position.Y == b->Position.Y ? 0 : 90, a, b);
        wire->State = osNormal;
        return wire;
    }

    TempDir dir;
    RecordingMessageSink boxes;

private:
    TSettings saved_;
    std::unique_ptr<TEditorWindow> window_;
};

} // namespace tervan::test
