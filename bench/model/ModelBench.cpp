// The schematic model on a large design: about 16,000 objects, resistors in
// a grid of 80 columns and 67 rows, each top pin wired to the next column's
// top pin and to the bottom pin of the resistor above; the bottom pin of
// every resistor of the first row goes to a ground symbol.
#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/SymbolGeometry.h"
#include "model/Component.h"
#include "model/CopyBuffer.h"
#include "model/Design.h"
#include "model/DesignCheck.h"
#include "model/DrawDevice.h"
#include "model/Ground.h"
#include "model/Node.h"
#include "model/Wire.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tervan {
namespace {

// Builds a resistor grid in memory and times editing and searching it, with no display: drawing
// goes to a null device. BuildGrid loads the library, places the parts, wires their pins and only
// then numbers the nets. Searches that leave the design unchanged share one checked grid, built on
// first use; benchmarks that modify or select build their own, so that none sees another's
// changes. Selections are made by setting object states directly, and the design's selected count
// has to be set to match.
constexpr int kColumns = 80;
constexpr int kRows = 67;
constexpr int kPitch = 100;
constexpr std::size_t kResistor = 4;
// The corners are left, top, right, bottom with y growing upwards. The values stay within 16 bits
// and reach far beyond the grid.
constexpr TRect kClip{-32000, 32000, 32000, -32000};

// Does its work once per process, although every BuildGrid calls it. The resistor has to land at
// index kResistor, so the built-in definitions go in first and fill indexes 0 to 3.
void LoadLibrary() {
    if (ComponentLibrary.Count() > kResistor)
        return;
    for (auto& def : MakeBuiltinDefinitions())
        ComponentLibrary.Append(std::move(def));
    auto r = std::make_unique<TComponentDef>();
    r->Name = "&Resistor";
    // Pin 0 is the bottom end and pin 1 the top, 40 units above; the wiring in BuildGrid depends
    // on this order.
    r->Symbol.NodePoints = {{0, 0}, {0, 40}};
    r->Symbol.Lines = {{0, 0, 0, 10},   {0, 10, 5, 12},  {5, 12, -5, 16}, {-5, 16, 5, 20},
                       {5, 20, -5, 24}, {-5, 24, 5, 28}, {5, 28, 0, 30},  {0, 30, 0, 40}};
    CentreSymbol(r->Symbol);
    r->Parameters.DefText = "R\\nodes \\value";
    TParamDef value;
    value.Kind = pkValue;
    r->Parameters.Params.push_back(value);
    ComponentLibrary.Append(std::move(r));
}

// The design owns the objects; the vectors only point into it. As it lives on the heap, the
// pointers stay valid when a Grid is moved, but not after design is reset.
struct Grid {
    std::unique_ptr<TDesign> design = std::make_unique<TDesign>();
    std::vector<TComponent*> resistors; // column-major: column * kRows + row
    std::vector<TWire*> horizontal;     // row-major
    // Does no range check. At(10, 20) is entry 10 * 67 + 20 = 690.
    TComponent* At(int column, int row) const { return resistors[column * kRows + row]; }
};

// Builds the grid directly (the wire gesture would clean up after every
// wire), then numbers every net with one walk.
Grid BuildGrid() {
    LoadLibrary();
    Grid grid;
    TDesign& d = *grid.design;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // Columns run from x = -4000 to 3900 and rows from y = -3000 to 3600.
            TPoint at{static_cast<std::int16_t>(c * kPitch - 4000),
                      static_cast<std::int16_t>(r * kPitch - 3000)};
            TComponent* part = TComponent::Place(d, kResistor, at, d.TakeNameNumber(kResistor));
            part->State = osNormal;
            grid.resistors.push_back(part);
        }
    }
    auto wire = [&](TNode* a, TNode* b, std::int16_t angle) {
        // The number taken from the first node is provisional; the walk below renumbers every net.
        TWire* w = TWire::Create(d, a->Number, angle, a, b);
        w->State = osNormal;
        return w;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c)
            grid.horizontal.push_back(
                wire(grid.At(c, r)->Pins[1].Node, grid.At(c + 1, r)->Pins[1].Node, 0));
    // A top pin is 40 above the bottom pin of its own resistor and the next row is 100 up, so
    // these wires are 60 long.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r + 1 < kRows; ++r)
            wire(grid.At(c, r)->Pins[1].Node, grid.At(c, r + 1)->Pins[0].Node, 90);
    std::vector<TNode*> grounded;
    for (int c = 0; c < kColumns; ++c) {
        TNode* pin = grid.At(c, 0)->Pins[0].Node;
        TPoint at{pin->Position.X, static_cast<std::int16_t>(pin->Position.Y - 40)};
        TGround* g = TGround::Place(d, TComponentLibrary::GroundIndex, at, 1);
        g->State = osNormal;
        wire(g->Pins[0].Node, pin, 90);
        grounded.push_back(pin);
    }
    // Numbering restarts at 1 because 0 is the ground net. NoNumber marks nodes not yet reached,
    // so all are cleared first. Grounded pins are walked before the rest, and each remaining
    // unmarked node then starts a new net. The top pins of a row and the bottom pins above them
    // form one net, which gives 67 besides ground.
    d.NextNode = 1;
    std::vector<TNode*> nodes(d.Nodes.begin(), d.Nodes.end());
    for (TNode* node : nodes)
        node->Number = NoNumber;
    for (TNode* node : grounded)
        d.PropagateNodeNumber(node, 0);
    for (TNode* node : nodes)
        if (node->Number == NoNumber)
            d.PropagateNodeNumber(node, d.TakeNextNode());
    d.SelectedCount = 0;
    return grid;
}

