#include "shell/ProgramDirectory.h"

#include "platform/Environment.h"

#include <filesystem>
#include <system_error>

namespace tervan {

namespace {

constexpr char kIniName[] = "DODADUDO.INI";

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Copies what the installed directory holds into the user's directory,
// keeping every file that is already there.
void FillFromInstalled(const std::string& userDir, const std::string& installedDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (installedDir.empty() || !fs::is_directory(installedDir, ec))
        return;
    fs::create_directories(userDir, ec);
    fs::copy(installedDir, userDir, fs::copy_options::recursive | fs::copy_options::skip_existing,
             ec);
}

// The installed share/tervan/ beside the executable's bin/ (an install under
// any prefix, a package unpacked anywhere), else where this build installs.
std::string InstalledShareDir(const std::string& executableDir) {
    const std::string beside = WithSlash(executableDir) + "../share/tervan/";
    if (IsRegularFile(beside + kIniName))
        return beside;
    return TERVAN_INSTALLED_SHARE_DIR;
}

} // namespace

ProgramDirCandidates DefaultProgramDirCandidates() {
    const std::string exeDir = ExecutableDirectory();
    return {exeDir, UserDataDirectory(), InstalledShareDir(exeDir)};
}

std::string DetermineProgramDir(const std::optional<std::string>& option,
                                const ProgramDirCandidates& candidates) {
    if (option)
        return WithSlash(AbsolutePath(*option));
    std::string exeDir = WithSlash(candidates.executableDir);
    if (IsRegularFile(exeDir + kIniName))
        return WithSlash(AbsolutePath(exeDir));
    std::string userDir = WithSlash(AbsolutePath(candidates.userDataDir));
    if (!IsRegularFile(userDir + kIniName))
        FillFromInstalled(userDir, candidates.installedShareDir);
    return userDir;
}

std::string DetermineProgramDir(const std::optional<std::string>& option) {
    // The candidates cost a look at the executable's link and the installed
    // directory: not needed when the option names the directory.
    if (option)
        return WithSlash(AbsolutePath(*option));
    return DetermineProgramDir(option, DefaultProgramDirCandidates());
}

} // namespace tervan
