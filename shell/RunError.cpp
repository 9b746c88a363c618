#include "shell/RunError.h"

#include "platform/MessageService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace tervan {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t handling = 0;

void WriteToStderr(const std::string& text) {
    std::string line = "Tervan RunError: ";
    for (char c : text)
        line += c == '\r' ? ' ' : c;
    line += '\n';
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

// Shows the box once; a fault while showing it ends the program at once.
void Report(int number, std::uint32_t location) {
    std::string text = RunErrorText(number, location);
    WriteToStderr(text);
    ShowMessage("Tervan RunError", text, MsgIcon::Stop, MsgButtons::Ok);
}

// The run-time libraries whose frames lie between a failing call and the
// handler: terminate, throw and the unwinder; abort and raise.
bool InRuntimeLibrary(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    for (const char* name : {"libstdc++", "libgcc_s", "libc.so"}) {
        if (std::strstr(info.dli_fname, name) != nullptr)
            return true;
    }
    return false;
}

// The code that called into the run-time library on the way to this handler
// (the throw, the abort): the first frame after the handler's own frames and
// the run-time library's frames above them.
std::uint32_t CallerLocation() {
    void* frames[64];
    int count = backtrace(frames, 64);
    int i = 0;
    while (i < count && !InRuntimeLibrary(frames[i]))
        ++i;
    while (i < count && InRuntimeLibrary(frames[i]))
        ++i;
    if (i >= count)
        return count > 1 ? CodeLocation(static_cast<char*>(frames[1]) - 1) : 0;
    // A return address points after the call; step back into it.
    return CodeLocation(static_cast<char*>(frames[i]) - 1);
}

void OnTerminate() {
    if (handling != 0)
        std::_Exit(217);
    handling = 1;
    std::exception_ptr error = std::current_exception();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tervan: uncaught exception: %s\n", e.what());
        } catch (...) {
            std::fputs("tervan: uncaught exception\n", stderr);
        }
    }
    int number = RunErrorNumber(error);
    Report(number, CallerLocation());
    std::_Exit(number);
}

int SignalNumber(int sig, const siginfo_t* info, const void* stackPointer) {
    switch (sig) {
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV:
        case FPE_FLTDIV:
            return 200;
        case FPE_INTOVF:
            return 215;
        case FPE_FLTOVF:
            return 205;
        case FPE_FLTUND:
            return 206;
        default:
            return 207;
        }
    case SIGABRT:
        return 217;
    case SIGSEGV: {
        // A fault just below the stack pointer is the stack running out.
        auto fault = reinterpret_cast<std::uintptr_t>(info->si_addr);
        auto sp = reinterpret_cast<std::uintptr_t>(stackPointer);
        if (sp != 0 && fault + 65536 > sp && fault < sp + 65536)
            return 202;
        return 216;
    }
    default:
        return 216;
    }
}

void OnSignal(int sig, siginfo_t* info, void* context) {
    // Whatever happens next, a second fault ends the program by default.
    for (int s : kFatalSignals)
        std::signal(s, SIG_DFL);
    if (handling == 0) {
        handling = 1;
        const void* pc = info->si_addr;
        const void* sp = nullptr;
        auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
        pc = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
        sp = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
        pc = reinterpret_cast<const void*>(uc->uc_mcontext.pc);
        sp = reinterpret_cast<const void*>(uc->uc_mcontext.sp);
#else
        (void)uc;
#endif
        // An abort lands in the C library; the caller of abort is what failed.
        std::uint32_t location = sig == SIGABRT ? CallerLocation() : CodeLocation(pc);
        Report(SignalNumber(sig, info, sp), location);
    }
    std::raise(sig);
}

} // namespace

std::string RunErrorText(int number, std::uint32_t location) {
    char where[16];
    std::snprintf(where, sizeof where, "%04X:%04X", static_cast<unsigned>(location >> 16),
                  static_cast<unsigned>(location & 0xFFFF));
    return "Runtime error " + std::to_string(number) + " at " + where +
           ".\rPlease report this to the auther, Zet Productions.";
}

int RunErrorNumber(const std::exception_ptr& error) {
    if (!error)
        return 217;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return 203;
    } catch (const std::out_of_range&) {
        return 201;
    } catch (const std::length_error&) {
        return 201;
    } catch (const std::overflow_error&) {
        return 215;
    } catch (const std::underflow_error&) {
        return 206;
    } catch (...) {
        return 217;
    }
}

std::uint32_t CodeLocation(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) -
                                      reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

void InstallRunErrorHandler() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::set_terminate(OnTerminate);

    // The handler must run even when the stack itself has run out. Left
    // unfilled, the stack costs no start-up time until a signal uses it.
    constexpr std::size_t kAlternateStackSize = 1 << 20;
    static const std::unique_ptr<char[]> alternateStack =
        std::make_unique_for_overwrite<char[]>(kAlternateStackSize);
    stack_t ss{};
    ss.ss_sp = alternateStack.get();
    ss.ss_size = kAlternateStackSize;
    sigaltstack(&ss, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kFatalSignals)
        sigaction(s, &action, nullptr);
}

} // namespace tervan
