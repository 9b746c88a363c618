// Speed of the editor's gestures in a large design: one drag step of a
// 1,000-object selection, and one step of a wire end following the mouse,
// each through the window's own mouse handler with the repaint it starts.
// Runs offscreen.

#include "bench/editor/BenchWindow.h"
#include "editor/EditorWindow.h"
#include "editor/MouseModes.h"
#include "library/ComponentLibrary.h"
#include "model/Wire.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tervan {
namespace {

constexpr int GridSize = 90; // 90 × 90 nodes: 16,020 wires
constexpr int Spacing = 20;
constexpr int BlockSize = 23; // a 23 × 23 block of nodes: 1,012 wires selected
constexpr int Origin = -900;

TPoint GridPoint(int x, int y) {
    return {static_cast<std::int16_t>(Origin + x * Spacing),
            static_cast<std::int16_t>(Origin + y * Spacing)};
}

struct GestureFixture : bench::BenchWindow {
    GestureFixture() {
        bench::BuildWireGrid(window.Design(), GridSize, GridPoint(0, 0), Spacing);
        // The view shows the logical square around the origin.
        Show(WorldSize / 2 - 600, WorldSize / 2 - 450);
    }
    QPoint At(TPoint p) const { return window.SetupMapping().ToDevice(p); }
};

// Selects the wires of the block whose corner is grid node (30, 30).
int SelectBlock(TDesign& design) {
    const TPoint low = GridPoint(30, 30);
    const TPoint high = GridPoint(30 + BlockSize - 1, 30 + BlockSize - 1);
    int selected = 0;
    for (TSchematicObject* object : design.Objects) {
        auto* wire = static_cast<TWire*>(object);
        auto inside = [&](TPoint p) {
            return p.X >= low.X && p.X <= high.X && p.Y >= low.Y && p.Y <= high.Y;
        };
        if (inside(wire->End1) && inside(wire->End2)) {
            wire->State = osSelected;
            ++selected;
        }
    }
    design.SelectedCount = static_cast<std::uint16_t>(selected);
    return selected;
}

void BM_DragStepOf1000Objects(benchmark::State& state) {
    GestureFixture f;
    TDesign& design = f.window.Design();
    const int selected = SelectBlock(design);
    TMouseModes& mouse = f.window.MouseModes();
    const TPoint grip{static_cast<std::int16_t>(GridPoint(30, 30).X + Spacing / 2),
                      GridPoint(30, 30).Y};
    mouse.LeftButtonDown(f.At(grip), {});
    QPoint at = f.At(grip);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the selection stays where the bends were made.
        at += QPoint(step++ % 2 == 0 ? 1 : -1, 0);
        mouse.MouseMove(at);
    }
    mouse.LeftButtonUp(at);
    state.counters["objects"] = static_cast<double>(design.Objects.size());
    state.counters["selected"] = selected;
}
BENCHMARK(BM_DragStepOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_WireEndFollowingTheMouse(benchmark::State& state) {
    GestureFixture f;
    TMouseModes& mouse = f.window.MouseModes();
    // From between two grid lines, so the end never snaps.
    const TPoint start{static_cast<std::int16_t>(GridPoint(10, 10).X + 7),
                       static_cast<std::int16_t>(GridPoint(10, 10).Y + 7)};
    mouse.RightButtonDown(f.At(start));
    QPoint at = f.At(start) + QPoint(40, -30);
    mouse.MouseMove(at);
    int step = 0;
    for (auto _ : state) {
        at += QPoint(step++ % 2 == 0 ? 1 : -1, 0);
        mouse.MouseMove(at);
    }
    mouse.RightButtonUp(at);
    state.counters["objects"] = static_cast<double>(f.window.Design().Objects.size());
}
BENCHMARK(BM_WireEndFollowingTheMouse)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tervan
