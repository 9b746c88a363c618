#pragma once

#include <string_view>

namespace tervan {

// A developer's aid for timing the program from outside it: when
// TERVAN_DEBUG_TIMES is 1, MarkDebugTime writes "tervan: time EVENT SECONDS"
// to stderr, SECONDS on the monotonic clock (CLOCK_MONOTONIC, the clock of
// std::chrono::steady_clock), so that the process that started the program
// can set the events against its own start. The events: "frame-shown" when
// the frame has been shown maximized, "editor-painted" when an editor view's
// first complete paint has been copied to the screen. Without the variable
// nothing is written.
bool DebugTimesOn();
void MarkDebugTime(std::string_view event);

} // namespace tervan
