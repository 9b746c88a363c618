// Painting a graph window's picture at 1600 × 1000, offscreen: 32 graphs and
// one graph of 16 380 points each, repainted at once and after a pause, and
// reading the same table from its file.

#include "postprocessor/GraphPolyline.h"
#include "postprocessor/NgspiceHeader.h"
#include "postprocessor/OutputReader.h"
#include "postprocessor/gui/GraphPainter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace tervan;

// Builds the table the benchmarks share: x in column 0, then graph k as a sine of amplitude k with
// k times the base frequency, plus noise. The fixed seed repeats the same noise from run to run,
// so timings compare like with like.
TGraphData Table(std::uint16_t graphs) {
    TGraphData data;
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.2);
    data.GraphCount = graphs;
    // One bit for each graph: 3 graphs give binary 111. 32 graphs need the full mask written out,
    // since shifting a 32-bit value by 32 is undefined.
    data.Visible = graphs >= 32 ? 0xFFFFFFFFU : (1U << graphs) - 1;
    // One title more than graphs, for the x column.
    data.Titles.assign(graphs + 1u, "V");
    for (std::size_t i = 0; i < TGraphData::kMaxRows; ++i) {
        TRealCollection row;
        // x starts at 1E-6 and not at 0, so it has a logarithm in every row.
        row.Add(static_cast<long double>(i + 1) * 1E-6L);
        for (std::uint16_t k = 1; k <= graphs; ++k)
            row.Add(std::sin(static_cast<double>(i) * 0.002 * k) * k + noise(random));
        data.Rows.push_back(std::move(row));
    }
    data.BuildColumns();
    return data;
}

// The table, scale, image and painter are made before the loop, so the timing covers repeated
// paints into one image.
void Paint(benchmark::State& state, std::uint16_t graphs, bool linear) {
    const TGraphData data = Table(graphs);
    TGraphScale scale;
    // Set before ComputeScale is given the scale.
    scale.Linear = linear;
    ComputeScale(data, ComputeRanges(data), scale, 1600, 1000);
    QImage image = TGraphPainter::MakeImage(1600, 1000, 1);
    TGraphPainter painter;
    for (auto _ : state) {
        painter.Paint(image, data, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
    // A plain total, not a rate: 32 graphs of 16,380 rows make 524,160 points.
    state.counters["points"] = static_cast<double>(graphs) * TGraphData::kMaxRows;
}

void BM_Paint32Graphs(benchmark::State& state) {
    Paint(state, 32, true);
}
void BM_Paint32GraphsLog(benchmark::State& state) {
    Paint(state, 32, false);
}
void BM_Paint1Graph(benchmark::State& state) {
    Paint(state, 1, true);
}

// A paint after a pause, as a user's are: the caches cold, the workers asleep.
void PaintAfterPause(benchmark::State& state, std::uint16_t graphs) {
    const TGraphData data = Table(graphs);
    TGraphScale scale;
    ComputeScale(data, ComputeRanges(data), scale, 1600, 1000);
    QImage image = TGraphPainter::MakeImage(1600, 1000, 1);
    TGraphPainter painter;
    for (auto _ : state) {
        // Outside the measured span, which starts after the pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto start = std::chrono::steady_clock::now();
        painter.Paint(image, data, scale);
        // Takes effect through UseManualTime at the registration; without it the pause would be
        // counted too.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_Paint32GraphsAfterPause(benchmark::State& state) {
    PaintAfterPause(state, 32);
}
void BM_Paint1GraphAfterPause(benchmark::State& state) {
    PaintAfterPause(state, 1);
}

// The x pixels of the 16,380 rows, which every paint computes first.
void BM_PlotColumns(benchmark::State& state) {
    const TGraphData data = Table(1);
    TGraphScale scale;
    ComputeScale(data, ComputeRanges(data), scale, 1600, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeColumns(data, scale, {1000, 1}));
}

// Writes the table once as a text file, then times reading it back.
void BM_Read32Graphs(benchmark::State& state) {
    const TGraphData table = Table(32);
    const std::string path = "/tmp/tervan-bench-graph.out";
    {
        // The inner block closes the stream, so the whole file is written out before the first
        // read.
        std::ofstream out(path);
        out << "****     TRANSIENT ANALYSIS\nTIME";
        for (int k = 1; k <= 32; ++k)
            out << "  V(" << k << ")";
        out << "\n\n";
        // Room enough: 1E-6 takes 22 characters with its leading space, and a minus sign or a
        // four-digit exponent adds only a few.
        char number[32];
        for (const TGraphRow row : table.Rows) {
            // Up to and including 32: x and the 32 values make 33 numbers a row.
            for (std::size_t k = 0; k <= 32; ++k) {
                std::snprintf(number, sizeof number, " %.15Le", row.At(k));
                out << (k ? "  " : "") << number;
            }
            out << "\n";
        }
    }
    const THeaderInfo header = NgspiceHeaderInfo();
    for (auto _ : state) {
        // A fresh table for each read, so no rows of the last one remain; making and freeing it is
        // part of the time.
        TGraphData data;
        data.FileName = path;
        TOutputReader reader(data, header);
        benchmark::DoNotOptimize(reader.ReadOutputFile());
    }
    std::remove(path.c_str());
}

BENCHMARK(BM_Paint32Graphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint32GraphsLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint1Graph)->Unit(benchmark::kMillisecond);
// The count is fixed because the library would choose it from the manual time, which leaves the
// pauses out: paints of 1 ms filling half a second would take 500 rounds and 5 s of sleep. 100
// rounds sleep about 1 s.
BENCHMARK(BM_Paint32GraphsAfterPause)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint1GraphAfterPause)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
// In microseconds, as this is one step of a paint.
BENCHMARK(BM_PlotColumns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read32Graphs)->Unit(benchmark::kMillisecond);

} // namespace