// The check runs once, when the grid is built; an inconsistent design aborts the process rather
// than yield meaningless times.
const Grid& SharedGrid() {
    static Grid grid = [] {
        Grid g = BuildGrid();
        auto problems = CheckDesign(*g.design);
        if (!problems.empty()) {
            std::fprintf(stderr, "bench design is inconsistent: %s\n", problems[0].c_str());
            std::abort();
        }
        return g;
    }();
    return grid;
}

// Selects the resistors and wires of the lower-left block of columns by
// rows, about the given number of objects.
int SelectBlock(TDesign& d, int objects) {
    d.DeselectAll(NullDevice(), kClip);
    int count = 0;
    // The block covers x from -4000 to -1250 and y from -3100 to -1800. An object counts only if
    // its bounds lie wholly inside, so the result can be below the number asked for.
    TRect block{-4000, static_cast<std::int16_t>(-3000 + 12 * kPitch),
                static_cast<std::int16_t>(-4000 + 28 * kPitch - 50), -3100};
    for (TSchematicObject* object : d.Objects) {
        if (count >= objects)
            break;
        TRect box{};
        object->GetBounds(box);
        if (box.Left >= block.Left && box.Right <= block.Right && box.Bottom >= block.Bottom &&
            box.Top <= block.Top) {
            object->State = osSelected;
            ++count;
        }
    }
    d.SelectedCount = static_cast<std::uint16_t>(count);
    return count;
}

void BM_MoveSelectionStep(benchmark::State& state) {
    Grid grid = BuildGrid();
    TDesign& d = *grid.design;
    int selected = SelectBlock(d, 1000);
    TRect area{};
    d.MoveSelection(NullDevice(), kClip, 1, 0, area); // the first step inserts the bends
    // Starting at -1 takes back the first step; after that the horizontal offset alternates
    // between 0 and 1 and the selection does not drift sideways.
    int dx = -1;
    for (auto _ : state) {
        area = {};
        d.MoveSelection(NullDevice(), kClip, dx, 1, area);
        dx = -dx;
    }
    state.counters["selected"] = selected;
    state.counters["objects"] = static_cast<double>(d.Objects.size());
}
BENCHMARK(BM_MoveSelectionStep)->Unit(benchmark::kMicrosecond);

