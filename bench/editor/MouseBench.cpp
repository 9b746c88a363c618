// Speed of the editor's gestures in a large design: one drag step of a
// 1,000-object selection, and one step of a wire end following the mouse,
// each through the window's own mouse handler with the repaint it starts.
// Runs offscreen.

#include "editor/EditorWindow.h"
#include "editor/MouseModes.h"
#include "library/ComponentLibrary.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

struct GestureFixture {
    GestureFixture() : window(nullptr, 1) {
        Settings.DrawPriority = 50;
        window.resize(1200, 900);
        window.show();
        TDesign& design = window.Design();
        std::vector<TNode*> nodes;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x)
                nodes.push_back(TNode::Create(design, GridPoint(x, y), 1));
        auto node = [&](int x, int y) { return nodes[static_cast<std::size_t>(y * GridSize + x)]; };
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x + 1 < GridSize; ++x) {
                TWire::Create(design, 1, 0, node(x, y), node(x + 1, y))->State = osNormal;
                TWire::Create(design, 1, 90, node(y, x), node(y, x + 1))->State = osNormal;
            }
        window.SetZoom(100);
        // The view shows the logical square around the origin.
        window.ScrollTo(WorldSize / 2 - 600, WorldSize / 2 - 450);
        QApplication::processEvents();
        Drain();
    }
    void Drain() {
        window.ProcessPendingPaint();
        while (window.PaintFlags() & TEditorWindow::pfTimer)
            window.PaintNextBatch();
    }
    QPoint At(TPoint p) const { return window.SetupMapping().ToDevice(p); }
    TEditorWindow window;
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tervan::StderrMessageSink quiet;
    tervan::ScopedMessageSink sink(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
