#pragma once

#include <string>

namespace tervan::peers {

struct TProgramBench {
    std::string Program;    // the tervan executable
    std::string ProgramDir; // its program directory
    std::string Work;       // a directory of its own for the files and the X server
    std::string Design;     // a design of about 16,000 objects
    std::string Output;     // a simulator output of 32 × 16,380 values
    std::string OpenClose;  // bench_open_close (the cycles of opening and closing)
    int Runs = 7;
};

// The program itself, under an X server of its own (Xvfb on a free display,
// xdotool to see its windows): exec to the maximized frame mapped, the
// splash's second included, over several runs; the design opened from the
// command line painted completely, beyond the frame shown (as the program
// marks them with TERVAN_DEBUG_TIMES), over several runs; the peak memory of the
// program on its own and with the design and the output open in an editor
// and a graph window; and, from bench_open_close, the resident memory after
// the first and the last of 100 cycles of opening and closing both. A
// Markdown table; ok turns false when a step failed.
std::string ProgramTable(const TProgramBench& bench, bool& ok);

} // namespace tervan::peers
