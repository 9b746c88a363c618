// Design file and netlist speed on a design of 16,000 objects: 99 columns of
// 80 resistors and diodes joined by wires, each column grounded at its foot,
// and 61 voltmeters.

#include "library/ComponentLibrary.h"
#include "library/LibraryLoader.h"
#include "model/Component.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace tervan {
namespace {

// Boxes go nowhere: a benchmark shows none.
class QuietSink : public MessageSink {
public:
    // Answers at once with the first of the box's buttons, as if it had been pressed, so the
    // caller goes on without a user.
    MsgResult Show(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override {
        return FirstButton(buttons);
    }
};

// Returns the first exact match, so the name must carry its ampersand just as the library spells
// it. A missing name throws, which lets callers use the index unchecked.
std::size_t IndexOf(const std::string& name) {
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        if (ComponentLibrary.At(i).Name == name)
            return i;
    }
    throw std::runtime_error("the library has no " + name);
}

// Joins pin b of component cb to pin a of ca with a vertical wire, on a's net.
void Join(TDesign& design, TComponent* ca, std::size_t a, TComponent* cb, std::size_t b) {
    // Both pins must have a node already. The number goes from a to b, into the node and into the
    // pin's own copy; nothing else connected to b is renumbered.
    TNode* na = ca->Pins[a].Node;
    TNode* nb = cb->Pins[b].Node;
    nb->Number = na->Number;
    cb->Pins[b].Number = na->Number;
    TWire* wire = TWire::Create(design, na->Number, 90, na, nb);
    wire->State = osNormal;
}

// Builds each column from the top down: pin 0 of a component takes the net of pin 1 of the one
// above, and a ground closes the foot. The library must be loaded first, since definitions are
// looked up by name.
std::unique_ptr<TDesignDocument> MakeLargeDesign() {
    auto doc = std::make_unique<TDesignDocument>();
    TDesign& design = doc->Design;
    design.Title = "16,000 objects";
    const std::size_t resistor = IndexOf("&Resistor");
    const std::size_t diode = IndexOf("Diod&e");
    const std::size_t ground = TComponentLibrary::GroundIndex;
    for (int column = 0; column < 99; ++column) {
        // Coordinates must fit 16 bits: columns run from -3000 to 98 * 60 - 3000 = 2880, and rows
        // from 3200 down to 3200 - 79 * 80 = -3120.
        const auto x = static_cast<std::int16_t>(column * 60 - 3000);
        TComponent* previous = nullptr;
        for (int row = 0; row < 80; ++row) {
            const auto y = static_cast<std::int16_t>(3200 - row * 80);
            const std::size_t def = row % 2 == 0 ? resistor : diode;
            TComponent* c = TComponent::Place(design, def, {x, y}, design.TakeNameNumber(def));
            c->State = osNormal;
            if (def == resistor)
                c->Values[0] = "1K";
            if (previous)
                Join(design, previous, 1, c, 0);
            previous = c;
        }
        const auto y = static_cast<std::int16_t>(previous->Position.Y - 70);
        TComponent* g = TGround::Place(design, ground, {x, y}, design.TakeNameNumber(ground));
        g->State = osNormal;
        previous->Pins[1].Node->Number = 0;
        previous->Pins[1].Number = 0;
        // The ground goes first because Join copies the number from its first component to its
        // second, so the foot pin ends up on the ground's net.
        Join(design, g, 0, previous, 1);
    }
    for (int i = 0; i < 61; ++i) {
        const std::size_t meter = TComponentLibrary::VMeterIndex;
        TMeter* m = TMeter::Place(design, meter, {static_cast<std::int16_t>(i * 60 - 3000), -3800},
                                  design.TakeNameNumber(meter));
        m->State = osNormal;
    }
    // A column adds 80 components, 79 wires between them, a ground and its wire, 161 in all; 99 *
    // 161 = 15,939, and 61 meters make 16,000. A change to a loop bound needs a new total here.
    if (design.Objects.size() != 16000)
        throw std::runtime_error("the design has " + std::to_string(design.Objects.size()) +
                                 " objects");
    return doc;
}

// Holds what the benchmarks share: the design, its encoded bytes for decoding, and its file in a
// directory named after the process. The order of the constructor matters: settings, library,
// design, then the file and bytes made from it.
struct Fixture {
    Fixture() {
        InitialiseSettings(ExecutableDirectory());
        LoadComponentLibrary();
        doc = MakeLargeDesign();
        dir = std::filesystem::temp_directory_path() / ("tervan-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "large.gef").string();
        if (!doc->Write(file))
            throw std::runtime_error("cannot write " + file);
        bytes.clear();
        EncodeDesign(doc->Design, doc->View, doc->Analyses, bytes);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::unique_ptr<TDesignDocument> doc;
    std::filesystem::path dir;
    std::string file;
    std::string bytes;
};

// The fixture is built at the first call, which falls inside the first benchmark to run but before
// its timed loop. Later calls return the same object.
Fixture& Large() {
    static Fixture fixture;
    return fixture;
}

void BM_EncodeDesign(benchmark::State& state) {
    Fixture& f = Large();
    std::string bytes;
    for (auto _ : state) {
        EncodeDesign(f.doc->Design, f.doc->View, f.doc->Analyses, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeDesign)->Unit(benchmark::kMillisecond);

// The whole Save: bytes, a new file, flushed to disk and renamed over the old one.
void BM_WriteDesign(benchmark::State& state) {
    Fixture& f = Large();
    for (auto _ : state) {
        if (!f.doc->Write(f.file))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteDesign)->Unit(benchmark::kMillisecond);

void BM_DecodeDesign(benchmark::State& state) {
    Fixture& f = Large();
    for (auto _ : state) {
        // Timing stops while the empty document is made and again while the decoded one is freed.
        // The explicit reset matters: left to the end of the scope, the destructor would run with
        // the clock on.
        state.PauseTiming();
        auto doc = std::make_unique<TDesignDocument>();
        state.ResumeTiming();
        if (DecodeDesign(doc->Design, doc->View, doc->Analyses, f.bytes) != dfOk)
            state.SkipWithError("decode failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DecodeDesign)->Unit(benchmark::kMillisecond);

// The whole Open: the file read and decoded.
void BM_ReadDesign(benchmark::State& state) {
    Fixture& f = Large();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TDesignDocument>();
        state.ResumeTiming();
        if (doc->Read(f.file) != dfOk)
            state.SkipWithError("read failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadDesign)->Unit(benchmark::kMillisecond);

// Start simulation's conversion, the netlist written to disk.
void BM_Netlist(benchmark::State& state) {
    Fixture& f = Large();
    const std::string path = (f.dir / "large.INP").string();
    std::size_t size = 0;
    for (auto _ : state) {
        // Each pass makes a new converter, so creating and destroying it count in the time along
        // with Convert.
        auto converter = TNetlistConverter::Create(path, f.doc->Design, f.doc->Analyses);
        if (!converter || !converter->Convert())
            state.SkipWithError("conversion failed");
        size = converter ? converter->Text().size() : 0;
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Netlist)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tervan

int main(int argc, char** argv) {
    tervan::QuietSink quiet;
    // Declared after quiet, so it is destroyed first and the sink outlives its installation.
    tervan::ScopedMessageSink installed(quiet);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
