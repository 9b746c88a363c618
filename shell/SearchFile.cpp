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
    const auto foundIn = [&name](const std::string& dir) {
        std::string candidate = JoinPath(dir, name);
        if (!IsRegularFile(candidate))
            return false;
        name = AbsolutePath(candidate);
        return true;
    };
    if (foundIn(CurrentDirectory()) || (!programDir.empty() && foundIn(programDir)))
        return true;
    // The search path is taken apart only when it is needed.
    for (const auto& dir : PathDirectories()) {
        if (foundIn(dir))
            return true;
    }
    return false;
}

bool SearchFile(std::string& name) {
    return SearchFile(name, Settings.ProgramDir);
}

} // namespace tervan
