#include "shell/SearchFile.h"

#include "platform/Environment.h"
#include "shell/Settings.h"

namespace tervan {

bool SearchFile(std::string& name, const std::string& programDir) {
    if (name.empty())
        return false;
    if (name.find('/') != std::string::npos) {
        if (!IsRegularFile(name))
            return false;
        name = AbsolutePath(name);
        return true;
    }
    std::vector<std::string> dirs{CurrentDirectory()};
    if (!programDir.empty())
        dirs.push_back(programDir);
    for (const auto& d : PathDirectories())
        dirs.push_back(d);
    for (const auto& dir : dirs) {
        std::string candidate = JoinPath(dir, name);
        if (IsRegularFile(candidate)) {
            name = AbsolutePath(candidate);
            return true;
        }
    }
    return false;
}

bool SearchFile(std::string& name) {
    return SearchFile(name, Settings.ProgramDir);
}

} // namespace tervan
