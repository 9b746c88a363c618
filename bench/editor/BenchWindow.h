#pragma once

#include "editor/EditorWindow.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "shell/Settings.h"

#include <QApplication>

#include <cstdint>
#include <vector>

namespace tervan::bench {

// A grid of wires: n × n nodes, spacing apart from origin, each joined to its
// right and its upper neighbour, the horizontal wires of a row and the
// vertical ones of a column made in turn.
inline void BuildWireGrid(TDesign& design, int n, TPoint origin, int spacing = 20) {
    std::vector<TNode*> nodes;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            nodes.push_back(TNode::Create(design,
                                          {static_cast<std::int16_t>(origin.X + x * spacing),
                                           static_cast<std::int16_t>(origin.Y + y * spacing)},
                                          1));
    auto node = [&](int x, int y) { return nodes[static_cast<std::size_t>(y * n + x)]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            TWire::Create(design, 1, 0, node(x, y), node(x + 1, y))->State = osNormal;
            TWire::Create(design, 1, 90, node(y, x), node(y, x + 1))->State = osNormal;
        }
}

// An editor window of 1200 × 900 pixels, shown, painting 50 objects a tick.
// Show scrolls it at zoom 100 and paints the whole view.
struct BenchWindow {
    BenchWindow() : window(nullptr, 1) {
        Settings.DrawPriority = 50;
        window.resize(1200, 900);
        window.show();
    }
    void Show(int scrollX, int scrollY) {
        window.SetZoom(100);
        window.ScrollTo(scrollX, scrollY);
        QApplication::processEvents();
        Drain();
    }
    // Paints what is pending, every batch.
    void Drain() {
        window.ProcessPendingPaint();
        while (window.PaintFlags() & TEditorWindow::pfTimer)
            window.PaintNextBatch();
    }
    TEditorWindow window;
};

} // namespace tervan::bench
