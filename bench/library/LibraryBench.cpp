// Loading a large component library, and the library-file routines on a
// model file of 10,000 models. Everything is generated into a temporary
// directory.

#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryLoader.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace tervan;

// Writes a component library and a model file into a temporary directory on first use, then times
// loading the one and searching the other. The benchmarks share the files through one object built
// on demand, whose destructor removes them at exit. Only the load benchmark touches the global
// settings and component library: it points the settings at the directory before its loop and
// releases the library after it.
constexpr int kComponents = 99;
constexpr int kModels = 10000;

// The offset gives every name seven characters, M100000 to M109999, so none is the beginning of
// another.
std::string ModelName(int i) {
    return "M" + std::to_string(100000 + i);
}

// A program directory with DODADUDO.INI (99 components, each with lines, arcs,
// a value and a model reference) and the model file, made once per process.
class GeneratedLibrary {
public:
    GeneratedLibrary() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "tervan-bench-XXXXXX").string();
        // mkdtemp replaces the X's in templ itself, so it needs the writable buffer, and dir_ can
        // be set only after the call.
        if (mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        dir_ = templ;
        models_ = dir_ + "/models.lib";
        std::ofstream models(models_, std::ios::binary);
        models << "* generated models\n";
        for (int i = 0; i < kModels; ++i)
            models << ".model " << ModelName(i) << " D(IS=1E-14 RS=1)\n+ N=1.5 CJO=2P\n\n";

        std::string ini = "[MAIN]\r\nKOMPONENTS=";
        // Gives C1,C2,...,C99; each entry must match a section header written by the loop below.
        for (int i = 1; i <= kComponents; ++i)
            ini += (i > 1 ? "," : "") + std::string("C") + std::to_string(i);
        ini += "\r\n";
        for (int i = 1; i <= kComponents; ++i) {
            ini += "\r\n[C" + std::to_string(i) + "]\r\nName=&Component " + std::to_string(i) +
                   "\r\nNodes=0,30/0,-30/-30,0\r\n"
                   "Line1=0,30/0,18/6,15/-6,9/6,3/-6,-3/6,-9/-6,-15/0,-18/0,-30\r\n"
                   "Line2=-30,0/-10,0\r\nLine3=-15,4/15,4\r\nArc1=0,0,15,0,360\r\n"
                   "Arc2=-4,3,4,0,180\r\ndef=Q\\nodes \\model1 \\value1 \\#string1\r\n"
                   "ModelFile1=" +
                   models_ + "\r\nValue1=Area,,AREA=\r\nString1=Options\r\n";
        }
        std::ofstream(dir_ + "/DODADUDO.INI", std::ios::binary) << ini;
    }
    ~GeneratedLibrary() {
        std::error_code ec;
        // With an error code, a failed removal is ignored instead of being thrown out of the
        // destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Dir() const { return dir_; }
    const std::string& Models() const { return models_; }

private:
    std::string dir_;
    std::string models_;
};

const GeneratedLibrary& Library() {
    static GeneratedLibrary library;
    return library;
}

void BM_LoadComponentLibrary(benchmark::State& state) {
    // Calling Library here generates the files before timing starts. Dir has no trailing slash,
    // which the next line needs.
    Settings.ProgramDir = Library().Dir() + "/";
    Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
    for (auto _ : state) {
        LoadComponentLibrary();
        benchmark::DoNotOptimize(ComponentLibrary.Count());
    }
    // The total expected is 103, read before the release below. If loads added up instead of
    // replacing each other, a second iteration would exceed it.
    if (ComponentLibrary.Count() != 4 + kComponents)
        state.SkipWithError("not every component loaded");
    ReleaseComponentLibrary();
}
BENCHMARK(BM_LoadComponentLibrary)->Unit(benchmark::kMillisecond);

void BM_ListModelNames(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ListModelNames(Library().Models(), true));
}
BENCHMARK(BM_ListModelNames)->Unit(benchmark::kMillisecond);

// The last model of the file, read afresh each time as the netlist converter
// does without a scope.
void BM_CopyLastModel(benchmark::State& state) {
    // This is M109999, with 9,999 models before it in the file.
    const std::string name = ModelName(kModels - 1);
    for (auto _ : state) {
        std::string netlist;
        CopyModel(Library().Models(), name, netlist);
        benchmark::DoNotOptimize(netlist);
    }
}
BENCHMARK(BM_CopyLastModel)->Unit(benchmark::kMillisecond);

} // namespace
