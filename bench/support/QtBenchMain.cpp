// The main of the benchmarks that need a QApplication: offscreen unless the
// environment names a platform, and message boxes written to stderr, so that
// no benchmark waits on a box nobody sees.

#include "platform/MessageService.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tervan::StderrMessageSink quiet;
    tervan::ScopedMessageSink sink(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
