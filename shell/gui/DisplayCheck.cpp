/*
 * Decides from environment variables whether a display looks reachable, and words the message when
 * it does not. The first overload works only on the callbacks it is given; the second supplies
 * getenv and the file system. A Qt platform or a Wayland display that is set ends the check before
 * DISPLAY is read.
 */
#include "shell/gui/DisplayCheck.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace tervan {

namespace {

constexpr const char* kHowTo =
    "Start Tervan on a desktop, or without a screen under Xvfb: xvfb-run tervan";

bool Set(const char* value) {
    return value && *value;
}

} // namespace

std::optional<std::string>
MissingDisplay(const std::function<const char*(const char*)>& environment,
               const std::function<bool(const std::string&)>& socketExists, bool platformOption) {
    if (platformOption || Set(environment("QT_QPA_PLATFORM")) ||
        Set(environment("WAYLAND_DISPLAY")))
        return std::nullopt;
    const char* display = environment("DISPLAY");
    if (!Set(display))
        return std::string("tervan: no graphical display (DISPLAY is not set). ") + kHowTo;
    // A local display ":N" or ":N.S" has its socket in /tmp/.X11-unix.
    const std::string d = display;
    if (d.front() == ':') {
        // For ":10.0" find gives 3, so two characters, "10", are taken; without a dot the count is
        // huge and substr stops at the end.
        const std::string number = d.substr(1, d.find('.') - 1);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
            !socketExists("/tmp/.X11-unix/X" + number))
            return "tervan: cannot reach the graphical display " + d + ". " + kHowTo;
    }
    // A display with a host part in front of the colon gets here without a socket check.
    return std::nullopt;
}

std::optional<std::string> MissingDisplay(bool platformOption) {
    return MissingDisplay([](const char* name) { return std::getenv(name); },
                          [](const std::string& path) {
                              std::error_code ec;
                              // The error_code form does not throw; a failed lookup counts as no
                              // socket.
                              return std::filesystem::exists(path, ec);
                          },
                          platformOption);
}

} // namespace tervan
