#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tervan {

// Why the program cannot open a window, or none when it can try: Qt ends a
// program that finds no display with a core dump, so the program asks first.
// A chosen Qt platform (QT_QPA_PLATFORM, -platform) is left to Qt.
// environment answers getenv-style; socketExists tells whether a local X
// display's socket is there.
std::optional<std::string>
MissingDisplay(const std::function<const char*(const char*)>& environment,
               const std::function<bool(const std::string&)>& socketExists, bool platformOption);

// The same for this process.
std::optional<std::string> MissingDisplay(bool platformOption);

} // namespace tervan
