#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tervan {

// The last-chance handler for fatal run-time errors: an uncaught exception
// (std::terminate) or a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT). It shows the "Tervan RunError" box through the message service,
// then ends the program: with the error number as exit code after an
// exception, by the signal itself after a signal (so a core dump still
// happens where enabled).
//
// Error numbers are the classic run-time error numbers: 200 division by zero,
// 201 range check (std::out_of_range, std::length_error), 202 stack overflow,
// 203 heap overflow (std::bad_alloc), 205/206/207 floating point overflow,
// underflow and invalid operation, 215 arithmetic overflow, 216 general
// protection fault (SIGSEGV, SIGBUS, SIGILL), 217 any other exception or an
// abort. The location is the failing code address as an offset into its
// module (executable or shared library), which addr2line turns into a source
// line; its upper and lower 16 bits are the two groups of the text.

// "Runtime error N at SSSS:OOOO.\rPlease report this to the auther, Zet Productions."
std::string RunErrorText(int number, std::uint32_t location);

// The error number for an exception.
int RunErrorNumber(const std::exception_ptr& error);

// The module offset of a code address (0 when it belongs to no module).
std::uint32_t CodeLocation(const void* address);

// Installs the handlers for the whole process (once; later calls do nothing).
void InstallRunErrorHandler();

} // namespace tervan
