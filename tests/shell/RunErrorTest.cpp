/*
 * The first tests check the pure parts: the box text, the number chosen for an exception and the
 * code offset. The death tests then install the real handler in a child process, make it fail, and
 * match its stderr and the way it ended. An uncaught exception exits with its error number, while
 * a fault ends by its signal after the box is shown.
 */
#include "shell/RunError.h"

#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <thread>

namespace tervan {
namespace {

TEST(RunErrorTest, TextHasTheNumberAndTwoGroupsOfFourHexDigits) {
    // The upper 16 bits form the first group and the lower 16 the second, so 0x0012ABCD prints as
    // 0012:ABCD with leading zeros kept.
    EXPECT_EQ(RunErrorText(216, 0x0012ABCD),
              "Runtime error 216 at 0012:ABCD.\rPlease report this to the auther, Zet "
              "Productions.");
    EXPECT_EQ(RunErrorText(200, 0), "Runtime error 200 at 0000:0000.\rPlease report this to the "
                                    "auther, Zet Productions.");
}

TEST(RunErrorTest, ExceptionsMapToClassicNumbers) {
    EXPECT_EQ(RunErrorNumber(std::make_exception_ptr(std::bad_alloc())), 203);
    EXPECT_EQ(RunErrorNumber(std::make_exception_ptr(std::out_of_range("x"))), 201);
    // std::overflow_error derives from std::runtime_error, so it must be recognised before the
    // general case, which would give 217.
    EXPECT_EQ(RunErrorNumber(std::make_exception_ptr(std::overflow_error("x"))), 215);
    EXPECT_EQ(RunErrorNumber(std::make_exception_ptr(std::runtime_error("x"))), 217);
    EXPECT_EQ(RunErrorNumber(std::make_exception_ptr(42)), 217);
    EXPECT_EQ(RunErrorNumber(nullptr), 217);
}

TEST(RunErrorTest, LocationIsAnOffsetIntoTheExecutable) {
    auto here = reinterpret_cast<const void*>(&RunErrorText);
    std::uint32_t offset = CodeLocation(here);
    EXPECT_NE(offset, 0u);
    EXPECT_LT(offset, 0x10000000u);
}

// Installs the handler with the boxes on stderr, where the death test reads them.
void Prepare() {
    // Static because SetMessageSink receives its address and the handler uses it after this
    // function has returned.
    static StderrMessageSink sink;
    SetMessageSink(&sink);
    InstallRunErrorHandler();
}

// This is a printf format and a regular expression at once: BoxPattern fills in %d, and the rest
// is matched as a pattern. The four backslashes before r match a printed backslash and letter r,
// not a carriage return.
const char* const kBox = "Tervan RunError: Runtime error %d at [0-9A-F]{4}:[0-9A-F]{4}\\.\\\\r"
                         "Please report this to the auther, Zet Productions\\.";

std::string BoxPattern(int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, kBox, number);
    return buffer;
}

[[noreturn]] void ThrowBadAlloc() {
    throw std::bad_alloc();
}
// Kept out of line, and called with a volatile divisor, so that the division really happens at run
// time.
[[gnu::noinline]] int Divide(int a, int b) {
    return a / b;
}

TEST(RunErrorDeathTest, UncaughtExceptionShowsTheBoxAndExitsWithTheNumber) {
    // This style runs the test binary afresh for each child instead of continuing from a plain
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The throw happens in a new thread because GoogleTest catches exceptions that leave the death
    // test statement itself. Nothing catches them in the thread, so std::terminate is reached.
    EXPECT_EXIT(
        {
            Prepare();
            std::thread([] { ThrowBadAlloc(); }).join();
        },
        testing::ExitedWithCode(203), BoxPattern(203));
    EXPECT_EXIT(
        {
            Prepare();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        testing::ExitedWithCode(217), "uncaught exception: boom");
}

TEST(RunErrorDeathTest, FaultsShowTheBoxAndEndByTheSignal) {
#ifdef TERVAN_SANITIZED
    GTEST_SKIP() << "the sanitizers take these faults before the handler does";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The volatile store keeps the compiler from dropping the write through the null pointer.
    EXPECT_EXIT(
        {
            Prepare();
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        },
        testing::KilledBySignal(SIGSEGV), BoxPattern(216));
    EXPECT_EXIT(
        {
            Prepare();
            volatile int zero = 0;
            volatile int result = Divide(7, zero);
            (void)result;
        },
        testing::KilledBySignal(SIGFPE), BoxPattern(200));
    EXPECT_EXIT(
        {
            Prepare();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), BoxPattern(217));
}

} // namespace
} // namespace tervan
