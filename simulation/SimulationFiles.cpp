/*
 * Prepares the temporary PIF that a simulator run starts from and words the reasons a start can
 * fail. TempPifDirectory, TickCount and NameExists fit the parameters of MakeTempPifName, whose
 * result is the kind of path CopyPif expects. CopyPif makes its checks and builds the bytes in
 * memory before WriteNewFile touches the disk, so a refused template or path creates nothing.
 * CheckStartable probes the file system without starting the program, and StartErrorText turns its
 * failure codes into text. The program directory, simulator path and output extension come from
 * the shared Settings.
 */
#include "simulation/SimulationFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "simulation/PifFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {

namespace {

void SimulationError(const std::string& text) {
    ShowMessage("Simulation Error", text, MsgIcon::Stop, MsgButtons::Ok);
}

// The largest template a PIF is read from: a PIF is a few hundred bytes.
constexpr std::uint64_t kPifLimit = 64 * 1024;

// How writing the temporary PIF failed.
enum class TNewFileFailure { None, Create, Write };

// Writes the bytes to a new file of that name, never over or through a name
// in use: the name is claimed first (O_EXCL, no link followed, mode 0600),
// then the atomic writer fills it, so the simulator never sees half a file
// and a failed write leaves no file behind.
TNewFileFailure WriteNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Returning here skips the unlink below, so a file that already held the name is left alone.
    if (fd < 0)
        return TNewFileFailure::Create;
    ::close(fd);
    AtomicFileWriter file(path);
    TNewFileFailure failure = TNewFileFailure::None;
    if (!file.IsOpen())
        failure = TNewFileFailure::Create;
    else if (!file.Write(bytes) || !file.Commit())
        failure = TNewFileFailure::Write;
    // The name was claimed above, so what is removed here is this call's own file, at the least
    // the empty one from open.
    if (failure != TNewFileFailure::None)
        ::unlink(path.c_str());
    return failure;
}

} // namespace

std::string OutputFileFor(const std::string& inputFile) {
    return ReplaceExtension(inputFile, Settings.OutputExt);
}

std::string MakeTempPifName(const std::string& dir, std::uint32_t tick,
                            const std::function<bool(const std::string&)>& exists) {
    std::uint64_t n = tick;
    // Low digits are dropped until the number fits: 123456789 becomes 12345, giving
    // "ZET12345.PIF", while 99000 itself stays. Ticks close together can thus start from the same
    // number, and the loop below separates them. A small tick is padded with spaces, so 42 gives
    // "ZET   42.PIF".
    while (n > 99000)
        n /= 10;
    for (;;) {
        char number[24];
        std::snprintf(number, sizeof number, "%5llu", static_cast<unsigned long long>(n));
        std::string name = dir + "ZET" + number + ".PIF";
        if (!exists(name))
            return name;
        // Five places are a minimum width, so a number that grows past 99999 is printed in full
        // and the name becomes longer.
        n += 10;
    }
}

std::string TempPifDirectory() {
    std::string dir = TempDirectory(Settings.ProgramDir);
    // MakeTempPifName joins the directory and the name without a separator, so the slash has to be
    // here.
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count starts again at 0 after about 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool NameExists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, which matches the exclusive open in WriteNewFile: that fails
    // on a dangling link too. Any lstat failure counts as a free name, not only a missing file.
    return ::lstat(path.c_str(), &st) == 0;
}

