#include "texteditor/TextControl.h"
#include "texteditor/TextFile.h"
#include "texteditor/TextSearch.h"
#include "texteditor/TextWindow.h"

#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"

#include "platform/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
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

// The frame the windows open in, made once.
TDivuzFrame& Frame() {
    static TDivuzFrame* frame = [] {
        RegisterTextWindows();
        auto* f = new TDivuzFrame;
        f->resize(1000, 750);
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return *frame;
}

TTextWindow* OpenInFrame(const std::string& path) {
    Frame().OpenFileByName(path);
    QApplication::processEvents();
    QMdiSubWindow* sub = Frame().ActiveSubWindow();
    return sub ? qobject_cast<TTextWindow*>(sub->widget()) : nullptr;
}

void CloseAll() {
    for (QMdiSubWindow* sub : Frame().Client()->subWindowList())
        delete sub;
    QApplication::processEvents();
}

// Notes when the text control's viewport has finished its first paint after
// an open. The paint is handed on from inside the filter, so the time taken
// includes the painting itself.
class TFirstPaint : public QObject {
public:
    QElapsedTimer clock;
    qint64 paintedAt = -1;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || paintedAt >= 0 || inside_)
            return false;
        inside_ = true;
        QCoreApplication::sendEvent(watched, event);
        inside_ = false;
        paintedAt = clock.elapsed();
        return true;
    }

private:
    bool inside_ = false;
};

// Opening a 5 MB netlist in a text window of the frame, from the Open up to
// the end of the text's first paint (reading, decoding, the first slice of
// the text, the window shown), and on to the whole text being in the
// control. The longest step of the event loop after the first paint shows
// how long the program is unresponsive at most while the rest goes in.
void BM_Open5MbNetlist(benchmark::State& state) {
    const std::string path = WriteTemp("tervan-bench-5mb.inp", MakeNetlist(5 << 20));
    double firstPaint = 0;
    double loaded = 0;
    double longestStep = 0;
    for (auto _ : state) {
        TFirstPaint paint;
        paint.clock.start();
        Frame().OpenFileByName(path);
        QMdiSubWindow* sub = Frame().ActiveSubWindow();
        TTextWindow* window = sub ? qobject_cast<TTextWindow*>(sub->widget()) : nullptr;
        if (!window || window->IsNewFile()) {
            state.SkipWithError("cannot read");
            break;
        }
        window->Editor()->viewport()->installEventFilter(&paint);
        qint64 stepStart = paint.clock.elapsed();
        while (paint.paintedAt < 0 || window->Editor()->IsLoading()) {
            const bool shown = paint.paintedAt >= 0;
            QApplication::processEvents();
            const qint64 now = paint.clock.elapsed();
            if (shown)
                longestStep = std::max(longestStep, static_cast<double>(now - stepStart));
            stepStart = now;
        }
        const qint64 end = paint.clock.elapsed();
        state.SetIterationTime(static_cast<double>(end) / 1000);
        firstPaint += static_cast<double>(paint.paintedAt);
        loaded += static_cast<double>(end);
        state.PauseTiming();
        window->Editor()->viewport()->removeEventFilter(&paint);
        if (window->Editor()->document()->characterCount() < (5 << 20) * 9 / 10)
            state.SkipWithError("text incomplete");
        CloseAll();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_paint_ms"] = n > 0 ? firstPaint / n : 0;
    state.counters["fully_loaded_ms"] = n > 0 ? loaded / n : 0;
    state.counters["longest_step_ms"] = longestStep;
    std::remove(path.c_str());
}
BENCHMARK(BM_Open5MbNetlist)->UseManualTime()->Unit(benchmark::kMillisecond);

// Replace all, without prompting, of 10,000 occurrences spread over a 5 MB
// netlist in a text window of the frame, up to the next paint.
void BM_ReplaceAll10000(benchmark::State& state) {
    const std::string text = MakeNetlist(5 << 20);
    // Mark 10,000 lines spread over the whole text.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t every = lines / 10000;
    std::string marked;
    std::size_t line = 0;
    int marks = 0;
    for (char c : text) {
        marked.push_back(c);
        if (c == '\n' && ++line % every == 0 && marks < 10000) {
            marked += "* TODO\r\n";
            ++marks;
        }
    }
    const std::string path = WriteTemp("tervan-bench-todo.inp", marked);
    for (auto _ : state) {
        state.PauseTiming();
        TTextWindow* window = OpenInFrame(path);
        if (!window) {
            state.SkipWithError("cannot read");
            break;
        }
        window->Editor()->FinishLoading();
        QApplication::processEvents();
        TSearchRec& rec = window->SearchRec();
        rec.SearchText = "todo";
        rec.ReplaceText = "done";
        rec.ReplaceAll = true;
        rec.IsReplace = true;
        state.ResumeTiming();
        window->DoSearch();
        QApplication::processEvents();
        state.PauseTiming();
        if (window->Editor()->Text().find("TODO") != std::string::npos)
            state.SkipWithError("not all replaced");
        window->Editor()->SetModified(false);
        CloseAll();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = marks;
    std::remove(path.c_str());
}
BENCHMARK(BM_ReplaceAll10000)->Unit(benchmark::kMillisecond);

// Scrolling through a 5 MB text: a jump to each tenth of it and a page
// down there, each painted.
void BM_Scroll5MbText(benchmark::State& state) {
    TTextControl control;
    control.resize(800, 600);
    control.show();
    control.SetText(SplitLineEnds(MakeNetlist(5 << 20)).Text);
    QApplication::processEvents();
    QScrollBar* bar = control.verticalScrollBar();
    for (auto _ : state) {
        for (int tenth = 0; tenth <= 10; ++tenth) {
            bar->setValue(bar->maximum() / 10 * tenth);
            control.viewport()->repaint();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            control.viewport()->repaint();
        }
    }
    state.counters["paints"] = 22;
}
BENCHMARK(BM_Scroll5MbText)->Unit(benchmark::kMillisecond);

} // namespace
