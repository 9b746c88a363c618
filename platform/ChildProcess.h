#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tervan {

// Runs a program as a child that never outlives the run that started it: in
// a process group of its own (so that it and whatever it starts can be
// stopped together), ended by parentDeathSignal when this process dies in
// any way (PR_SET_PDEATHSIG), and sent every SIGINT, SIGTERM and SIGHUP this
// process receives while it waits for it. Started with an argument list,
// never through a shell.
struct TChildLaunch {
    std::vector<std::string> Args; // Args[0] is the program; without a "/" it is searched in PATH
    std::string WorkDir;           // empty: this process's
    std::string Stdin;             // a file opened for reading; empty: inherited
    std::string Stdout;            // a file created for writing; empty: inherited
    bool StdoutToStderr = false;   // stdout goes where stderr goes
    bool StderrToStdout = false;   // stderr goes where stdout goes
    int ParentDeathSignal = 15;    // SIGTERM
};

struct TChildResult {
    int StartError = 0;     // the errno of a failed start; 0 when it ran
    int Status = 0;         // the wait status when it ran
    int SignalReceived = 0; // the last of SIGINT, SIGTERM, SIGHUP passed on, 0 for none
};

// Starts the child and waits for it.
TChildResult RunChild(const TChildLaunch& launch);

// Ends this process by the signal, as the default action would, after the
// caller has cleaned up; a caller whose child it passed a signal to uses it
// so that its own caller sees how the run ended.
[[noreturn]] void EndBySignal(int signal);

} // namespace tervan