bool CopyPif(const std::string& tempPif) {
    const std::string templatePath = Settings.ProgramDir + "TERVAN.PIF";
    // Tested apart from the read below so that a missing template gets its own message.
    if (!IsRegularFile(templatePath)) {
        SimulationError("File does not exsist : \rTERVAN.PIF\rThis file is needed to run the\r"
                        "simulator. This file must be present\ron your installation disk.");
        return false;
    }
    // The path is dereferenced from here on, so an unset one must stop the copy first.
    if (!Settings.SimulatorPath) {
        SimulationError("No simulator : \rSIMULATOR in " + Settings.IniPath +
                        "\rnames no simulator that was found.\rCheck the simulator settings.");
        return false;
    }
    std::string templateBytes;
    if (const int err = ReadRegularFile(templatePath, templateBytes, kPifLimit); err != 0) {
        SimulationError("File cannot be read : \r" + templatePath + "\r" +
                        RegularFileErrorText(err) + "\rThis file is needed to run the simulator.");
        return false;
    }
    TPifError error = TPifError::None;
    const std::string bytes =
        FillPif(templateBytes, std::string(pif::RunTitle), *Settings.SimulatorPath, error);
    // Every error leaves bytes empty, so each of these cases must return before the write.
    switch (error) {
    case TPifError::None:
        break;
    case TPifError::TemplateTooShort:
        SimulationError("File is damaged : \r" + templatePath +
                        "\rIt is too short for a program\rinformation file. Install it again.");
        return false;
    // The field has 63 bytes and FillPif keeps one for the NUL, hence the 62 in the text. A path
    // with a NUL inside it is reported this way as well.
    case TPifError::ProgramTooLong:
        SimulationError("Simulator path too long : \r" + *Settings.SimulatorPath +
                        "\rA PIF holds at most 62 characters.\rMove the simulator to a shorter "
                        "path\rand check the simulator settings.");
        return false;
    case TPifError::DirectoryTooLong:
        SimulationError("Simulator directory too long : \r" +
                        PifStartDirectory(*Settings.SimulatorPath) +
                        "\rA PIF holds at most 63 characters.\rMove the simulator to a shorter "
                        "path\rand check the simulator settings.");
        return false;
    }
    switch (WriteNewFile(tempPif, bytes)) {
    case TNewFileFailure::None:
        break;
    case TNewFileFailure::Write:
        ShowWriteError();
        return false;
    case TNewFileFailure::Create:
        SimulationError("Drive is write protected.\rThis program creates a copy of "
                        "Tervan.PIF\rto make it posible to run more than one\rsimulation "
                        "session at a time");
        return false;
    }
    return true;
}

std::string StartErrorText(int result, const std::string& simulatorPath) {
    const std::string check = "\rCheck the simulator settings and\rthe PIF settings.";
    switch (result) {
    case 0:
        return "System out of memory or currupted executable";
    case 2:
        return "File not found : \r" + simulatorPath + check;
    case 3:
        return "Path not found : \r" + simulatorPath + check;
    case 5:
        return "Access denied : \r" + simulatorPath +
               "\rThe simulator must be an executable file.\rCheck the simulator settings and\r"
               "the file's permissions.";
    case 8:
        return "Insufficient memory to start application.\rFree up memory and retry.\r\rDon't "
               "you just loooove Windows !";
    case 11:
        return "Invalid executable file.";
    case 12:
        return "Not a dos executable.";
    case 13:
        return "Windows reports that DOS 4.0 applications\rconnot be run.\rCheck your windows "
               "documentation for more\rinformation";
    case 14:
        return "Unknown executable file-type.";
    case 15:
        return "Cannot load real-mode applications.";
    case 21:
        return "This is a 32-bit application.\rSee your windows documentation for\rmore "
               "information on 32 bit software.";
    // The started code 33 would also end up here, so the caller must pass failed results only.
    default:
        return "The simulator could not be started (error " + std::to_string(result) + ") : \r" +
               simulatorPath + check;
    }
}

int CheckStartable(const std::string& program, const std::string& startDirectory) {
    struct stat st {};
    if (program.empty())
        return startresult::FileNotFound;
    // stat follows links, so a link to an executable is judged by its target.
    if (::stat(program.c_str(), &st) != 0) {
        // A component in the middle of the path exists but is not a directory.
        if (errno == ENOTDIR)
            return startresult::PathNotFound;
        if (errno == EACCES)
            return startresult::AccessDenied;
        // Tells a missing directory from a missing file: for "/opt/sim/run" the result is
        // PathNotFound when "/opt/sim" is no directory, else FileNotFound. A bare name or a
        // program in the root has no directory part to test.
        const std::size_t slash = program.rfind('/');
        if (slash != std::string::npos && slash > 0 && !IsDirectory(program.substr(0, slash)))
            return startresult::PathNotFound;
        return startresult::FileNotFound;
    }
    // Must come before the access test, because a directory with search permission would pass
    // X_OK.
    if (!S_ISREG(st.st_mode))
        return startresult::UnknownFileType;
    if (::access(program.c_str(), X_OK) != 0)
        return startresult::AccessDenied;
    // An empty start directory means there is none to check.
    if (!startDirectory.empty() && !IsDirectory(startDirectory))
        return startresult::PathNotFound;
    return startresult::Started;
}

} // namespace tervan
