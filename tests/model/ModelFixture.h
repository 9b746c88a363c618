#pragma once

#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/SymbolGeometry.h"
#include "model/Component.h"
#include "model/CopyBuffer.h"
#include "model/Design.h"
#include "model/DesignCheck.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Subcircuit.h"
#include "model/ViewHooks.h"
#include "model/Wire.h"
#include "model/WireDrawing.h"
#include "shell/Settings.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tervan::test {

// Library indexes of the test library: the four built-ins, then these.
inline constexpr std::size_t kResistor = 4;   // pins (0,-20), (0,20); value
inline constexpr std::size_t kTransistor = 5; // three pins; model, optional string
inline constexpr std::size_t kCoil = 6;       // pins (-10,0), (10,0); the upper half circle

// RotateSelection without its bounds.
inline bool RotateOnce(TDesign& design, TDrawDevice& device, const TRect& clip) {
    TRect bounds{};
    return design.RotateSelection(device, clip, bounds);
}

// Fills the global library for a test and restores the settings it touches.
class TestLibrary {
public:
    TestLibrary() : savedAngle_(Settings.RotationAngle), savedSubckt_(Settings.SubcktPath) {
        ComponentLibrary.Clear();
        for (auto& def : MakeBuiltinDefinitions())
            ComponentLibrary.Append(std::move(def));
        ComponentLibrary.Append(Resistor());
        ComponentLibrary.Append(Transistor());
        ComponentLibrary.Append(Coil());
        Settings.RotationAngle = 90;
        Settings.SubcktPath = dir_.Write("subckt.lib", ".SUBCKT AMP 1 2 3 4\n.ends\n"
                                                       ".subckt BUF 1 2 3 4\n.ends\n"
                                                       ".subckt TRI 1 2 3\n.ends\n");
    }
    ~TestLibrary() {
        ComponentLibrary.Clear();
        Settings.RotationAngle = savedAngle_;
        Settings.SubcktPath = savedSubckt_;
    }
    TestLibrary(const TestLibrary&) = delete;
    TestLibrary& operator=(const TestLibrary&) = delete;

    const TempDir& Dir() const { return dir_; }

    static std::unique_ptr<TComponentDef> Resistor() {
        auto def = std::make_unique<TComponentDef>();
        def->Name = "&Resistor";
        def->Symbol.NodePoints = {{0, 0}, {0, 40}};
        def->Symbol.Lines = {{0, 0, 0, 10},   {0, 10, 5, 12},  {5, 12, -5, 16}, {-5, 16, 5, 20},
                             {5, 20, -5, 24}, {-5, 24, 5, 28}, {5, 28, 0, 30},  {0, 30, 0, 40}};
        CentreSymbol(def->Symbol);
        def->Parameters.DefText = "R\\nodes \\value1";
        TParamDef value;
        value.Kind = pkValue;
        value.Label = "Resistance";
        value.Unit = "Ohm";
        def->Parameters.Params.push_back(value);
        return def;
    }
    static std::unique_ptr<TComponentDef> Transistor() {
        auto def = std::make_unique<TComponentDef>();
        def->Name = "&Transistor";
        def->Symbol.NodePoints = {{0, 20}, {20, 40}, {20, 0}};
        def->Symbol.Lines = {{0, 20, 10, 20}, {10, 10, 10, 30}, {10, 25, 20, 40}, {10, 15, 20, 0}};
        CentreSymbol(def->Symbol);
        def->Parameters.DefText = "Q\\nodes \\model \\#string";
        TParamDef model;
        model.Kind = pkModel;
        model.DefaultName = "QMOD";
        TParamDef text;
        text.Kind = pkString;
        text.Optional = true;
        def->Parameters.Params = {model, text};
        return def;
    }
    static std::unique_ptr<TComponentDef> Coil() {
        auto def = std::make_unique<TComponentDef>();
        def->Name = "&Coil";
        def->Symbol.NodePoints = {{-10, 0}, {10, 0}};
        def->Symbol.Arcs.push_back(*MakeSymbolArc(0, 0, 10, 0, 180));
        CentreSymbol(def->Symbol);
        def->Parameters.DefText = "L\\nodes \\value";
        TParamDef value;
        value.Kind = pkValue;
        def->Parameters.Params.push_back(value);
        return def;
    }

private:
    TempDir dir_;
    std::int16_t savedAngle_;
    std::optional<std::string> savedSubckt_;
};

