/*
 * Writes events with their monotonic time to stderr, looking up the environment variable again at
 * each call.
 */
#include "shell/DebugTimes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tervan {

bool DebugTimesOn() {
    const char* value = std::getenv("TERVAN_DEBUG_TIMES");
    return value && std::strcmp(value, "1") == 0;
}

void MarkDebugTime(std::string_view event) {
    if (!DebugTimesOn())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The precision bounds the text, since a string_view need not end in a null byte.
    std::fprintf(stderr, "tervan: time %.*s %lld.%09ld\n", static_cast<int>(event.size()),
                 event.data(), static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
}

} // namespace tervan
