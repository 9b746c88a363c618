// divuz-ngspice INPUT-FILE OUTPUT-FILE
//
// Tervan starts its simulator as "SIMULATOR input-file output-file" and reads
// the tables of the output file. This program makes ngspice fit that:
//  1. It reads the netlist (never changing it) and translates it (see
//     NgspiceTranslation.h): the .PRINT lines become a .control block that
//     computes every item with its classic meaning and writes one data file
//     per .PRINT and analysis.
//  2. It runs "ngspice -b -o LOG NETLIST" on the translated copy in a private
//     temporary directory, started with an argument list (no shell) and with
//     the input file's directory as working directory, so relative .INCLUDE
//     and .LIB paths resolve as they would for the user's file.
//  3. It writes the output file: every table under its classic titles
//     ("****     AC ANALYSIS", then FREQ  V(2)  VDB(2) ...), then the heading
//     "****     SIMULATOR MESSAGES" and everything ngspice said.
// Exit status 0 when every table was written; 1, with a one-line reason on
// stderr, when ngspice reported an error or a table is missing (the output
// file is written all the same, so the messages can be read); 2 for a usage
// error. ngspice runs in a process group of its own and is killed when this
// program dies; SIGINT, SIGTERM and SIGHUP are passed on to it, and then this
// program ends by the same signal once it has cleaned up. The temporary
// directory goes even when this program is killed.

#include "platform/AtomicFile.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "platform/RegularFile.h"
#include "simulation/adapter/NgspiceTranslation.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tervan::adapter {