// The editor's side of the model: draws through the test's device and
// records the repaint requests.
class TestHooks : public TViewHooks {
public:
    explicit TestHooks(TDrawDevice& device) : device_(device) {}
    TDrawDevice& Device() override { return device_; }
    void RepaintRect(const TRect& rect) override { repaints.push_back(rect); }
    std::vector<TRect> repaints;

private:
    TDrawDevice& device_;
};

// A design built through the operations the editor uses, with a recording
// device, a recording message sink and a beep counter.
class ModelTest : public ::testing::Test {
protected:
    static constexpr TRect kClip{-32000, 32000, 32000, -32000};
    static constexpr int kTolerance = 2; // the pick tolerance at 100 %

    TestLibrary library;
    RecordingMessageSink boxes;
    CountingBeepSink beeps;
    RecordingDevice device;
    TestHooks hooks{device};
    TDesign design{&hooks};

    // Placing from the component menu: deselect, take the name number,
    // create, draw, one object selected.
    TComponent* Place(std::size_t index, TPoint at) {
        design.DeselectAll(device, kClip);
        int number = design.TakeNameNumber(index);
        TComponent* placed = nullptr;
        if (index <= TComponentLibrary::AMeterIndex)
            placed = TMeter::Place(design, index, at, number);
        else if (index == TComponentLibrary::GroundIndex)
            placed = TGround::Place(design, index, at, number);
        else
            placed = TComponent::Place(design, index, at, number);
        if (placed) {
            placed->Draw(device, kClip);
            design.SelectedCount = 1;
        }
        return placed;
    }

    // The right-button wire gesture from a to b (the corner by the larger
    // distance), then a click elsewhere that deselects.
    void DrawWire(TPoint a, TPoint b) { DrawWire(a, b, b); }
    void DrawWire(TPoint a, TPoint firstMove, TPoint end) {
        design.DeselectAll(device, kClip);
        TWireDrawing wire(design);
        ASSERT_TRUE(wire.Start(device, kClip, a, firstMove, 2 * kTolerance));
        TRect repaint{};
        TPoint p = end; // snapped by the move
        wire.Follow(device, kClip, p, firstMove, 2 * kTolerance, repaint);
        wire.Finish(device, kClip, p, 2 * kTolerance);
        ExpectValid({.SelectedCount = false});
        design.DeselectAll(device, kClip);
    }

    // The wire gesture on another design.
    void DrawWireIn(TDesign& other, TPoint a, TPoint b) {
        TWireDrawing wire(other);
        ASSERT_TRUE(wire.Start(device, kClip, a, b, 2 * kTolerance));
        wire.Finish(device, kClip, b, 2 * kTolerance);
        other.DeselectAll(device, kClip);
    }

    // Fills Objects up to the list limit with unselected wires between two
    // nodes of their own.
    void FillObjects() {
        TNode* a = TNode::Create(design, {5000, 5000}, design.TakeNextNode());
        TNode* b = TNode::Create(design, {5000, 5010}, a->Number);
        while (design.Objects.size() < MaxCollectionItems)
            TWire::Create(design, a->Number, 90, a, b)->State = osNormal;
        boxes.Clear();
    }

    void Select(std::initializer_list<TSchematicObject*> objects) {
        design.DeselectAll(device, kClip);
        for (TSchematicObject* object : objects) {
            object->State = osSelected;
            design.CountSelected(1);
        }
    }

    // A drag by (dx, dy) in one step, then the button goes up.
    void Drag(int dx, int dy) {
        TRect area{};
        ASSERT_TRUE(design.MoveSelection(device, kClip, dx, dy, area));
        design.CleanUp();
    }

    void ExpectValid(TDesignCheckOptions options = {}) {
        std::vector<std::string> problems = CheckDesign(design, options);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    std::vector<TWire*> Wires() const {
        std::vector<TWire*> wires;
        for (TSchematicObject* object : design.Objects)
            if (object->Kind() == okWire)
                wires.push_back(static_cast<TWire*>(object));
        return wires;
    }
    TWire* WireBetween(TPoint a, TPoint b) const {
        for (TWire* wire : Wires())
            if ((wire->End1 == a && wire->End2 == b) || (wire->End1 == b && wire->End2 == a))
                return wire;
        return nullptr;
    }
    TNode* NodeAt(TPoint p) const {
        for (TNode* node : design.Nodes)
            if (node->Position == p)
                return node;
        return nullptr;
    }
};

} // namespace tervan::test
