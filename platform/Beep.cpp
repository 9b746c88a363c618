/*
 * Keeps one process-wide sink pointer that SetBeepSink swaps and Beep tests for null before
 * calling through.
 */
#include "platform/Beep.h"

namespace tervan {

namespace {
BeepSink* currentBeepSink = nullptr;
}

void Beep() {
    if (currentBeepSink != nullptr)
        currentBeepSink->Beep();
}

BeepSink* SetBeepSink(BeepSink* sink) {
    BeepSink* previous = currentBeepSink;
    currentBeepSink = sink;
    return previous;
}

} // namespace tervan