namespace {

// Reads a regular file; a FIFO or a device would block or never end.
bool ReadFile(const std::string& path, std::string& bytes, int& err) {
    err = ReadRegularFile(path, bytes);
    return err == 0;
}

std::string ReadOrEmpty(const std::string& path) {
    std::string bytes;
    int err = 0;
    ReadFile(path, bytes, err);
    return bytes;
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// A private directory for the translated netlist, the log and the tables,
// removed with everything in it at the end, also when this program is
// killed: a keeper process waits on a pipe that only this one holds, and
// removes the directory when the pipe closes. Its path stands in ngspice
// commands, so it must consist of plain characters.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string base = AbsolutePath(TempDirectory("/tmp"));
        if (base.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789/._+-") != std::string::npos ||
            !IsDirectory(base))
            base = "/tmp";
        std::string name = JoinPath(base, "divuz-ngspice-XXXXXX");
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) {
            error_ = errno;
            return;
        }
        path_ = buf.data();
        StartKeeper();
    }
    ~ScratchDirectory() {
        if (!path_.empty())
            RemoveTree(path_);
        if (keeperPipe_ >= 0) {
            close(keeperPipe_);
            while (waitpid(keeper_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return path_; }
    int Error() const { return error_; }

private:
    void StartKeeper() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return; // removed at a normal end all the same
        std::fflush(nullptr);
        keeper_ = fork();
        if (keeper_ == 0) {
            close(ends[1]);
            // Stop requests are for ngspice; the keeper outlives them.
            for (int sig : {SIGINT, SIGTERM, SIGHUP})
                signal(sig, SIG_IGN);
            // Holds none of the caller's pipes open.
            int null = open("/dev/null", O_RDWR);
            for (int fd = 0; fd <= 2; ++fd)
                dup2(null, fd);
            char byte;
            while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            RemoveTree(path_);
            // ngspice dies with this program; a file it was writing then
            // may land a moment later.
            usleep(200000);
            RemoveTree(path_);
            _exit(0);
        }
        close(ends[0]);
        if (keeper_ > 0)
            keeperPipe_ = ends[1];
        else
            close(ends[1]);
    }

    std::string path_;
    int error_ = 0;
    pid_t keeper_ = -1;
    int keeperPipe_ = -1;
};

struct RunResult {
    std::string failure; // why ngspice could not run or did not end normally
    int exitStatus = 0;
    int signalReceived = 0; // a stop request passed on to ngspice
};

RunResult RunNgspice(const std::string& netlist, const std::string& log, const std::string& console,
                     const std::string& workDir) {
    RunResult result;
    TChildLaunch launch;
    launch.Args = {"ngspice", "-b", "-o", log, netlist};
    launch.WorkDir = workDir;
    launch.Stdin = "/dev/null";
    launch.Stdout = console;
    launch.StderrToStdout = true;
    launch.ParentDeathSignal = SIGKILL; // ngspice has nothing to clean up
    TChildResult run = RunChild(launch);
    if (run.StartError != 0) {
        result.failure = std::string("cannot start ngspice: ") + std::strerror(run.StartError);
        return result;
    }
    const int status = run.Status;
    if (WIFSIGNALED(status))
        result.failure = std::string("ngspice ended by signal ") +
                         std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
                         ")";
    else
        result.exitStatus = WEXITSTATUS(status);
    result.signalReceived = run.SignalReceived;
    return result;
}

// ngspice's console output without its banner: what it printed besides the
// log (a crash message, for one).
std::string ConsoleMessages(const std::string& console) {
    std::string kept;
    std::size_t start = 0;
    while (start < console.size()) {
        std::size_t nl = console.find('\n', start);
        std::string line = console.substr(start, nl == std::string::npos ? nl : nl - start);
        start = nl == std::string::npos ? console.size() : nl + 1;
        if (line.empty() || line.starts_with("**") || line == "Batch mode" ||
            line.starts_with("Comments and warnings go to log-file"))
            continue;
        kept += line + "\n";
    }
    return kept;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return AbsolutePath(a) == AbsolutePath(b);
}

std::string Directory(const std::string& path) {
    std::string abs = AbsolutePath(path);
    std::size_t slash = abs.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : abs.substr(0, slash);
}

// The stop request passed on to ngspice, which this program ends by.
int gStoppedBy = 0;

int Fail(const std::string& reason, int status) {
    std::fprintf(stderr, "divuz-ngspice: %s\n", reason.c_str());
    return status;
}

int Run(const std::string& input, const std::string& output) {
    if (SameFile(input, output))
        return Fail("the output file is the input file", 2);

    std::string messages;
    std::string tables;
    std::string reason;
    auto note = [&](const std::string& text) {
        messages += "divuz-ngspice: " + text + "\n";
        if (reason.empty())
            reason = text;
    };

    std::string netlist;
    int err = 0;
    ScratchDirectory scratch;
    if (!ReadFile(input, netlist, err)) {
        note("cannot read " + input + ": " + RegularFileErrorText(err));
    } else if (scratch.Path().empty()) {
        note(std::string("cannot create a temporary directory: ") + std::strerror(scratch.Error()));
    } else {
        TTranslation t = TranslateNetlist(netlist, scratch.Path());
        const std::string translated = scratch.Path() + "/netlist.cir";
        const std::string log = scratch.Path() + "/ngspice.log";
        const std::string console = scratch.Path() + "/console.txt";
        if (!WriteFileAtomically(translated, t.netlist, &err)) {
            note("cannot write the translated netlist: " + std::string(std::strerror(err)));
        } else {
            RunResult run = RunNgspice(translated, log, console, Directory(input));
            gStoppedBy = run.signalReceived;
            messages += ReadOrEmpty(log);
            messages += ConsoleMessages(ReadOrEmpty(console));
            if (!run.failure.empty())
                note(run.failure);
            if (std::string error = FirstError(messages); !error.empty() && reason.empty())
                reason = "ngspice: " + error;
            for (const std::string& problem : t.problems)
                note(problem);
            for (const TPrintTable& table : t.tables) {
                std::string why;
                if (!FormatTable(table, ReadOrEmpty(table.dataFile), tables, why))
                    note(why);
            }
            if (run.failure.empty() && run.exitStatus != 0 && reason.empty())
                reason = "ngspice ended with status " + std::to_string(run.exitStatus);
            if (tables.empty() && reason.empty())
                note("no table was written: the netlist has no .PRINT line");
        }
    }

    std::string text = tables + "****     SIMULATOR MESSAGES\n\n" + messages;
    if (!WriteFileAtomically(output, text, &err))
        return Fail("cannot write " + output + ": " + std::strerror(err), 1);
    return reason.empty() ? 0 : Fail(reason, 1);
}

} // namespace

} // namespace tervan::adapter

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: divuz-ngspice INPUT-FILE OUTPUT-FILE\n");
        return 2;
    }
    try {
        const int status = tervan::adapter::Run(argv[1], argv[2]);
        if (tervan::adapter::gStoppedBy != 0)
            tervan::EndBySignal(tervan::adapter::gStoppedBy);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "divuz-ngspice: %s\n", e.what());
        return 1;
    }
}
