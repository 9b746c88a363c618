#include "texteditor/TextControl.h"
#include "texteditor/TextFile.h"
#include "texteditor/TextSearch.h"

#include "platform/MessageService.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tervan;

// A netlist of about the given size: component lines, one model line per
// hundred components, CR LF line ends.
std::string MakeNetlist(std::size_t bytes) {
    std::string text = "* generated netlist\r\n";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "R" + std::to_string(i) + " " + std::to_string(i % 977) + " " +
                std::to_string((i + 1) % 977) + " 4.7K\r\n";
        if (i % 100 == 0)
            text += ".MODEL QN" + std::to_string(i) + " NPN (BF=100 IS=1E-14 VAF=80)\r\n";
    }
    text += ".WIDTH OUT=80\r\n.END\r\n";
    return text;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Reading a 5 MB netlist and putting it into a shown text control, up to
// the first paint.
void BM_Open5MbNetlist(benchmark::State& state) {
    const std::string path = WriteTemp("tervan-bench-5mb.inp", MakeNetlist(5 << 20));
    for (auto _ : state) {
        TTextControl control;
        control.resize(800, 600);
        control.show();
        TTextFileContent content;
        if (ReadTextFile(path, content) != 0)
            state.SkipWithError("cannot read");
        control.SetText(content.Text);
        QApplication::processEvents();
        control.verticalScrollBar()->setValue(control.verticalScrollBar()->maximum());
        QApplication::processEvents();
        benchmark::DoNotOptimize(control.document()->blockCount());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_Open5MbNetlist)->Unit(benchmark::kMillisecond);

// Replace all, without prompting, of 10,000 occurrences spread over a 5 MB
// netlist.
void BM_ReplaceAll10000(benchmark::State& state) {
    std::string text = MakeNetlist(5 << 20);
    TTextFileContent content = SplitLineEnds(text);
    // Mark 10,000 lines spread over the whole text.
    std::size_t lines =
        static_cast<std::size_t>(std::count(content.Text.begin(), content.Text.end(), '\n'));
    std::size_t every = lines / 10000;
    std::string marked;
    marked.reserve(content.Text.size() + 10000 * 8);
    std::size_t line = 0;
    int marks = 0;
    for (std::size_t i = 0; i < content.Text.size(); ++i) {
        marked.push_back(content.Text[i]);
        if (content.Text[i] == '\n' && ++line % every == 0 && marks < 10000) {
            marked += "* TODO\n";
            ++marks;
        }
    }
    TSearchRec rec;
    rec.SearchText = "todo";
    rec.ReplaceText = "done";
    rec.ReplaceAll = true;
    rec.IsReplace = true;
    for (auto _ : state) {
        state.PauseTiming();
        TTextControl control;
        control.resize(800, 600);
        control.show();
        control.SetText(marked);
        QApplication::processEvents();
        state.ResumeTiming();
        DoSearch(control, rec);
        QApplication::processEvents();
        state.PauseTiming();
        if (control.Text().find("TODO") != std::string::npos)
            state.SkipWithError("not all replaced");
        state.ResumeTiming();
    }
    state.counters["occurrences"] = marks;
}
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
