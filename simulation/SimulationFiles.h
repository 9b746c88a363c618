#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tervan {

// The files of one simulator run, apart from any window: the output file's
// name, the temporary PIF's name and its copy from the template, and the
// texts of a failed start. The simulation dialog calls these in order.

// The output file of an input file: its extension replaced by OutputExt, or
// "." and OutputExt appended when it has none.
std::string OutputFileFor(const std::string& inputFile);

// A name for the temporary PIF in dir (ending in "/"): "ZET", the tick count
// cut below 99000 and right-aligned in five places, ".PIF"; while a file of
// that name exists (exists tells), the number grows by 10.
std::string MakeTempPifName(const std::string& dir, std::uint32_t tick,
                            const std::function<bool(const std::string&)>& exists);

// The directory of the temporary PIFs: TEMP, else TMPDIR, else ProgramDir;
// ending in "/".
std::string TempPifDirectory();

// Milliseconds of a steady clock, as a 32-bit count that wraps.
std::uint32_t TickCount();

// Whether anything, a dangling symbolic link included, has the name.
bool NameExists(const std::string& path);

// Writes tempPif: the template ProgramDir + "TERVAN.PIF" with the title
// "Simulating..." and the simulator of the settings in its fields. The new
// file is created exclusively and never follows a link. False after a
// "Simulation Error" box (template missing or damaged, simulator path too
// long, file not creatable) or the "Disk Write Error" box; no file remains
// then.
bool CopyPif(const std::string& tempPif);

// Start results (the codes of the classic start call, 32 and above meaning
// started) and the text of the "Error running simulator" box for one.
namespace startresult {
inline constexpr int OutOfMemory = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidExecutable = 11;
inline constexpr int UnknownFileType = 14;
inline constexpr int Started = 33;
} // namespace startresult

std::string StartErrorText(int result, const std::string& simulatorPath);

// What starting the program would give, as far as the file system tells:
// FileNotFound, PathNotFound (a directory on the way, or the start
// directory, is missing), UnknownFileType (not a regular file), AccessDenied
// (not executable), else Started.
int CheckStartable(const std::string& program, const std::string& startDirectory);

} // namespace tervan
