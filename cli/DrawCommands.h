#pragma once

namespace tervan::cli {

// The commands that draw pictures with Qt live in tervan-draw, beside
// tervan-cli, which hands them over (cli/DrawCommands.cpp) and so starts
// without loading Qt. Their usage lines are shared by both executables.
inline constexpr const char* kDrawExecutable = "tervan-draw";
inline constexpr const char* kPlotUsage = "plot OUTPUT-FILE OUT.(png|svg) [--size WxH] [--log]";
inline constexpr const char* kExportUsage = "export DESIGN.gef OUT.(pdf|svg|png)";

} // namespace tervan::cli
