#pragma once

namespace tervan {

// The warning beep. The program routes it to the desktop's beep; tests install
// a counting sink to see that a failure beeped.
class BeepSink {
public:
    virtual ~BeepSink() = default;
    virtual void Beep() = 0;
};

// Beeps through the installed sink; without one it does nothing.
void Beep();

// Installs a sink (not owned; nullptr removes it) and returns the previous one.
BeepSink* SetBeepSink(BeepSink* sink);

} // namespace tervan
