#pragma once

namespace tervan {

// Lets a long loop (painting, netlist conversion) keep the program alive:
// handles the events that are waiting and returns at once, never waiting for
// new ones.
void ProcessOneMessage();

} // namespace tervan