void BM_FindObjectAtEmptySpace(benchmark::State& state) {
    const Grid& grid = SharedGrid();
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.design->FindObjectAt({30000, 30000}, 2));
}
BENCHMARK(BM_FindObjectAtEmptySpace)->Unit(benchmark::kMicrosecond);

void BM_FindObjectAtLastResistor(benchmark::State& state) {
    const Grid& grid = SharedGrid();
    // The last entry is column 79, row 66, number 5,359 counting from 0.
    TComponent* last = grid.resistors.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.design->FindObjectAt(last->Position, 2));
}
BENCHMARK(BM_FindObjectAtLastResistor)->Unit(benchmark::kMicrosecond);

void BM_FindConnectionAtEmptySpace(benchmark::State& state) {
    const Grid& grid = SharedGrid();
    for (auto _ : state) {
        // Made anew in each iteration, so every search starts from the same point whatever the
        // call does to p.
        TPoint p{30000, 30000};
        benchmark::DoNotOptimize(grid.design->FindConnectionAt(p, 4));
    }
}
BENCHMARK(BM_FindConnectionAtEmptySpace)->Unit(benchmark::kMicrosecond);

void BM_JoinNets(benchmark::State& state) {
    Grid grid = BuildGrid();
    TDesign& d = *grid.design;
    // Rows 10 and 20 are linked only through resistors, not wires, so these are two different
    // nets.
    std::uint16_t a = grid.At(10, 10)->Pins[1].Number;
    std::uint16_t b = grid.At(10, 20)->Pins[1].Number;
    for (auto _ : state) {
        d.JoinNets(a, b); // the first joins; later ones scan and find nothing left to renumber
        std::swap(a, b);
    }
}
BENCHMARK(BM_JoinNets)->Unit(benchmark::kMicrosecond);

void BM_DeleteSelection2000Wires(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Grid grid = BuildGrid();
        TDesign& d = *grid.design;
        // With 79 wires to a row, 2,000 wires are 25 whole rows and 25 wires of the next. Each is
        // the only link between its two sides, so removing it splits a net.
        for (int i = 0; i < 2000; ++i)
            grid.horizontal[static_cast<std::size_t>(i)]->State = osSelected;
        d.SelectedCount = 2000;
        std::uint16_t before = d.NextNode;
        state.ResumeTiming();
        d.DeleteSelection(NullDevice(), kClip);
        state.PauseTiming();
        state.counters["new nets"] = d.NextNode - before;
        // Destroys the design while the clock is stopped; otherwise it would go at the end of the
        // iteration, inside the timing.
        grid.design.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because nearly all the work is untimed set-up, which the library would
// otherwise repeat until enough timed time had gathered.
BENCHMARK(BM_DeleteSelection2000Wires)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyAndPaste1000(benchmark::State& state) {
    Grid grid = BuildGrid();
    int selected = SelectBlock(*grid.design, 1000);
    TCopyBuffer buffer;
    for (auto _ : state) {
        state.PauseTiming();
        // Every paste goes into an empty design, so the target does not grow from one iteration to
        // the next.
        auto target = std::make_unique<TDesign>();
        state.ResumeTiming();
        buffer.CopySelection(*grid.design);
        benchmark::DoNotOptimize(buffer.PasteBuffer(*target, NullDevice(), kClip, {0, 0}));
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["selected"] = selected;
}
BENCHMARK(BM_CopyAndPaste1000)->Unit(benchmark::kMicrosecond);

void BM_CleanUp(benchmark::State& state) {
    // The grid is not rebuilt between iterations, so from the second on CleanUp works on what the
    // previous call left.
    Grid grid = BuildGrid();
    for (auto _ : state)
        grid.design->CleanUp();
}
BENCHMARK(BM_CleanUp)->Unit(benchmark::kMicrosecond);

void BM_BuildAndDestroyGrid(benchmark::State& state) {
    for (auto _ : state) {
        // The grid is destroyed at the end of each iteration, so its destruction is timed too.
        Grid grid = BuildGrid();
        benchmark::DoNotOptimize(grid.design->Objects.size());
    }
}
BENCHMARK(BM_BuildAndDestroyGrid)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tervan
